#pragma once
// A whole file read with the system's own calls, straight into the reader's buffer: a
// stream hands a large file over in pieces of a few kilobytes, a system call each. The
// editor reads its catalogues so, and the catalogue text editor the files it shows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zov::platform {

// A regular file open for reading, closed when this goes. A name that is no regular file
// is never opened: a pipe with no writer would hold the program at the open for ever.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when `path` is no regular file (a folder, a pipe) or could not be opened.
    bool isOpen() const { return fd_ >= 0; }
    // The size the file had when it was opened (0 for /proc's files, which still hold text).
    std::size_t size() const { return size_; }
    // Up to `count` bytes, again when a signal broke the read off; 0 at the end, -1 on a
    // failure.
    ssize_t readSome(char* into, std::size_t count) const;

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

// Where readWholeFile puts a file's bytes.
class WholeFileSink {
public:
    // Room for the `size` bytes (more than none) the file has when it is opened.
    virtual char* room(std::size_t size) = 0;
    // How many of them were read (fewer when the file shrank while it was read).
    virtual void filled(std::size_t count) = 0;
    // Bytes after those: the file grew while it was read, or gave no size.
    virtual void append(std::string_view bytes) = 0;

protected:
    ~WholeFileSink() = default;
};

// Reads the regular file at `path` whole into `sink`, on to its end whatever size it
// gave; false when it is no regular file (ReadOnlyFile) or cannot be opened or read.
bool readWholeFile(const std::string& path, WholeFileSink& sink);

// The same as a string of the file's bytes.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace zov::platform
