#include "complib/files.h"

#include "complib/file_names.h"

#include "complib/line_ends.h"
#include "complib/messages.h"
#include "complib/placed_files.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::complib {

using detail::lineEnd;
using detail::lineEndOrNul;

namespace {

enum class LastOperation { None, Read, Write };

struct Channel {
    std::FILE* file = nullptr;
    bool binary = false;
    bool carriageControl = false;
    bool append = false;
    bool written = false;
    bool carriageStarted = false; // a carriage-control line is pending its end
    bool unended = false;         // the line read last ended with the file, not a line end
    LastOperation last = LastOperation::None;
    dev_t device = 0;
    ino_t inode = 0;
    // An existing file opened for update is never written in place: the first write
    // moves the channel to a temporary file beside it, which replaces the file only
    // when the channel is closed after a run that went well (see replaceOnWrite).
    bool replaceOnWrite = false;
    std::string temporary; // the temporary file while it stands in for `path`
    // The stream's buffer: catalogues are read and written line by line, and the
    // default page-sized buffer costs a system call every few dozen records.
    std::shared_ptr<char[]> buffer;
    std::string path; // as opened, for a close with deletion
    std::string name; // as completed (Windows-1252), for the messages that name the file
    int kind = 0;
    bool created = false;  // the run made the file: a failed run removes it again
    bool failed = false;   // a write failed: nothing more is written, the file is not put in place
    bool readOnly = false; // an existing file that may not be written (opened for reading)
    bool projectFile = false;     // kelu.adm or kelu.par
    off_t appendStart = -1;       // the size of an existing file opened to append, before the run
    bool noText = false;          // the start of the file holds bytes no text has
    bool sawRecord = false;       // a catalogue line read was a record (not a comment)
    bool recordsOptional = false; // a catalogue the run may do without: none of its records
    bool sawOther = false;        // a catalogue line read was no record, comment or blank line
    long linesRead = 0;           // of a text channel, for the messages that name a line
};

constexpr std::size_t kChannelBuffer = 1 << 16;

std::map<int, Channel>& channels() {
    static std::map<int, Channel> table;
    return table;
}

// The two channels found last: a conversion reads one channel and writes another line
// by line for long stretches. Map nodes stay where they are until erased, and every
// erase forgets them.
struct LastFound {
    int number = 0;
    Channel* channel = nullptr;
};

std::array<LastFound, 2>& lastFound() {
    static std::array<LastFound, 2> last;
    return last;
}

Channel* findChannel(int channel) {
    std::array<LastFound, 2>& last = lastFound();
    if (last[0].channel && last[0].number == channel)
        return last[0].channel;
    if (last[1].channel && last[1].number == channel) {
        std::swap(last[0], last[1]);
        return last[0].channel;
    }
    auto& table = channels();
    const auto it = table.find(channel);
    if (it == table.end())
        return nullptr;
    last[1] = last[0];
    last[0] = {channel, &it->second};
    return &it->second;
}

void eraseChannel(std::map<int, Channel>::iterator it) {
    lastFound() = {};
    channels().erase(it);
}

// Appends `bytes` to a stream this library alone uses: straight into the stream's
// buffer while it has room (as putc_unlocked does), through the stream otherwise.
void put(std::FILE* file, const char* bytes, std::size_t count) {
#ifdef __GLIBC__
    if (file->_IO_write_ptr < file->_IO_write_end &&
        static_cast<std::size_t>(file->_IO_write_end - file->_IO_write_ptr) >= count) {
        std::memcpy(file->_IO_write_ptr, bytes, count);
        file->_IO_write_ptr += count;
        return;
    }
    fwrite_unlocked(bytes, 1, count, file);
#else
    std::fwrite(bytes, 1, count, file);
#endif
}

// Reading and writing on one stream need a positioning call in between.
void switchTo(Channel& channel, LastOperation next) {
    if (channel.last != LastOperation::None && channel.last != next)
        std::fseek(channel.file, 0, SEEK_CUR);
    channel.last = next;
}

// Why a file could not be written, in the words a surveyor reads.
// A write to the channel failed: it writes nothing more, its file is not put in place,
// and the run fails with the file named.
void writeFailed(Channel& channel, const std::string& reason) {
    using namespace platform::literals;
    if (channel.failed)
        return;
    channel.failed = true;
    runState().writeFailureReported = true;
    const std::string after = channel.created ? std::string(" - den er ikke skrevet")
                                              : std::string(" - den er uændret"_cp);
    failRun(" NB: Filen " + channel.name + " kunne ikke skrives (" + reason + ")" + after);
}

// A line of a text file that holds NUL bytes: the file is no text (a program, a picture,
// a design file). Other control bytes are left to the readers: instrument files frame
// their data with them (STX, ETX, ESC), and a raw-data file (kind 6) may even hold a
// stray NUL in its header, so there it takes a few.
bool holdsBinary(const Channel& channel, std::string_view line) {
    // A text file's lines are looked through for a NUL with memchr: every line of a
    // catalogue passes here.
    if (channel.kind != kKindRawData)
        return !line.empty() && std::memchr(line.data(), '\0', line.size()) != nullptr;
    return std::count(line.begin(), line.end(), '\0') >= 4;
}

// The same test over the first block of a file: a picture, a program or random bytes
// have a first line without NUL often enough (their lines end wherever a CR or LF byte
// falls), and its bytes would then be read as a name or a record.
bool startHoldsBinary(std::FILE* file, int kind) {
    std::array<char, 4096> start{};
    const ssize_t got = pread(fileno(file), start.data(), start.size(), 0);
    if (got <= 0)
        return false;
    const auto nuls = std::count(start.begin(), start.begin() + got, '\0');
    return nuls >= (kind == kKindRawData ? 4 : 1);
}

// A catalogue whose last line the end of the file cut off: the line ends without its line
// end and lacks fields its record kind must have. A whole last line written without a line
// end (Notepad, a spreadsheet) is read.
bool cutInsideRecord(const Channel& channel, std::string_view line) {
    if (channel.kind < kKindObservations || channel.kind > kKindFixedPoints || line.empty())
        return false;
    return recordLacksFields(line);
}

std::string cutOffText(const std::string& name, long lineNumber) {
    using namespace platform::literals;
    return " Filen " + name + " er afkortet: linie " + std::to_string(lineNumber) +
           std::string(" slutter midt i en værdi uden linieskift - intet er ændret"_cp);
}

// Whether a catalogue line is a comment record as written ("8" first): the record reader
// takes a line whose first word is no number for one too.
bool writtenAsComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line[first] == '8' &&
           (first + 1 == line.size() || line[first + 1] == ' ' || line[first + 1] == '\t');
}

