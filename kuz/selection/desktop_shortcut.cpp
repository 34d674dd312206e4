#include "kuz/selection/desktop_shortcut.h"

#include "platform/atomic_file.h"

#include <filesystem>

namespace zov::kuz::selection {

namespace fs = std::filesystem;

namespace {

bool endsWithDesktop(const std::string& name) {
    static const std::string ext = ".desktop";
    if (name.size() < ext.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        const char c = name[name.size() - ext.size() + i];
        if (static_cast<char>(c | 0x20) != ext[i] && c != ext[i])
            return false;
    }
    return true;
}

// A string value of a desktop entry: backslash and line breaks escaped.
std::string entryValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string desktopExecArgument(const std::string& argument) {
    // "%" introduces a field code everywhere in Exec, quoted or not.
    std::string plain;
    for (char c : argument)
        plain += c == '%' ? std::string("%%") : std::string(1, c);
    const bool needsQuotes =
        plain.empty() || plain.find_first_of(" \t\n\"'\\><~|&;$*?#()`=") != std::string::npos;
    if (!needsQuotes)
        return plain;
    std::string out = "\"";
    for (char c : plain) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string DesktopShortcut::fullName() const {
    const std::string name =
        endsWithDesktop(shortcutFileName) ? shortcutFileName : shortcutFileName + ".desktop";
    return (fs::path(shortcutPath) / name).string();
}

std::string DesktopShortcut::text() const {
    std::string exec = desktopExecArgument(target);
    for (const std::string& a : arguments)
        exec += " " + desktopExecArgument(a);
    std::string name = fs::path(fullName()).stem().string();
    std::string out = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    out += "Name=" + entryValue(name) + "\n";
    if (!description.empty())
        out += "Comment=" + entryValue(description) + "\n";
    out += "Exec=" + entryValue(exec) + "\n";
    if (!workingDirectory.empty())
        out += "Path=" + entryValue(workingDirectory) + "\n";
    if (!iconFile.empty())
        out += "Icon=" + entryValue(iconFile) + "\n";
    out += "Terminal=false\n";
    return out;
}

bool DesktopShortcut::save(std::string* error) const {
    return platform::writeFileAtomically(fullName(), text(), error);
}

DesktopShortcut projectShortcut(const std::string& desktopFolder, const std::string& program,
                                const std::string& projectFolder, const std::string& catalogue) {
    DesktopShortcut s;
    s.shortcutPath = desktopFolder;
    fs::path folder(projectFolder);
    if (folder.filename().empty())
        folder = folder.parent_path();
    s.shortcutFileName = folder.filename().string() + ".desktop";
    s.target = program;
    s.arguments = {projectFolder, catalogue};
    s.description = "ZOV Projekt";
    s.workingDirectory = projectFolder;
    return s;
}

} // namespace zov::kuz::selection
