#pragma once
// Geometry from the selection and the project's settings and statistics in the window:
// the figures of "&Grafik" ("&Cirkel om valgte", "&Firkant om valgte", "&Kryds i
// valgte", "&Punkt i valgte"), "Valgte til &liniefølge", "Spl&it", "&Matrix", "Vend
// &flader", "&Stroke", "&2D --> 3D", "Dan &retningspunkt", "Volumen&beregning", "&Om
// KUZ...", "Indstillin&ger - ZOV" and the help menu's manual, web site and support mail.
// Each command calls its routine of kuz/selection and redraws; the dialogs go through
// SelectionExtraPort.

#include "kuz/selection/about_statistics.h"
#include "kuz/selection/editor_settings_values.h"
#include "kuz/selection/option_dialog_values.h"

#include <functional>
#include <optional>
#include <string>

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;

// The record window "Database" of the dBase attribute files: the current file, the
// record it opens at (1-based, 0 for none), whether a table was chosen or linked
// (database open) and whether this window chose it (opened here).
struct DbaseRecordState {
    std::string file;
    int openAtRecord = 0;
    bool databaseOpen = false;
    bool openedHere = false;
};

// The switches of the display dialogs that last only while the program runs.
struct DisplayDialogState {
    bool labelBackgroundTransparent = true;
    bool labelsOnSelectedOnly = false;
};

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
    // "Farver & Cursor": the answer on "&OK"; `crossHairChanged` runs at once when
    // "Trådkors" changes.
    virtual std::optional<selection::ColourCursorValues>
    askColourCursor(const selection::ColourCursorValues& start,
                    std::function<void(bool)> crossHairChanged) = 0;
    // "Punkt-tekster": the answer on "&OK" (its rotation checked as a number).
    virtual std::optional<selection::PointTextValues>
    askPointTexts(const selection::PointTextValues& start) = 0;
    // "KUZ Indstillinger" on its page "Filer", its run-only switches as `start` says: what
    // "&OK" stored, nothing on cancel. Its buttons reach the editor (the codes in use, the
    // terrain tiles drawn as areas).
    virtual std::optional<selection::EditorSettingsStored>
    editEditorSettings(KuzEditor& editor, const selection::EditorRunSwitches& start) = 0;
    // "Konvertér koder": true on "&OK" (the table is base::colourTables().connectionCodes).
    virtual bool askConnectionCodes() = 0;
    // The user's desktop folder (file-system name), where "&Projekt genvej" puts its
    // launcher.
    virtual std::string desktopFolder() = 0;
    // "Filter": its own buttons load and save filter files.
    virtual void showFilterDialog() = 0;
    // Shows the record window "Database" (not modal) over the state's file.
    virtual void showDbaseRecords(KuzEditor& editor, DbaseRecordState& state) = 0;
};

// "&Udvælg objekt" of the record window: the points whose origin is the record's index
// (`record` - 1, as the import wrote it) are selected, only those of the code-table key
// `codeKey` when one is given; "<selectedCount> punkter valgt". Returns the number of
// points it selected.
int selectByDbaseRecord(KuzEditor& editor, int record, std::string_view codeKey);

// What a help item opens: the manual kuz.pdf in the program folder, the web site, or a
// mail to the support address with the subject "ZOV". Empty when the address is not set.
std::string helpAddress(HelpAddress which, const std::string& programFolder,
                        const std::string& configured);

// Where the WMS and WFS source lists are read from now (kuzwms.par in the folder of
// kelu.par 235 when it is there, else in the project folder; kuzwfs.par in the project
// folder). "Indstillin&ger - ZOV" reads a list again when its file changed.
std::string wmsListFile();
std::string wfsListFile();

void registerSelectionExtraCommands(CommandTable& commands);

} // namespace zov::kuz::window
