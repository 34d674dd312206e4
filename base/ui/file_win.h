#pragma once
// Every open and save dialog of the desktop programs goes through selectFile: the caller
// names a file kind, and the dialog gets the kind's filter list with Danish captions, its
// default extension and its working folder (kelu.par, through settings()).
//
// Filters are in the suite's "Caption|patterns|Caption|patterns" form; the dialog turns
// them into Qt's. File names in and out are file-system names; captions are Windows-1252.

#include "platform/system_path.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;

namespace zov::platform {
struct FileRequest;
}

namespace zov::base {

// At most this many extensions of a kind's extension text are used.
inline constexpr int maxKindExtensions = 10;

// The tokens of an extension text as "*.<ext>" joined with ";" ("pkt kat" gives
// "*.pkt;*.kat"); empty for an empty text.
std::string patternList(std::string_view extensionText);
// The filter list of a file kind (any kind number; unknown ones get the general form).
std::string kindFilter(int kind);
// The default extension of a kind: the first token of its extension text, none for the
// kinds 2, 14 and 17 and for those without extensions.
std::string kindDefaultExtension(int kind);
// The folder a dialog of the kind starts in: the kind's folder trimmed, the folder of
// kind 1 when that is empty (or the kind has none), and the project folder when the
// folder does not exist on this system (a Windows path such as "c:\zov6\").
platform::SystemPath kindFolder(int kind);

// The name a picture save dialog (kind 14) returns: a name without extension gets that
// of the chosen filter (1 ".bmp", 2 ".bmp", 3 ".gif", 4 ".jpg", 5 ".png", 6 ".tif",
// 7 ".bmp"); any other name is returned as it is.
std::string pictureSaveName(const std::string& name, int filterIndex);

// The files of the last multi-selection, kept until the next one.
const std::vector<std::string>& selectedFileList();

struct SelectFileOptions {
    int filterIndex = 1; // 1-based filter preselected; -1 (save only): the extension of initialName
    bool save = false;   // save dialog, else open dialog
    bool multiSelect = false; // open only: several files, all in selectedFileList
    int optionVariant =
        0; // 2: a save dialog asks before overwriting, an open dialog wants an existing file
};

// Shows the modal dialog; true and the chosen name in `fileName` when the user confirms.
// `initialName` (a name or a pattern such as "*.frm") and the answer are names on disk.
bool selectFile(platform::SystemPath& fileName, const platform::SystemPath& initialName,
                std::string_view title, int kind, const SelectFileOptions& options = {});

// The dialog of a request in the user-interface port's form (caption, folder, file name,
// filter, save): the chosen file, or with `several` (open only) every chosen file; empty on
// cancel. The port of the desktop programs answers its file questions with it.
std::vector<std::string> selectFiles(const platform::FileRequest& request, bool several = false);

// The folder dialog: the chosen folder (a file-system name) or nothing on cancel. `start`
// is a file-system name.
std::optional<std::string> selectFolder(std::string_view caption, const std::string& start);

// What every file and folder dialog of the suite has: Qt's own dialog, not the desktop's,
// with the labels "Søg i:", "Filnavn:" and "Filtype:", the columns in Danish and a side
// panel wide enough for its entries ("Denne computer").
void prepareFileDialog(QFileDialog& dialog);

} // namespace zov::base
