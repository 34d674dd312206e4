#pragma once
// File and folder names. Projects are made on Windows as often as here: names in
// parameter files and settings use `\`, and files on disk may be spelt KELU.PAR where
// our code asks for kelu.par. These helpers accept both separators and find an existing
// file whatever its letter case; they never change a name on disk.
//
// A path here is a file-system name: bytes as the system takes them (UTF-8 on our
// machines). Texts from project files are Windows-1252; `pathFromText` and
// `pathToText` convert between the two, and nothing else does. A name that is held
// (a project folder, a loaded catalogue) is a `SystemPath` (platform/system_path.h). The
// case-insensitive lookup compares a Windows-1252 name with a UTF-8 name on disk correctly, so a
// name read from a project file finds its file without converting first.

#include <optional>
#include <string>
#include <string_view>

namespace zov::platform {

// Every `\` becomes `/`. Nothing else changes.
std::string normalizeSeparators(std::string_view path);

// `folder` and `name` joined by exactly one `/`, either separator accepted in both.
// An empty folder gives the name, an empty name the folder. A name that starts with a
// separator is still taken inside the folder, as Windows habits "folder + \name" mean.
std::string joinPath(std::string_view folder, std::string_view name);

// Whether a regular file (or a link to one) exists at `path`.
bool fileExists(std::string_view path);
// Whether a folder (or a link to one) exists at `path`.
bool folderExists(std::string_view path);

// Whether two single names are equal when letter case is ignored. Each name is read as
// UTF-8 when it is valid UTF-8, else as Windows-1252; ASCII and the letters of
// Windows-1252 (æ/Æ, ø/Ø, å/Å, é/É, š/Š, ...) compare without case.
bool namesEqualIgnoringCase(std::string_view a, std::string_view b);

// The path of the entry of `folder` whose name is `name` ignoring letter case. An entry
// spelt exactly as asked wins; among several others the one first in byte order is
// taken, so the answer does not depend on the order the system lists them. Nothing when
// the folder cannot be read or holds no such entry. `name` is a single name: a name with
// a separator in it finds nothing (use `resolveExisting`).
std::optional<std::string> findFileCaseInsensitive(std::string_view folder, std::string_view name);

// `path` with every component looked up case-insensitively in its folder, as it is
// spelt on disk; nothing when some component does not exist. Either separator is
// accepted; "." and ".." are kept as they are; a relative path stays relative.
std::optional<std::string> resolveExisting(std::string_view path);

// The name to open for `path`: `path` itself when it exists as spelt, else the entry
// `resolveExisting` finds whatever its letter case, else `path` unchanged, so that a
// message names the file as it was asked for. Every program opens its files by this rule.
std::string existingSpelling(std::string_view path);

// A Windows-1252 text (a name from a project file or a dialog) as a file-system name,
// with its separators normalized.
std::string pathFromText(std::string_view cp1252);
// A file-system name as Windows-1252 text for messages and project files. A name that is
// not valid UTF-8 is taken as Windows-1252 already; a character the code page lacks
// becomes '?', and `lossy` (when given) tells whether that happened.
std::string pathToText(std::string_view path, bool* lossy = nullptr);

} // namespace zov::platform
