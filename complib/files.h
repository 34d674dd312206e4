#pragma once
// Files by channel and kind. Every file of a run is opened through `_opfile_` on a
// channel number the caller chooses; readers and writers then name the channel.
//
// Names come as Windows-1252 text and may use "\" or "/". An existing file or folder is
// found case-insensitively within its folder (a project made on Windows holds
// "KELU.PAR", a catalogue may name "kelu.par"); a new file is created with the name as
// given, except kelu.adm and kelu.par, which are created in lower case. Names are never
// cut. Text lines are written with CRLF; reading accepts CRLF, LF and CR.
//
// A file opened to be written from its start ends after its last written line when its
// channel is closed, whatever the exit path, so no tail of an older, longer file stays.
// An existing file is never written in place: from the first write on, its channel
// writes a temporary file in the same folder, which replaces the file when the channel
// is closed after everything was written. Where no temporary file can be made (a
// read-only folder) or the file itself is write-protected, nothing is written: the run
// fails with the file and the reason named. A write that fails (a full disk) fails the
// run the same way, names the file, and the file stays as it was; a file the run made
// is removed again. A run that the host stopped closes its channels with
// `abandonAllChannels`, a run that failed with `discardAllChannels`, and the files they
// would have replaced stay as they were. A file opened to append only ever gets lines
// added at its end.
//
// A text channel's lines are checked as they are read: a line with a NUL byte means the
// file is no text (the project files kelu.adm and kelu.par aside), and a catalogue (kinds 7-9)
// whose last line the end of the file cut inside a number (no line end after a digit or
// the decimal point) is cut off; either fails the run with the file and line named.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::complib {

// File kinds (the standard folder and the overview label).
enum FileKind : int {
    kKindNone = 0,
    kKindParameters = 1,
    kKindCodeTable = 2,
    kKindBackup = 3,
    kKindListing = 4,
    kKindPlot = 5,
    kKindRawData = 6,
    kKindObservations = 7,
    kKindPoints = 8,
    kKindFixedPoints = 9,
    kKindDesignFile = 10,
    kKindDsfl = 13,
};

// Status returned in the kind argument of `_opfile_`.
enum OpenStatus : int {
    kOpened = 0,      // opened, or the name "-" (nothing opened)
    kExistsKept = 1,  // exists and was not overwritten (mode 0)
    kAlreadyOpen = 2, // open on another channel of this library
    kMissing = 3,     // does not exist (modes 1-999)
    kCannotOpen = 4,  // cannot be examined or opened
};

// Open modes.
inline constexpr int kModeOpenOrCreate = -1; // any negative value
inline constexpr int kModeNew = 0;
inline constexpr int kModeExisting = 1;
inline constexpr int kModeReadShared = 10;
inline constexpr int kModeBinary = 1000;
inline constexpr int kModeCarriageControl = 1010;
inline constexpr int kModeAppend = 2000;

// Opens `name` on `channel`. `kindStatus` holds the file kind on entry and the status
// on return. Suffix "/OW" allows overwriting, "/APPEND" appends (both only at the end
// of the name). Returns 0.
int _opfile_(int channel, std::string_view name, int mode, int& kindStatus);
// The name completed with the standard folder of its extension or kind.
std::string _getnavn_(std::string_view name, int kind);
// Where the file `name` of `kind` is read or written: the completed name, inside the
// project folder when the user gave no folder and the completed name is still relative
// (blank or relative standard folders), whatever the host's current folder is; resolved
// as resolvePath does. Empty for a blank name.
std::string projectFilePath(std::string_view name, int kind, bool creating = false);

// Why the last `_opfile_` that left its file unopened did so, in a surveyor's words: "den
// findes ikke", "det er en mappe", "mappen er skrivebeskyttet", "den findes allerede" ...
std::string openFailureCause();
// "Filen <name> kan ikke åbnes (<cause>) !", the name as the user gave it and the cause of
// the last failed `_opfile_`.
std::string cannotOpenText(std::string_view name);
// The same for a file a run reads whole rather than through a channel (a design file, a
// drawing): the cause found from the file at `path` as it is now.
std::string cannotReadText(std::string_view name, const std::string& path);
// The causes in a surveyor's words: of a failed write (`folder`: making the file in its
// folder) and of a failed open (`exists`: the file is there).
std::string failureReason(int error, bool folder);
std::string openFailureReason(int error, bool exists);
// " - nævnt i linie <n> af <file>" when `name` was read as a line of a control file or name
// list of the run; empty otherwise.
std::string namingNote(std::string_view name);

// Writes `bytes` as the whole file `path` (resolved, as `projectFilePath` gives it) beside
// it first, then puts it in place as a channel's file is: inside a run the earlier content
// is kept until the run ends, so a run that fails later leaves the file as it was. Empty,
// or the cause of the failure in a surveyor's words (the file then is as it was).
std::string saveWholeFile(const std::string& path, std::string_view bytes);

// Label of a kind in the catalogue overview ("Punktkatalog"); empty for unlisted kinds.
std::string_view fileKindLabel(int kind);

// Line statuses of `readLine`.
enum LineStatus : int { kLineRead = 0, kLineError = 1, kLineEnd = 2 };

