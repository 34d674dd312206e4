#pragma once
// Geometry from the selection and the project's settings and statistics in the window:
// the figures of "&Grafik" ("&Cirkel om valgte", "&Firkant om valgte", "&Kryds i
// valgte", "&Punkt i valgte"), "Valgte til &liniefølge", "Spl&it", "&Matrix", "Vend
// &flader", "&Stroke", "&2D --> 3D", "Dan &retningspunkt", "Volumen&beregning", "&Om
// KUZ...", "Indstillin&ger - ZOV" and the help menu's manual, web site and support mail.
// Each command calls its routine of kuz/selection and redraws; the dialogs go through
// SelectionExtraPort.

#include "kuz/selection/about_statistics.h"

#include <optional>
#include <string>

namespace zov::kuz::window {

class CommandTable;

// The four codes of "Volumen-beregning" as typed.
struct VolumeCodes {
    std::string net1, net2, fill, cut;
};

enum class HelpAddress { Manual, Website, SupportMail };

// The dialogs and windows of this family. Without a port installed the dialog commands do
// nothing.
class SelectionExtraPort {
public:
    virtual ~SelectionExtraPort() = default;
    // "Volumen-beregning": the four codes, nothing on cancel.
    virtual std::optional<VolumeCodes> askVolumeCodes() = 0;
    // "Om KUZ...", modal.
    virtual void showAbout(const selection::AboutStatistics& statistics) = 0;
    // "ZOV Indstillinger" on its page "Generelle"; true when the values were stored.
    virtual bool editProjectSettings() = 0;
    // The web site or support mail address of the settings (empty when none is set).
    virtual std::string configuredAddress(HelpAddress which) = 0;
    // Opens a document, web page or mail link in the desktop's program for it.
    virtual bool openAddress(const std::string& address) = 0;
};

// What a help item opens: the manual kuz.pdf in the program folder, the web site, or a
// mail to the support address with the subject "ZOV". Empty when the address is not set.
std::string helpAddress(HelpAddress which, const std::string& programFolder,
                        const std::string& configured);

void registerSelectionExtraCommands(CommandTable& commands);

} // namespace zov::kuz::window
