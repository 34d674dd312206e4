#pragma once
// The values of the form "KUZ Indstillinger": which kuz.par or kelu.par entry every
// control shows, how it shows it and how it goes back. The kuz.par entries are set from
// the controls and the editor settings derived from them again, exactly as when kuz.par
// is read; the kelu.par entries (code table, colour table, 3D table and folders) are
// written to kelu.par at once. The form builds its pages from `editorSettingsControls()`
// and holds no rules of its own.

#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::selection {

enum class EditorSettingKind {
    Check,   // a flag: "1" / "0"
    YesNo,   // a check box over "J" / "N"
    Spin,    // a colour index or the snap distance: 0 to 100
    Choice,  // radio items over one letter each
    Integer, // a whole number
    Real,    // a number, shown with width 12 and 3 decimals, trimmed
    Spacing, // the net spacing: a list of spacings, shown with 1 decimal
    Text,    // a text (kuz.par) or a name or folder (kelu.par)
};

struct EditorSettingControl {
    const char* page;
    const char* group;   // "" outside a group box
    const char* name;    // the control's name in the form
    const char* caption; // UTF-8, as the page names
    int entry;
    bool projectEntry; // kelu.par rather than kuz.par
    EditorSettingKind kind;
    std::vector<const char*> items = {};   // Choice: the captions; Spacing: the list
    std::vector<const char*> letters = {}; // Choice: the entry's letter of each item
};

const std::vector<const char*>& editorSettingsPages();
const std::vector<EditorSettingControl>& editorSettingsControls();

// One shown value a control (check boxes "1" or "0", choices the item index).
using EditorSettingValues = std::vector<std::string>;

// The values the form opens with.
EditorSettingValues loadEditorSettings(const base::EditorSettings& settings,
                                       const base::ProjectParameters& project);

// The switches of the form that no parameter file keeps.
struct EditorRunSwitches {
    bool codePriority = false; // "Vis data kodeprioriteret"
    bool arrowDouble = false;  // "Dobbelt": a head at both ends of an arrow
    bool arrowLength = false;  // "Længde": the arrow's length as a text beside it
};

struct EditorSettingsStored {
    // kelu.par 161 or 127 now names another file, or a code, colour or font table was
    // chosen, edited or made in the form: the tables are read again.
    bool codeTableChanged = false;
    std::vector<std::string> messages; // "Kodetabel eksisterer ikke !" and the like
    EditorRunSwitches runSwitches;
    // The symbol pictures of the form's list (file-system names, in list order).
    std::vector<std::string> symbolPictureFiles;
};

// Checks the typed numbers: the message of the first that is no number
// ("Fejl i numerisk input ! (<caption>)"); the net spacing is exempt (it becomes 10.0).
std::optional<std::string> checkEditorSettings(const EditorSettingValues& values);
// "&OK" after a clean check: the kelu.par part (a code table that does not exist is kept
// as it was, with its message), then the kuz.par part and the settings derived again.
// `codeTableExists` tells whether a code table name names an existing file.
EditorSettingsStored storeEditorSettingValues(const EditorSettingValues& values,
                                              base::EditorParameters& parameters,
                                              base::EditorSettings& settings,
                                              base::ProjectParameters& project,
                                              bool (*codeTableExists)(const std::string&));

// The list item of a net spacing, or -1 when the spacing is none of them.
int spacingItem(double spacing);

} // namespace zov::kuz::selection
