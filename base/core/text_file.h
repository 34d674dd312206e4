#pragma once
// Reading and writing the project's text files: Windows-1252 bytes, lines ending in CRLF
// on write (existing projects and Windows peers rely on it); CRLF, LF and CR accepted on
// read. Saving goes through the atomic writer, so a failure never leaves a partial file.

#include "platform/system_path.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// The lines of a file without their line ends; nothing when it cannot be read. A final
// line end does not start an empty last line. The file is found whatever its letter case
// (platform::existingSpelling).
std::optional<std::vector<std::string>> readTextLines(const std::string& path);
// The lines of a text already in memory.
std::vector<std::string> splitTextLines(std::string_view text);

// "linie 3" or "linierne 3, 7 og 12" for a message about lines of a file; a long list
// names its first ten and the count ("linierne 1, 2, ... m.fl. (37 i alt)").
std::string lineNumbersText(const std::vector<std::size_t>& numbers);
// " (3 i alt)" to end a message on the lines lineNumbersText names; empty when it named
// the count itself, so a long list is counted once.
std::string linesInAllText(const std::vector<std::size_t>& numbers);
// "1 linie" or "3 linier": a count and its noun in the number the count asks for.
std::string countedText(std::size_t count, std::string_view one, std::string_view many);

// Writes the lines, each ended by CRLF, atomically. False on failure.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// The existing file `name` in `folder` whatever its letter case (a project made on Windows
// holds KELU.PAR); the folder joined with `name` as given when there is none, so a new
// file is created with the name as given (the fixed names in lower case). The folder is a
// name on disk (the project or program folder); `name` is Windows-1252.
platform::SystemPath fileInFolder(const platform::SystemPath& folder, std::string_view name);

// A path as it appears in messages (Windows-1252).
std::string messageName(const std::string& path);

// The file `name` in `alternativeFolder` when that text is not blank and the file exists
// there; otherwise in `folder`. The alternative folder text may use either separator.
platform::SystemPath fileInAlternativeFolder(const platform::SystemPath& folder,
                                             std::string_view alternativeFolder,
                                             std::string_view name);

// A name on disk as a project file or listing must hold it (Windows-1252). A letter the code
// page lacks is written as '?', and the user is told so once for the name; the write goes on.
std::string nameForFile(const platform::SystemPath& path);
// The message for such a name.
std::string lossyNameText(const std::string& text);

} // namespace zov::base

namespace zov::base {

// The suite's file messages, shown through the user-interface port:
// "Filen <name> kan ikke åbnes !", "Filen <name> kan ikke gemmes !", "Filen <name> kan ikke
// læses !", "Fejl ved filen: <name>".
std::string cannotOpenText(const std::string& path);
std::string cannotSaveText(const std::string& path);
std::string cannotReadText(const std::string& path);
std::string fileErrorText(const std::string& path);
void showCannotOpen(const std::string& path);
void showCannotSave(const std::string& path);
void showFileError(const std::string& path);

} // namespace zov::base