// What a line tells of its file: a catalogue line that is a record; a line of a control
// file or name list, which may name a file of the run.
void noteContent(Channel& channel, std::string_view line) {
    if (channel.kind >= kKindObservations && channel.kind <= kKindFixedPoints) {
        if (!channel.sawRecord) {
            int cursor = 1;
            const int code = readRecordCode(line, cursor);
            channel.sawRecord = code != 8 && code >= 1 && code <= 99;
            channel.sawOther = channel.sawOther ||
                               (!channel.sawRecord && !isBlank(line) && !writtenAsComment(line));
        }
        return;
    }
    auto& naming = runState().namingLines;
    if (channel.kind != kKindNone || channel.projectFile ||
        naming.size() >= RunState::kNamingLines || line.size() > 255)
        return;
    std::string text(trimRight(line));
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    if (!text.empty())
        naming.push_back({std::move(text), channel.name, channel.linesRead});
}

// Checks a line read from a text channel; false (and the run failed) when the file is no
// text or a catalogue ends inside a number. A reader that searched the line for NUL
// bytes already says whether it holds one (`nul`); no NUL is no binary line.
bool acceptLine(Channel& channel, std::string_view line, bool unended, bool nul = true) {
    using namespace platform::literals;
    ++channel.linesRead;
    // The set-up reads the project files whatever they hold (a faulty kelu.par never
    // stops a run); every other text file must be text.
    if (!channel.projectFile && (channel.noText || (nul && holdsBinary(channel, line)))) {
        const std::string where = channel.noText
                                      ? std::string(" ")
                                      : " (linie " + std::to_string(channel.linesRead) + ") ";
        failRun(" Filen " + channel.name + " er ikke en tekstfil" + where +
                std::string("- intet er overført"_cp));
        return false;
    }
    if (unended && cutInsideRecord(channel, line)) {
        failRun(cutOffText(channel.name, channel.linesRead));
        return false;
    }
    noteContent(channel, line);
    return true;
}

