#pragma once
// Saving without ever leaving a truncated file: the bytes go to a temporary file in the
// target's folder, are flushed to the disk, and only then does a rename put the file in
// place of the old one. A failure at any step leaves the old file as it was and removes
// the temporary file.

#include <functional>
#include <string>
#include <string_view>

namespace zov::platform {

// A file-size limit (`ulimit -f`) otherwise ends the process half-way through a write, the
// temporary file left behind; with this the write fails, and the writer reports it and
// removes that file. Every program calls it first thing in main.
void letFileSizeLimitFailWrites();

// Writes all of `bytes` to the open descriptor `fd`, again after a signal broke a write
// off. False with errno set when the system refuses the rest (a full disk among them).
bool writeAll(int fd, std::string_view bytes);

// Writes `bytes` to `path` atomically. The target keeps its permissions when it exists
// (a new file gets the usual ones, 0666 less the umask); a target that is a link of this
// user's is written through it, so the link stays, and a link another user made is refused;
// a target the user may not write is refused as writing it in place would be. The
// temporary file is created exclusively under a fresh name, so nothing planted beside the
// target is ever written through. False on failure, with a Danish message naming
// the file and the system's reason in `error` ("Filen <path> kan ikke gemmes ! (...)").
bool writeFileAtomically(std::string_view path, std::string_view bytes,
                         std::string* error = nullptr);

// For a writer that can only write a file by its name (a printer's PDF, a picture codec):
// `produce` writes the file whose path it is given, a fresh file of the private temporary
// folder (no other user can plant anything there), and its bytes then replace `path`
// atomically. False when the folder is refused, `produce` fails or leaves nothing, or the
// target cannot be replaced; `error` then holds the refusal or the saving message
// ("Filen <path> kan ikke gemmes ! (...)"), empty when `produce` failed.
bool replaceFromPrivateFile(std::string_view path,
                            const std::function<bool(const std::string& scratch)>& produce,
                            std::string* error = nullptr);

// The same for a file written in pieces: open, append, then commit. Destroying the
// writer before a successful commit discards everything and leaves the target as it was.
// After the first failure every further call fails; `error()` tells why.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string_view path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside the target.
    bool open();
    // Writes `bytes` to the temporary file (after open).
    bool append(std::string_view bytes);
    // Flushes, closes and renames over the target. The writer is closed afterwards.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    bool isOpen() const { return m_fd >= 0; }
    bool failed() const { return !m_error.empty(); }
    // The target path (a link already followed to its file).
    const std::string& path() const { return m_target; }
    // Empty until a step fails; then the Danish message.
    const std::string& error() const { return m_error; }
    // The errno of the failed step, 0 while none failed.
    int errorCode() const { return m_errno; }

private:
    bool fail(int errnum, std::string_view reason = {});
    void removeTemporary();

    std::string m_requested;
    std::string m_target;
    std::string m_temporary;
    std::string m_error;
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace zov::platform
