#pragma once
// The project shortcut ("&Projekt genvej") as a desktop entry: a launcher file that
// starts the editor in the project with its catalogue. The Windows shell link becomes
// a freedesktop.org .desktop file with the same fields; it is written through a
// temporary file, so a failure never leaves half a launcher.

#include <string>
#include <vector>

namespace zov::kuz::selection {

struct DesktopShortcut {
    std::string shortcutPath;           // folder of the file (file-system name)
    std::string shortcutFileName;       // ".desktop" is appended unless the name ends in it
    std::string target;                 // the program started (file-system name)
    std::vector<std::string> arguments; // file-system names or UTF-8 texts
    std::string description;            // UTF-8
    std::string workingDirectory;       // file-system name
    std::string iconFile;               // empty: none

    // The full name of the file.
    std::string fullName() const;
    // The file's text.
    std::string text() const;
    // Writes the file; false with the Danish reason in `error`.
    bool save(std::string* error = nullptr) const;
};

// The fields "&Projekt genvej" sets: the launcher on the desktop folder, named after the
// project folder's last name as it is spelt (letter case kept), starting `program` with
// the project folder and the catalogue, described "ZOV Projekt".
DesktopShortcut projectShortcut(const std::string& desktopFolder, const std::string& program,
                                const std::string& projectFolder, const std::string& catalogue);

// One argument of an Exec line, quoted by the rules of desktop entries when needed.
std::string desktopExecArgument(const std::string& argument);

} // namespace zov::kuz::selection