// The end of a text channel: a catalogue in which no line is a record holds nothing of the
// format (a raw-data file, a list of names, comments only); false (and the run failed). One
// the run may do without may hold comments only.
bool acceptEnd(const Channel& channel) {
    using namespace platform::literals;
    if (channel.kind < kKindObservations || channel.kind > kKindFixedPoints ||
        channel.linesRead == 0 || channel.sawRecord || channel.written ||
        (channel.recordsOptional && !channel.sawOther))
        return true;
    failRun(" Filen " + channel.name + std::string(" har ingen poster - intet er ændret"_cp));
    return false;
}

bool isRegularFile(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

// Ends the file at the current position when it was written from its start.
bool cutAtPosition(Channel& channel) {
    if (std::fflush(channel.file) != 0)
        return false;
    if (channel.append || !isRegularFile(channel.file))
        return true;
    const long position = std::ftell(channel.file);
    return position >= 0 && ftruncate(fileno(channel.file), position) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::FILE* openStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// Opens an existing file for update, or for reading only when it is write-protected
// (a later write then fails and is reported). `updatable` tells which it was.
std::FILE* openExisting(const std::string& path, bool* updatable = nullptr) {
    std::FILE* file = openStream(path, "r+b");
    if (updatable)
        *updatable = file != nullptr;
    if (!file && (errno == EACCES || errno == EROFS || errno == EPERM))
        file = openStream(path, "rb");
    return file;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, a link followed, so a replacement keeps the link.
std::string linkTarget(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool copyBytes(std::FILE* from, std::FILE* to, long count) {
    std::vector<char> chunk(kChannelBuffer);
    while (count != 0) {
        const std::size_t wanted =
            count < 0 ? chunk.size() : std::min(chunk.size(), static_cast<std::size_t>(count));
        const std::size_t got = std::fread(chunk.data(), 1, wanted, from);
        if (got != 0 && std::fwrite(chunk.data(), 1, got, to) != got)
            return false;
        if (count > 0)
            count -= static_cast<long>(got);
        if (got < wanted)
            return !std::ferror(from) && count <= 0;
    }
    return true;
}

// The first write to an existing file: the channel goes on in a temporary file in the
// file's folder that holds what the file held before the write position (a binary file,
// which may be patched further on, all of it), so the file itself stays as it was until
// the channel is closed after a good run. When no temporary file can be made there, the
// file is written in place as before.
bool moveToTemporary(Channel& channel) {
    using namespace platform::literals;
    channel.replaceOnWrite = false;
    std::FILE* original = channel.file;
    const long position = std::ftell(original);
    if (position < 0) {
        writeFailed(channel, failureReason(errno, false));
        return false;
    }
    const std::string target = linkTarget(channel.path);
    std::string pattern = folderOf(target) + "/.zov-" + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        // Written in place, a write that failed half-way would leave the file cut off.
        channel.failed = true;
        runState().writeFailureReported = true;
        failRun(" Filen " + channel.name + " kan ikke erstattes sikkert (" +
                failureReason(errno, true) + ") " + std::string("- den er uændret"_cp));
        return false;
    }
    struct stat info {};
    if (fstat(fileno(original), &info) == 0)
        fchmod(fd, info.st_mode & 07777);
    std::FILE* temporary = fdopen(fd, "w+b");
    if (!temporary) {
        const int error = errno;
        close(fd);
        unlink(pattern.c_str());
        writeFailed(channel, failureReason(error, false));
        return false;
    }
    bool copied = true;
    const bool whole = channel.binary || position > 0;
    if (whole) {
        std::fflush(original);
        copied = std::fseek(original, 0, SEEK_SET) == 0 && copyBytes(original, temporary, -1) &&
                 std::fflush(temporary) == 0 && std::fseek(temporary, position, SEEK_SET) == 0;
    }
    if (!copied) {
        const int error = errno;
        std::fclose(temporary);
        unlink(pattern.c_str());
        std::fseek(original, position, SEEK_SET);
        writeFailed(channel, failureReason(error, false));
        return false;
    }
    std::fclose(original);
    std::setvbuf(temporary, channel.buffer.get(), _IOFBF, kChannelBuffer);
    channel.file = temporary;
    channel.temporary = pattern;
    channel.path = target;
    channel.last = LastOperation::None;
    return true;
}

// Before a write: an existing file is not written in place (see moveToTemporary), a
// file that is write-protected is not written at all. False when nothing may be written.
bool prepareWrite(Channel& channel) {
    if (channel.failed)
        return false;
    if (channel.readOnly) {
        writeFailed(channel, failureReason(EACCES, false));
        return false;
    }
    if (channel.replaceOnWrite)
        return moveToTemporary(channel);
    return true;
}

// After a write: the stream's error is the file's.
bool checkWrite(Channel& channel, bool good) {
    if (good)
        return true;
    writeFailed(channel, failureReason(errno, false));
    return false;
}

std::string& lastOpenFailure() {
    static std::string cause;
    return cause;
}

void noteOpenFailure(std::string cause) {
    lastOpenFailure() = std::move(cause);
}

} // namespace

std::string openFailureCause() {
    return lastOpenFailure();
}

int _opfile_(int channel, std::string_view name, int mode, int& kindStatus) {
    using namespace platform::literals;
    noteOpenFailure({});
    const int kind = kindStatus;
    std::string work(trimRight(name));
    bool overwrite = false;
    // The suffixes count only at the end of the name, so a folder such as "OWN" is safe.
    // "/OW" is looked for first: "X/OW/APPEND" overwrites and does not append.
    if (endsWith(work, "/OW/APPEND")) {
        overwrite = true;
        work.resize(work.size() - 10);
    } else {
        if (endsWith(work, "/OW")) {
            overwrite = true;
            work.resize(work.size() - 3);
        }
        if (endsWith(work, "/APPEND")) {
            mode = kModeAppend;
            work.resize(work.size() - 7);
        }
    }
    work = std::string(trimRight(work));
    if (!work.empty() && work.front() == '-') {
        kindStatus = kOpened;
        return 0;
    }
    // The overview keeps the name as completed.
    const std::string completed = _getnavn_(work, kind);
    kindStatus = kOpened;
    if (isBlank(completed)) {
        kindStatus = kCannotOpen;
        noteOpenFailure("intet navn");
        return 0;
    }

    std::string path = projectFilePath(work, kind);
    struct stat info {};
    bool exists = stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        kindStatus = kCannotOpen;
        noteOpenFailure(openFailureReason(errno, true));
        return 0;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        kindStatus = kCannotOpen;
        noteOpenFailure("det er en mappe");
        return 0;
    }
    bool openElsewhere = false;
    if (exists) {
        for (const auto& [number, open] : channels())
            if (number != channel && open.device == info.st_dev && open.inode == info.st_ino)
                openElsewhere = true;
    }

    bool openFails = false;
    if (mode == kModeNew && exists) {
        const Parameters& p = runState().parameters;
        if (overwrite || textEquals(p.text(75), kNoWord))
            mode = kModeExisting;
        else if (textEquals(p.text(75), kYesWord))
            kindStatus = kExistsKept;
        else
            openFails = true;
    }
    if (mode >= 1 && mode <= 999 && !exists)
        kindStatus = kMissing;
    if (openElsewhere)
        kindStatus = kAlreadyOpen;
    if (kindStatus != kOpened) {
        noteOpenFailure(kindStatus == kExistsKept ? std::string("den findes allerede")
                        : kindStatus == kMissing  ? std::string("den findes ikke")
                                                  : std::string("den er allerede åben"_cp));
        return 0;
    }

    auto& list = runState().openedFiles;
    if (kind >= 2 && kind <= 10 && list.size() < 10)
        list.push_back({kind, completed});

    closeChannel(channel);
    if (!exists)
        path = projectFilePath(work, kind, true);
    Channel opened;
    std::FILE* file = nullptr;
    bool updatable = false;
    bool triedUpdate = false; // opened for update if it may be, else for reading
    if (!openFails) {
        if (mode < 0 || mode == kModeNew) {
            file = exists ? (triedUpdate = true, openExisting(path, &updatable))
                          : openStream(path, "w+b");
        } else if (mode == kModeReadShared) {
            file = openStream(path, "rb");
            if (file)
                flock(fileno(file), LOCK_SH | LOCK_NB); // advisory only on Linux
        } else if (mode >= 1 && mode <= 999) {
            file = (triedUpdate = true, openExisting(path, &updatable));
        } else if (mode == kModeBinary || mode == kModeCarriageControl) {
            file = exists ? (triedUpdate = true, openExisting(path, &updatable))
                          : openStream(path, "w+b");
            opened.binary = mode == kModeBinary;
            opened.carriageControl = mode == kModeCarriageControl;
        } else if (mode == kModeAppend) {
            file = openStream(path, "a+b");
            opened.append = true;
            if (exists && S_ISREG(info.st_mode))
                opened.appendStart = info.st_size;
        } else if (exists) {
            file = (triedUpdate = true, openExisting(path, &updatable));
        }
    }
    if (!file) {
        kindStatus = kCannotOpen;
        noteOpenFailure(openFails ? std::string("overskrivning er ikke tilladt")
                                  : openFailureReason(errno, exists));
        return 0;
    }
    struct stat openInfo {};
    if (fstat(fileno(file), &openInfo) == 0) {
        opened.device = openInfo.st_dev;
        opened.inode = openInfo.st_ino;
        opened.replaceOnWrite = exists && updatable && S_ISREG(openInfo.st_mode);
        opened.readOnly = exists && triedUpdate && !updatable && S_ISREG(openInfo.st_mode);
    }
    opened.created = !exists;
    opened.kind = kind;
    {
        const auto slash = path.find_last_of('/');
        opened.projectFile =
            isFixedParameterFileName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    opened.noText = exists && !opened.binary && !opened.projectFile && startHoldsBinary(file, kind);
    opened.name = std::string(trimRight(completed));
    opened.file = file;
    opened.buffer.reset(new char[kChannelBuffer]);
    std::setvbuf(file, opened.buffer.get(), _IOFBF, kChannelBuffer);
    opened.path = path;
    channels()[channel] = opened;
    return 0;
}

namespace {
int readRawLine(Channel& channel, std::string& line);
} // namespace

int readLine(int channel, std::string& line) {
    line.clear();
    Channel* open = findChannel(channel);
    if (!open || open->binary)
        return kLineError;
    switchTo(*open, LastOperation::Read);
    open->unended = false;
    const int status = readRawLine(*open, line);
    if (status == kLineRead && !acceptLine(*open, line, open->unended)) {
        line.clear();
        return kLineError;
    }
    if (status == kLineEnd && !acceptEnd(*open))
        return kLineError;
    return status;
}

namespace {

int readRawLine(Channel& channel, std::string& line) {
    Channel* open = &channel;
    std::FILE* file = open->file;
    bool any = false;
    int c = 0;
    for (;;) {
#ifdef __GLIBC__
        // The bytes already in the stream's buffer are taken a run at a time; the
        // stream refills it (and reports the end) through the character read below.
        char* const begin = file->_IO_read_ptr;
        char* const end = file->_IO_read_end;
        if (begin < end) {
            char* stop = lineEnd(begin, end);
            any = true;
            line.append(begin, static_cast<std::size_t>(stop - begin));
            if (stop == end) {
                file->_IO_read_ptr = end;
                continue;
            }
            file->_IO_read_ptr = stop + 1;
            if (*stop == '\n')
                return kLineRead;
            if (stop + 1 < end && stop[1] == '\n') { // CR LF within the buffer
                file->_IO_read_ptr = stop + 2;
                return kLineRead;
            }
            const int next = getc_unlocked(file);
            if (next != '\n' && next != EOF)
                ungetc(next, file);
            return kLineRead;
        }
#endif
        if ((c = getc_unlocked(file)) == EOF)
            break;
        any = true;
        if (c == '\n')
            return kLineRead;
        if (c == '\r') {
            const int next = getc_unlocked(file);
            if (next != '\n' && next != EOF)
                ungetc(next, file);
            return kLineRead;
        }
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file))
        return kLineError;
    open->unended = any;
    return any ? kLineRead : kLineEnd;
}

} // namespace

LineBlockReader::LineBlockReader(int channel, std::size_t blockSize)
    : m_channel(channel), m_block(std::max<std::size_t>(blockSize, 1)) {
    Channel* open = findChannel(channel);
    if (!open || open->binary) {
        m_error = true;
        return;
    }
    switchTo(*open, LastOperation::Read);
    open->unended = false;
}

bool LineBlockReader::refill() {
    if (m_atEnd || m_error)
        return false;
    Channel* open = findChannel(m_channel);
    if (!open || open->binary) {
        m_error = true;
        return false;
    }
    // The start of a line not yet ended moves to the front; a line longer than the
    // block doubles it.
    const std::size_t kept = m_end - m_begin;
    if (m_begin > 0 && kept > 0)
        std::memmove(m_block.data(), m_block.data() + m_begin, kept);
    m_begin = 0;
    m_end = kept;
    const std::size_t room = m_block.size() - m_end;
    if (room == 0 || (m_block.size() >= kChannelBuffer && room < kChannelBuffer))
        m_block.resize(2 * m_block.size());
    // Whole buffers go from the file straight into the block; only what the request
    // leaves of a buffer would be copied through the stream's own.
    std::size_t want = m_block.size() - m_end;
    if (want > kChannelBuffer)
        want -= want % kChannelBuffer;
    const std::size_t got = std::fread(m_block.data() + m_end, 1, want, open->file);
    m_end += got;
    if (got == 0) {
        if (std::ferror(open->file))
            m_error = true;
        m_atEnd = true;
        return false;
    }
    return true;
}

int LineBlockReader::next(std::string_view& line) {
    if (m_error)
        return kLineError;
    std::size_t scanned = 0; // bytes of the pending line already searched for its end
    bool nul = false;        // whether they hold a NUL (no text), found by the same search
    for (;;) {
        if (m_dropLineFeed && m_begin < m_end) {
            m_dropLineFeed = false;
            if (m_block[m_begin] == '\n')
                ++m_begin;
        }
        char* const begin = m_block.data() + m_begin;
        char* const end = m_block.data() + m_end;
        char* stop = lineEndOrNul(begin + scanned, end);
        while (stop < end && *stop == '\0') {
            nul = true;
            stop = lineEndOrNul(stop + 1, end);
        }
        if (stop < end) {
            line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
            m_begin = static_cast<std::size_t>(stop + 1 - m_block.data());
            if (*stop == '\r') {
                if (stop + 1 < end)
                    m_begin += stop[1] == '\n' ? 1 : 0;
                else
                    m_dropLineFeed = true;
            }
            return checked(line, false, nul);
        }
        scanned = static_cast<std::size_t>(end - begin);
        if (!refill()) {
            if (m_error)
                return kLineError;
            if (m_begin == m_end) {
                if (Channel* open = findChannel(m_channel)) {
                    open->unended = false; // as `readLine` leaves it at the end
                    if (!acceptEnd(*open)) {
                        m_error = true;
                        return kLineError;
                    }
                }
                return kLineEnd;
            }
            // The last line, ended by the file alone.
            line = std::string_view(m_block.data() + m_begin, m_end - m_begin);
            m_begin = m_end;
            if (Channel* open = findChannel(m_channel))
                open->unended = true;
            return checked(line, true, nul);
        }
        // The pending line now starts the block.
    }
}

int LineBlockReader::checked(std::string_view& line, bool unended, bool nul) {
    Channel* open = findChannel(m_channel);
    if (open && !acceptLine(*open, line, unended, nul)) {
        m_error = true;
        line = {};
        return kLineError;
    }
    return kLineRead;
}

bool lastLineUnended(int channel) {
    const Channel* open = findChannel(channel);
    return open && open->unended;
}

bool writeLine(int channel, std::string_view line) {
    Channel* open = findChannel(channel);
    if (!open || open->binary || !prepareWrite(*open))
        return false;
    switchTo(*open, LastOperation::Write);
    std::FILE* file = open->file;
    open->written = true;
    if (open->carriageControl) {
        // First character: blank next line, "0" one empty line first, "1" new page,
        // "+" overprint the line before.
        const char control = line.empty() ? ' ' : line.front();
        if (open->carriageStarted)
            std::fputs(control == '+' ? "\r" : "\r\n", file);
        if (control == '0')
            std::fputs("\r\n", file);
        else if (control == '1')
            std::fputc('\f', file);
        if (!line.empty())
            line.remove_prefix(1);
        open->carriageStarted = true;
        std::fwrite(line.data(), 1, line.size(), file);
        return checkWrite(*open, std::ferror(file) == 0);
    }
    put(file, line.data(), line.size());
    put(file, "\r\n", 2);
    return ferror_unlocked(file) == 0 || checkWrite(*open, false);
}

std::size_t readBytes(int channel, void* buffer, std::size_t count) {
    Channel* open = findChannel(channel);
    if (!open)
        return 0;
    switchTo(*open, LastOperation::Read);
    return std::fread(buffer, 1, count, open->file);
}

bool writeBytes(int channel, const void* buffer, std::size_t count) {
    Channel* open = findChannel(channel);
    if (!open || !prepareWrite(*open))
        return false;
    switchTo(*open, LastOperation::Write);
    open->written = true;
    return checkWrite(*open, std::fwrite(buffer, 1, count, open->file) == count);
}

bool seekChannel(int channel, long offset) {
    Channel* open = findChannel(channel);
    if (!open)
        return false;
    open->last = LastOperation::None;
    return std::fseek(open->file, offset, SEEK_SET) == 0;
}

bool isChannelOpen(int channel) {
    return findChannel(channel) != nullptr;
}

void allowNoRecords(int channel) {
    if (Channel* open = findChannel(channel))
        open->recordsOptional = true;
}

std::uint64_t channelFileSize(int channel) {
    const Channel* open = findChannel(channel);
    struct stat st {};
    if (!open || !open->file || ::fstat(::fileno(open->file), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

namespace {

// How a channel ends: its file put in place, left as it was before the run (a stop by
// the host: a file the run made keeps what was written), or, after a failed run, left as
// it was with a file the run made removed again.
enum class Ending { Keep, Abandon, Discard };

// Writes out what the channel holds and ends its file after its last line; false (and
// the channel failed, the run failed) when that cannot be done.
bool finishWriting(Channel& open) {
    if (!open.written || open.failed)
        return !open.failed;
    if (open.carriageControl && open.carriageStarted) {
        std::fputs("\r\n", open.file);
        open.carriageStarted = false;
    }
    if (cutAtPosition(open) && std::ferror(open.file) == 0)
        return true;
    writeFailed(open, failureReason(errno, false));
    return false;
}

// Closes a channel taken out of the table. A temporary file takes the place of its file
// only when everything was written and the channel is kept; otherwise it is removed and
// the file stays as it was.
void closeOpened(Channel& open, Ending ending) {
    if (open.failed && ending == Ending::Keep)
        ending = Ending::Discard;
    std::string reason; // told once the files are as they should be
    if (std::fclose(open.file) != 0 && ending == Ending::Keep && open.written) {
        reason = failureReason(errno, false);
        ending = Ending::Discard;
    }
    if (!open.temporary.empty()) {
        if (ending == Ending::Keep) {
            const int error = detail::placeReplacement(open.temporary, open.path);
            if (error == 0)
                return;
            reason = failureReason(error, true);
        }
        unlink(open.temporary.c_str());
    } else if (open.created && ending == Ending::Discard) {
        unlink(open.path.c_str());
    } else if (open.created && ending == Ending::Keep && !open.projectFile) {
        detail::noteCreated(open.path);
    } else if (open.appendStart >= 0) {
        if (ending == Ending::Keep)
            detail::noteAppended(open.path, open.appendStart);
        else if (truncate(open.path.c_str(), open.appendStart) != 0)
            return; // nothing more can be done: the appended lines stay
    }
    if (!reason.empty())
        writeFailed(open, reason);
}

// Takes the channel out of the table and closes it.
void takeAndClose(std::map<int, Channel>::iterator it, Ending ending) {
    Channel open = it->second;
    eraseChannel(it);
    closeOpened(open, ending);
}

void closeAll(Ending ending) {
    // Every file is written out before any is put in place: when one of them fails, the
    // run fails and none of its files replaces an earlier one.
    if (ending == Ending::Keep) {
        for (auto& [number, open] : channels())
            if (!finishWriting(open))
                ending = Ending::Discard;
        if (runState().discardOutputs)
            ending = Ending::Discard;
    }
    while (!channels().empty())
        takeAndClose(channels().begin(), ending);
}

} // namespace

void flushWrittenChannels() {
    for (auto& [number, open] : channels())
        if (open.written && !open.failed && std::fflush(open.file) != 0)
            writeFailed(open, failureReason(errno, false));
}

void closeChannel(int channel) {
    auto& table = channels();
    const auto it = table.find(channel);
    if (it == table.end())
        return;
    // A failed run puts no file in place, also when the export closes it itself.
    if (runState().discardOutputs) {
        takeAndClose(it, Ending::Discard);
        return;
    }
    Channel& open = it->second;
    const bool good = finishWriting(open);
    const auto again = table.find(channel); // a failure may have stopped nothing outside a run
    if (again != table.end())
        takeAndClose(again, good ? Ending::Keep : Ending::Discard);
}

bool closeChannelDeleting(int channel) {
    const Channel* open = findChannel(channel);
    if (!open)
        return false;
    const std::string path = open->path;
    closeChannel(channel);
    return std::remove(path.c_str()) == 0;
}

void endFile(int channel) {
    Channel* open = findChannel(channel);
    if (!open || !prepareWrite(*open))
        return;
    if (!cutAtPosition(*open) && open->written)
        writeFailed(*open, failureReason(errno, false));
}

void rewindChannel(int channel) {
    Channel* open = findChannel(channel);
    if (!open)
        return;
    if (open->written && !open->failed && !cutAtPosition(*open))
        writeFailed(*open, failureReason(errno, false));
    std::rewind(open->file);
    open->last = LastOperation::None;
    open->carriageStarted = false;
    open->linesRead = 0;
}

void closeAllChannels() {
    closeAll(Ending::Keep);
}

void abandonAllChannels() {
    closeAll(Ending::Abandon);
}

void discardAllChannels() {
    closeAll(Ending::Discard);
}

std::string channelName(int channel) {
    const Channel* open = findChannel(channel);
    return open ? open->name : std::string();
}

void failCutOff(int channel, long lineNumber) {
    failRun(cutOffText(channelName(channel), lineNumber));
}

bool requireContent(int channel, std::string_view name) {
    using namespace platform::literals;
    const Channel* open = findChannel(channel);
    if (!open)
        return true;
    struct stat info {};
    if (fstat(fileno(open->file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0)
        return true;
    std::string shown(trimRight(name));
    if (const auto first = shown.find_first_not_of(' '); first != std::string::npos)
        shown.erase(0, first);
    failRun(" Filen " + shown + std::string(" er tom - intet er ændret"_cp));
    return false;
}

} // namespace zov::complib
