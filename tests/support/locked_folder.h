#pragma once
// Folders a test makes unwritable and writes that a test makes fail, for everyone: CI runs as
// root, who writes into a folder whatever its permission bits say, so a read-only folder is
// made immutable (the flag `chattr +i` sets) where the process may set it, and falls back to
// the permission bits for an ordinary user, for whom they hold. A full disk is a file size
// limit (`ulimit -f`): a write past it fails with EFBIG instead of ending the process.
// Header-only so that any test target can use it.

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zov::test_support {

namespace detail {

// Sets or clears the immutable flag; false where the file system or the process's rights
// do not allow it.
inline bool setImmutable(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes `path` immutable where the process may, else takes the write bits away; true when
// the flag took.
inline bool lock(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    if (setImmutable(path, true))
        return true;
    const auto keep = fs::status(path).permissions();
    fs::permissions(
        path, keep & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    return false;
}

inline void unlock(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    setImmutable(path, false);
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
}

} // namespace detail

// While it lives, nothing can create, remove or rename a file in `folder` (the files already
// in it stay writable in place, as in a read-only folder of a shared drive). A file named in
// `files` is made immutable too, so it can be neither replaced nor changed. Everything is
// released again when the object goes, also when the test fails.
class LockedFolder {
public:
    explicit LockedFolder(std::filesystem::path folder,
                          std::vector<std::filesystem::path> files = {})
        : m_folder(std::move(folder)), m_files(std::move(files)) {
        for (const auto& file : m_files)
            lock(file);
        lock(m_folder);
        if (::access(m_folder.c_str(), W_OK) == 0 && ::geteuid() == 0 && !m_immutable)
            throw std::runtime_error("the folder cannot be made unwritable for root: " +
                                     m_folder.string());
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    ~LockedFolder() {
        unlock(m_folder);
        for (const auto& file : m_files)
            unlock(file);
    }

    // Whether root is kept out too (the immutable flag took); for an ordinary user the
    // permission bits do it.
    bool immutable() const { return m_immutable; }

private:
    void lock(const std::filesystem::path& path) {
        if (detail::lock(path))
            m_immutable = true;
    }
    static void unlock(const std::filesystem::path& path) { detail::unlock(path); }

    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_files;
    bool m_immutable = false;
};

// While it lives, `file` cannot be written, for root too (a file on a read-only share, or
// one a user has made read-only); its folder stays writable. Released when the object goes.
class LockedFile {
public:
    explicit LockedFile(std::filesystem::path file) : m_file(std::move(file)) {
        const bool immutable = detail::lock(m_file);
        if (::access(m_file.c_str(), W_OK) == 0 && ::geteuid() == 0 && !immutable)
            throw std::runtime_error("the file cannot be made unwritable for root: " +
                                     m_file.string());
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile() { detail::unlock(m_file); }

private:
    std::filesystem::path m_file;
};

// While it lives, this process cannot write a file past `bytes`: a write that would grow a
// file beyond it fails with EFBIG, as on a disk that fills up half-way through a file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace zov::test_support