// Reads the next line (without its end) from a text channel. A channel that is not
// open gives kLineError.
int readLine(int channel, std::string& line);
// The lines of a text channel from where it stands to its end, read a block at a time
// and handed out as views into the block: no copy and no allocation per line, for the
// passes that read a whole catalogue and keep little of each line. Lines end as
// `readLine` ends them (LF, CR LF or CR) and `next` gives its statuses. A view holds
// until the next call; the channel stands behind the last block read, so a pass that
// stops early rewinds before reading the channel again.
class LineBlockReader {
public:
    // A block larger than the channel's buffer is read past it, without a copy.
    explicit LineBlockReader(int channel, std::size_t blockSize = std::size_t{1} << 18);
    int next(std::string_view& line);

private:
    bool refill(); // false at the end of the file or on an error (m_error)
    // The checks of `readLine`; `nul` whether the line holds a NUL byte.
    int checked(std::string_view& line, bool unended, bool nul);

    int m_channel;
    std::vector<char> m_block;
    std::size_t m_begin = 0, m_end = 0;
    bool m_atEnd = false, m_error = false;
    bool m_dropLineFeed = false; // a CR ended the block: an LF behind it belongs to it
};
// Whether the line `readLine` read last on the channel ended with the file instead of
// a line end (the last line of a file that was cut off, or merely written without one).
bool lastLineUnended(int channel);
// Writes one line; false when the channel is not open or the write failed. On a
// carriage-control channel (mode 1010) the first character controls the spacing.
bool writeLine(int channel, std::string_view line);
// Bytes of a binary channel (mode 1000); reads return the count read.
std::size_t readBytes(int channel, void* buffer, std::size_t count);
bool writeBytes(int channel, const void* buffer, std::size_t count);
// Byte position of a channel (for binary files); false when it is not open or fails.
bool seekChannel(int channel, long offset);

bool isChannelOpen(int channel);
// The size in bytes of the regular file open on the channel; 0 for none or another kind.
std::uint64_t channelFileSize(int channel);
// Closes the channel; a file written from its start ends after its last written line.
// A failed close of a written file counts as a failed write. No-op when not open.
void closeChannel(int channel);
// Closes the channel and removes its file (a temporary file handed over by the host);
// false when the channel was not open or the file could not be removed.
bool closeChannelDeleting(int channel);
// Ends the file at the current position (the end-of-file mark of the exports).
void endFile(int channel);
// Back to the start of the file.
void rewindChannel(int channel);
// Closes every channel of this library (the export frame's last step).
void closeAllChannels();
// The same after a run that the host stopped: files that existed before are left as they
// were, whatever their channels wrote; a file the run made keeps what was written.
void abandonAllChannels();
// The same after a failed run: files that existed before are left as they were and a file
// the run made is removed, so the folder holds what it held before the run.
void discardAllChannels();
// Writes out what every channel holds; a write that fails there fails the run, named.
void flushWrittenChannels();

// The operating-system path (UTF-8) that a Windows-1252 name resolves to: separators
// unified, existing folders and files found case-insensitively. `creating` lowers the
// fixed parameter-file names (kelu.adm, kelu.par) of a file that does not exist yet.
std::string resolvePath(std::string_view name, bool creating = false);

// Whether `name` names a file: not blank and not beginning with "-".
bool asksForFile(std::string_view name);
// Whether a file the run was asked to write is open on `channel` after `_opfile_`
// answered `status`. A name that asks for no file ("-" first, or blank) counts as open.
// Otherwise the run fails with `cannotOpenText` (inside an export it stops there), so no
// run reports records it could not write.
bool outputReady(int channel, std::string_view name, int status);

// For a file a run reads its data from: when the file open on `channel` is empty, the
// run fails with " Filen <name> er tom - intet er ændret" (nothing was there to compute,
// so no earlier output is replaced by an empty one). True when the file holds something.
bool requireContent(int channel, std::string_view name);
// Opens `name`, which must exist, on `channel` as `kind` for a run to read its data from:
// one that cannot be opened fails the run with `cannotOpenText`, an empty one as above.
// True when it is open and holds something (inside an export a failure stops the run).
bool openRequiredInput(int channel, std::string_view name, int kind);
// The same for a catalogue whose records the run may do without (provisional points): one
// that cannot be opened fails the run, an empty one or one of comments only gives none (one
// of lines of another format is refused all the same).
bool openOptionalRecords(int channel, std::string_view name, int kind);
// The catalogue open on `channel` may end without a record.
void allowNoRecords(int channel);
// The name of the file open on `channel` as the run completed it (empty when none).
std::string channelName(int channel);
// The last line of the file on `channel`, line `lineNumber`, was cut off by the end of
// the file inside a value: the run fails with the file and line named.
void failCutOff(int channel, long lineNumber);
// Whether `line`, read last from `channel`, is a last line that ends without its line
// end right after a digit or a decimal point (a number the end of the file may have cut).
bool endsInsideNumber(int channel, std::string_view line);
// Whether `line`, read last from `channel`, ends without its line end inside one of the
// right-aligned fixed-width `fields` (first and last column, from 1) before that field's
// last column: a value the end of the file cut. A line that ends where a field ends, or
// before a field begins, is whole.
bool endsInsideField(int channel, std::string_view line,
                     std::initializer_list<std::pair<int, int>> fields);

// Reaction to a failed catalogue or listing write: one error line per run.
void _skrerr_();

} // namespace zov::complib
