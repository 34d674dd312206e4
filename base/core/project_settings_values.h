#pragma once
// The values of the form "ZOV Indstillinger": which kelu.par entry every control shows
// and how its value goes back (check boxes "JA"/"NEJ", the header rule "S1", the UTM
// zone right-justified in 3 characters, trimmed parameter-file names), the folder grid
// of the 19 file kinds, and the checks of typed numbers and chosen folders. The form
// builds its pages from `projectSettingsControls()` and holds no rules of its own.
//
// Values are stored as typed: names and folders keep their letter case.

#include "base/core/project_parameters.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

enum class SettingKind {
    Choice,  // a fixed list; the entry's text is shown when it is one of the items
    Check,   // "JA" / "NEJ"
    Text,    // a line of text
    Integer, // a whole number
    Real,    // a number with decimals
    Zone,    // the UTM/NTM zone: stored right-justified in 3 characters
};

struct SettingControl {
    const char* page;
    const char* name; // the control's name in the form ("ComboBox1")
    const char* caption;
    int entry;
    SettingKind kind;
    std::vector<const char*> items = {};
    const char* group = ""; // the group box the control sits in; "" outside one
    const char* hint = "";
};

// Every control of the form that maps to one kelu.par entry, page by page.
const std::vector<SettingControl>& projectSettingsControls();
// The page captions in order.
const std::vector<const char*>& projectSettingsPages();

// One shown value per control, in the order of projectSettingsControls(); check boxes
// as "1" or "0".
using SettingValues = std::vector<std::string>;

struct HeaderChecks {
    bool printHeader = false;   // CheckBox4 "Udskriv hoved"
    bool firstPageOnly = false; // CheckBox5 "Kun hoved på første side"
};

struct FolderRow {
    std::string data;   // "Standard område" ...
    std::string folder; // shown only when it exists
    std::string extension;
};

struct ProjectSettingsValues {
    SettingValues controls;
    HeaderChecks header;
    std::array<FolderRow, 20> folders{}; // kinds 1 to 19; 0 unused
};

// The values the form opens with, from the entries and the program-wide folders.
ProjectSettingsValues loadProjectSettings(const ProjectParameters& parameters);

// Checks the typed values: the first number field holding other than a number gives
// "Fejl i numerisk input !" (with the caption), and nothing may then be stored.
std::optional<std::string> checkProjectSettings(const ProjectSettingsValues& values);

// Stores every value into its entry and the folder grid into the program-wide folders
// and extensions and their entries (kind 15 has no entry). Call after a clean check.
void storeProjectSettings(const ProjectSettingsValues& values, ProjectParameters& parameters);

// The entry of the folder of file kind `kind`, 0 for kind 15.
int folderEntryOfKind(int kind);

// A folder chosen in "Vælg mappe": nothing when it may be used, else the message. A file,
// a missing folder and one the user may not enter or list are refused.
std::optional<std::string> checkChosenFolder(const std::string& path);
// A chosen folder as stored: as typed, with one separator at its end.
std::string folderWithSeparator(const std::string& path);

// A table name as a field shows it: the file it names, qualified by the tables folder
// (file kind 2, Windows-1252 text), and whether that file exists. A blank name names none.
struct TableFileField {
    std::string qualified;
    bool exists = false;
};
TableFileField tableFileField(std::string_view name);

} // namespace zov::base
