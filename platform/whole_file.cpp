#include "platform/whole_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::platform {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The name may have come to mean another file after the look.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(info.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

ssize_t ReadOnlyFile::readSome(char* into, std::size_t count) const {
    for (;;) {
        const ssize_t n = ::read(fd_, into, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool readWholeFile(const std::string& path, WholeFileSink& sink) {
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return false;
    if (const std::size_t size = file.size(); size > 0) {
        char* into = sink.room(size);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = file.readSome(into + got, size - got);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        sink.filled(got);
    }
    // Whatever the size said, read on to the end (the file may have grown).
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = file.readSome(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        sink.append(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

std::optional<std::string> readWholeFile(const std::string& path) {
    struct IntoString final : WholeFileSink {
        std::string bytes;
        char* room(std::size_t size) override {
            bytes.resize(size);
            return bytes.data();
        }
        void filled(std::size_t count) override { bytes.resize(count); }
        void append(std::string_view more) override { bytes.append(more); }
    } sink;
    if (!readWholeFile(path, sink))
        return std::nullopt;
    return std::move(sink.bytes);
}

} // namespace zov::platform
