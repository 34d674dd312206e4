#include "platform/temp_folder.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::platform {

using namespace literals;

namespace {

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string folderBase() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value && value[0] == '/' && folderExists(value))
            return value;
    }
    return "/tmp";
}

std::string folderPath() {
    return joinPath(folderBase(), "zov-" + std::to_string(geteuid()));
}

std::string unsafeFolderMessage(const std::string& path, std::string_view reason) {
    return std::string("Den midlertidige mappe "_cp) + pathToText(path) +
           std::string(" kan ikke bruges: "_cp) + std::string(reason);
}

// Creates the folder when missing and opens it without following a link; -1 when it is
// refused. The checks run on the opened folder itself, so nothing can be swapped in
// between the check and the use.
int openCheckedFolder(std::string* pathOut, std::string* error) {
    const std::string path = folderPath();
    if (pathOut)
        *pathOut = path;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        const int saved = errno;
        setError(error, unsafeFolderMessage(path, systemErrorText(saved)));
        errno = saved;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int saved = errno;
        if (saved == ELOOP || saved == ENOTDIR)
            setError(error, unsafeFolderMessage(path, "den er ikke en mappe"_cp));
        else
            setError(error, unsafeFolderMessage(path, systemErrorText(saved)));
        errno = saved;
        return -1;
    }
    struct stat st {};
    std::string_view refusal;
    if (::fstat(fd, &st) != 0)
        refusal = "den kan ikke undersøges"_cp;
    else if (!S_ISDIR(st.st_mode))
        refusal = "den er ikke en mappe"_cp;
    else if (st.st_uid != geteuid())
        refusal = "den tilhører en anden bruger"_cp;
    else if ((st.st_mode & 077) != 0)
        refusal = "andre brugere har adgang til den"_cp;
    if (!refusal.empty()) {
        ::close(fd);
        setError(error, unsafeFolderMessage(path, refusal));
        errno = EACCES;
        return -1;
    }
    return fd;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string badNameMessage(std::string_view name) {
    return std::string("Ugyldigt filnavn i den midlertidige mappe: "_cp) + pathToText(name);
}

} // namespace

std::optional<std::string> privateTempFolder(std::string* error) {
    std::string path;
    const int fd = openCheckedFolder(&path, error);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return path;
}

std::optional<std::string> tempFilePath(std::string_view name, std::string* error) {
    if (!isPlainName(name)) {
        setError(error, badNameMessage(name));
        return std::nullopt;
    }
    const auto folder = privateTempFolder(error);
    if (!folder)
        return std::nullopt;
    return joinPath(*folder, name);
}

int openInTempFolder(std::string_view name, int flags, mode_t mode, std::string* error) {
    if (!isPlainName(name)) {
        setError(error, badNameMessage(name));
        errno = EINVAL;
        return -1;
    }
    std::string folder;
    const int dirFd = openCheckedFolder(&folder, error);
    if (dirFd < 0)
        return -1;
    const std::string fileName(name);
    const int fd = ::openat(dirFd, fileName.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    const int saved = errno;
    ::close(dirFd);
    if (fd < 0) {
        setError(error, std::string("Filen "_cp) + pathToText(joinPath(folder, name)) +
                            std::string(" kan ikke åbnes ! ("_cp) + systemErrorText(saved) + ")");
        errno = saved;
    }
    return fd;
}

bool tempFileExists(std::string_view name) {
    if (!isPlainName(name))
        return false;
    const int dirFd = openCheckedFolder(nullptr, nullptr);
    if (dirFd < 0)
        return false;
    struct stat st {};
    const std::string fileName(name);
    const bool exists =
        ::fstatat(dirFd, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    ::close(dirFd);
    return exists;
}

} // namespace zov::platform
