#pragma once
// The private temporary folder of the user: the fixed file names the programs share
// ("ZOV1.PAR", "kuzClp.txt", "kuz_debug.txt", crash reports) live in it. A shared /tmp
// would let another user plant a link under such a name and have us write through it,
// so the folder is the user's own (mode 0700) and files in it are opened without
// following links.

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zov::platform {

// The folder "zov-<uid>" under $XDG_RUNTIME_DIR, else under $TMPDIR, else under /tmp;
// created (mode 0700) when missing. Refused, with a Danish message in `error`, when it
// exists but is not a real folder owned by this user with no access for others.
std::optional<std::string> privateTempFolder(std::string* error = nullptr);

// The path of `name` inside the private folder (the folder is created and checked);
// nothing, with `error` set, when the folder is refused or `name` is not a plain file
// name.
std::optional<std::string> tempFilePath(std::string_view name, std::string* error = nullptr);

// Opens `name` inside the private folder with `flags` (as for open(2)) plus O_NOFOLLOW
// and O_CLOEXEC; `mode` applies when the file is created. Returns the descriptor, or -1
// with errno and `error` set: a link in place of the file is refused (ELOOP).
int openInTempFolder(std::string_view name, int flags, mode_t mode = 0600,
                     std::string* error = nullptr);

// Whether a regular file `name` exists in the private folder (a link does not count).
bool tempFileExists(std::string_view name);

} // namespace zov::platform
