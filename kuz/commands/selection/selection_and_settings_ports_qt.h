#pragma once
// The Qt side of the selection and settings family: the dialog "Volumen-beregning", the
// about box "Om KUZ...", the form "ZOV Indstillinger" with its folder chooser, and the
// desktop's programs for the manual, the web site and the support mail.

#include "kuz/commands/selection/selection_and_settings_commands.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zov::platform {
class Settings;
}

namespace zov::kuz::window {

// "Reset menu'er": the placements of the palettes kept in the settings are removed, so
// the palettes start at their own places again.
void resetPalettePlacements(platform::Settings& settings);

class QtSelectionExtraPort : public SelectionExtraPort {
public:
    // The web site and support mail addresses are read from `settings` (group "kuz",
    // "Hjemmeside" and "SupportMail").
    QtSelectionExtraPort(QWidget* parent, platform::Settings& settings)
        : m_parent(parent), m_settings(settings) {}

    std::optional<VolumeCodes> askVolumeCodes() override;
    void showAbout(const selection::AboutStatistics& statistics) override;
    bool editProjectSettings() override;
    std::string configuredAddress(HelpAddress which) override;
    bool openAddress(const std::string& address) override;
    void showDbaseRecords(KuzEditor& editor, DbaseRecordState& state) override;
    std::optional<selection::ColourCursorValues>
    askColourCursor(const selection::ColourCursorValues& start,
                    std::function<void(bool)> crossHairChanged) override;
    std::optional<selection::PointTextValues>
    askPointTexts(const selection::PointTextValues& start) override;
    void showFilterDialog() override;
    bool askConnectionCodes() override;
    std::string desktopFolder() override;
    std::optional<selection::EditorSettingsStored>
    editEditorSettings(KuzEditor& editor, const selection::EditorRunSwitches& start) override;

    // What "KUZ Indstillinger" needs of the main window: "Reset menu'er", and the symbol
    // pictures of its list after "&OK" (file-system names, in list order).
    std::function<void()> resetMenus;
    std::function<void(std::vector<std::string> files)> symbolPicturesChanged;

private:
    QWidget* m_parent;
    platform::Settings& m_settings;
    QWidget* m_records = nullptr; // TdBaseNF, made on first use
    // The symbol list as the last "KUZ Indstillinger" left it.
    bool m_symbolListKept = false;
    std::vector<std::string> m_symbolNames, m_symbolFiles;
};

} // namespace zov::kuz::window
