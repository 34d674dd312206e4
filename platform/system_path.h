#pragma once
// A name on disk as the system spells it (UTF-8 on our machines), held apart by its type
// from the Windows-1252 texts of project files, catalogues, messages and fields. A name
// crosses between the two only through `fromText` (a name read from kelu.par or a
// catalogue, a name typed in a field) and `text` (a name written into a project file or a
// listing's header), so a text used as a name, or a name used as a text, does not compile.
// The Qt side crosses through `toQString` and `pathFromQString` (platform/qt/qt_text.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace zov::platform {

class SystemPath {
public:
    SystemPath() = default;
    // A name the system gave: a command-line argument, a folder listing, a file dialog.
    explicit SystemPath(std::string name) : m_name(std::move(name)) {}
    // A literal of the source, which is UTF-8 like the system ("zov3d", "dtm.par"); texts
    // in Windows-1252 are never plain literals (they are written "..."_cp). Only an array
    // binds here, so a pointer to a text's bytes cannot pass for a name.
    template <std::size_t N> SystemPath(const char (&literal)[N]) : m_name(literal) {}

    // A Windows-1252 name, its `\` separators made `/` (pathFromText).
    static SystemPath fromText(std::string_view cp1252);

    // The bytes for the system's calls.
    const std::string& native() const { return m_name; }
    const char* c_str() const { return m_name.c_str(); }
    bool empty() const { return m_name.empty(); }

    // The name as Windows-1252 text (pathToText): a letter the code page lacks becomes '?',
    // and `lossy` (when given) tells whether that happened.
    std::string text(bool* lossy = nullptr) const;

    // `name` inside this folder, joined by one '/' (joinPath).
    SystemPath operator/(const SystemPath& name) const;
    // Without separators at its end; the root stays "/".
    SystemPath withoutTrailingSeparator() const;

    bool operator==(const SystemPath&) const = default;

private:
    std::string m_name;
};

} // namespace zov::platform
