#pragma once
// The line handshake ("GSI protokol") of the send-command dialog, in both directions.
//
// Upload, as the instrument sees it: nothing until it has sent a blank (at most 10 ticks),
// then per line of the file the line with one blank added, CR LF, then "w" CR LF, after
// which the host waits at most 100 ticks for "?". Download: each line the instrument ends
// with CR is answered by "?" CR LF once the instrument's blank has come (at most 10
// ticks); LF is ignored; 10 ticks without a byte end the transfer.
//
// Where the handshake as first written lost data, these routines keep it and say so: a
// line is never skipped for want of output room (the upload waits for room), the download
// keeps a final line without CR and lines longer than the 255-character buffer whole, the
// silence timer restarts at every byte (a long line at 1200 baud outlasts 10 ticks), the
// wait for the blank keeps a data byte that comes instead, and the results count the lines
// the instrument did not acknowledge and tell when the port went away.

#include "terminal/core/byte_stream.h"
#include "terminal/core/waits.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::terminal {

// The line buffer of the handshake in both directions.
inline constexpr std::size_t lineBufferSize = 255;

inline constexpr int firstBlankTicks = 10;
inline constexpr int acknowledgeTicks = 100;
inline constexpr int downloadSilenceTicks = 10;
// How long the upload waits for room in the output buffer before it gives up.
inline constexpr int outputRoomTicks = 364;

// What the terminal window shows of a transfer (bytes, Windows-1252).
using TerminalEcho = std::function<void(std::string_view)>;

struct LineUploadResult {
    std::size_t linesSent = 0;
    std::size_t unacknowledged = 0; // lines after which no "?" came within 100 ticks
    bool portLost = false;
    bool outputStuck = false; // the output buffer did not drain (flow control held it)
    bool cancelled = false;   // the user stopped it; no line was sent after that
};

// Sends `lines` (Windows-1252, without line ends, each at most lineBufferSize - 1 long:
// the caller refuses longer ones before it starts). With `cancelled` the waits take the
// window's commands, so "Afbryd" stops the upload also while it waits for a silent
// instrument's "?".
LineUploadResult uploadLines(ByteStream& stream, Clock& clock,
                             const std::vector<std::string>& lines, const TerminalEcho& echo,
                             const CancelRequest& cancelled = {});

// Where the download goes: parts of a line, then its end.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual bool append(std::string_view bytes) = 0;
    virtual bool endLine() = 0;
};

struct LineDownloadResult {
    std::size_t lines = 0;
    std::size_t longLines = 0;    // longer than the 255-character buffer, kept whole
    bool lastLineUnended = false; // the instrument stopped inside a line; it was kept
    bool portLost = false;
    bool writeFailed = false;
};

LineDownloadResult downloadLines(ByteStream& stream, Clock& clock, LineSink& sink,
                                 const TerminalEcho& echo);

// The lines of a raw-data file as the upload reads them: CR LF, LF and CR end a line; a
// final line end starts no empty line.
std::vector<std::string> splitUploadLines(std::string_view bytes);

// The 1-based numbers of lines too long for the handshake's buffer (with the blank added).
std::vector<std::size_t> linesTooLong(const std::vector<std::string>& lines);

} // namespace zov::terminal
