#pragma once
// Every open and save dialog of the desktop programs goes through selectFile: the caller
// names a file kind, and the dialog gets the kind's filter list with Danish captions, its
// default extension and its working folder (kelu.par, through settings()).
//
// Filters are in the suite's "Caption|patterns|Caption|patterns" form; the dialog turns
// them into Qt's. File names in and out are file-system names; captions are Windows-1252.

#include <string>
#include <string_view>
#include <vector>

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
std::string kindFolder(int kind);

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
bool selectFile(std::string& fileName, const std::string& initialName, std::string_view title,
                int kind, const SelectFileOptions& options = {});

} // namespace zov::base
