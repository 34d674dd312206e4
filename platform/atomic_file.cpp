#include "platform/atomic_file.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/temp_folder.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::platform {

void letFileSizeLimitFailWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
}

using namespace literals;

namespace {

// The process umask without changing it (umask(2) can only be read by setting it,
// which races with other threads creating files).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0)
            continue;
        const auto digits = line.find_first_of("01234567", 6);
        unsigned value = 0;
        if (digits != std::string::npos &&
            std::from_chars(line.data() + digits, line.data() + line.size(), value, 8).ec ==
                std::errc())
            return static_cast<mode_t>(value & 0777);
    }
    return 022;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link is followed to its file so that saving keeps the link. A link another user made
// is not: in a folder others may write to it could point anywhere this user may write.
// Nothing when the path is such a link.
std::optional<std::string> followOwnLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    if (st.st_uid != ::geteuid())
        return std::nullopt;
    std::error_code ec;
    const auto target = std::filesystem::canonical(path, ec);
    return ec ? path : target.string();
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

AtomicFileWriter::AtomicFileWriter(std::string_view path) : m_requested(path), m_target(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::fail(int errnum, std::string_view reason) {
    m_errno = errnum == 0 ? EIO : errnum;
    m_error = std::string("Filen "_cp) + pathToText(m_target) +
              std::string(" kan ikke gemmes ! ("_cp) +
              (reason.empty() ? systemErrorText(m_errno) : std::string(reason)) + ")";
    removeTemporary();
    return false;
}

void AtomicFileWriter::removeTemporary() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool AtomicFileWriter::open() {
    if (failed() || isOpen())
        return !failed();
    if (m_requested.empty())
        return fail(ENOENT);
    const std::optional<std::string> target = followOwnLink(m_requested);
    if (!target)
        return fail(EPERM, "linket tilhører en anden bruger"_cp);
    m_target = *target;
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // The rename would replace a file the user made read-only; writing it in place
        // would be refused, so saving is too.
        if (::access(m_target.c_str(), W_OK) != 0)
            return fail(errno);
    }
    // Appended piece by piece: `"." + name` trips a false -Wrestrict of GCC 12 at -O3.
    std::string hidden = ".";
    hidden += nameOf(m_target);
    hidden += ".XXXXXX";
    std::string pattern = joinPath(folderOf(m_target), hidden);
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    m_temporary = pattern;
    return true;
}

bool AtomicFileWriter::append(std::string_view bytes) {
    if (failed() || !isOpen())
        return failed() ? false : fail(EBADF);
    if (!writeAll(m_fd, bytes))
        return fail(errno);
    return true;
}

bool AtomicFileWriter::commit() {
    if (failed() || !isOpen())
        return failed() ? false : fail(EBADF);

    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
            // Another owner cannot be kept by an ordinary user; the file becomes ours.
        }
        if (::fchmod(m_fd, st.st_mode & 07777) != 0)
            return fail(errno);
    } else if (::fchmod(m_fd, 0666 & ~currentUmask()) != 0) {
        return fail(errno);
    }

    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail(errno);
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    return true;
}

void AtomicFileWriter::discard() {
    removeTemporary();
}

bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string* error) {
    AtomicFileWriter writer(path);
    const bool ok = writer.open() && writer.append(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.error();
    return ok;
}

bool replaceFromPrivateFile(std::string_view path,
                            const std::function<bool(const std::string& scratch)>& produce,
                            std::string* error) {
    std::string refusal;
    const auto folder = privateTempFolder(&refusal);
    if (!folder) {
        if (error)
            *error = refusal;
        return false;
    }
    std::string scratch = joinPath(*folder, "replace.XXXXXX");
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = std::string("Filen "_cp) + pathToText(path) +
                     std::string(" kan ikke gemmes ! ("_cp) + systemErrorText(errno) + ")";
        return false;
    }
    ::close(fd);
    std::string bytes;
    const bool produced = produce(scratch);
    if (produced) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::unlink(scratch.c_str());
    if (!produced || bytes.empty()) {
        if (error)
            error->clear();
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

} // namespace zov::platform
