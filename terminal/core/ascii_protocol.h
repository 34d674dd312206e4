#pragma once
// The ASCII protocol of the protocol-mode transfers: a file sent byte by byte with a pause
// after each character and a longer one after each end-of-line character, CR and LF
// translated on the way out and on the way in, Ctrl-Z optionally the end of the file, and
// the receive ended by a silence of the end-of-file time-out.

#include "terminal/core/byte_stream.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zov::terminal {

// The handling items of the options dialog: 0 the character unchanged; 1 for CR an LF added
// after it, for LF a CR added before it; 2 the character removed.
enum class LineEndHandling { Unchanged = 0, Add = 1, Remove = 2 };

struct AsciiOptions {
    LineEndHandling uploadCR = LineEndHandling::Unchanged;
    LineEndHandling uploadLF = LineEndHandling::Unchanged;
    LineEndHandling downloadCR = LineEndHandling::Unchanged;
    LineEndHandling downloadLF = LineEndHandling::Unchanged;
    bool stopAtCtrlZ = false;
    int eolChar = 13;
    int delayCharMs = 10;
    int delayLineMs = 20;
    int timeoutTicks = 364;
};

// The protocol-wide options kept for the run (the start values above until the ASCII
// options dialog is opened).
AsciiOptions& asciiOptions();

// A handling item from its stored number; anything but 0, 1, 2 gives nothing.
bool handlingFromItem(int item, LineEndHandling& handling);

inline constexpr char ctrlZ = 0x1A;

enum class AsciiEnd {
    Completed,   // the whole file sent; the receive ended by the time-out
    CtrlZ,       // Ctrl-Z ended it
    Cancelled,   // "Afbryd"
    PortLost,    // the port went away; what came is kept
    OutputStuck, // the port took no more bytes within the time-out
    WriteFailed, // the file could not be written
};

struct AsciiResult {
    AsciiEnd end = AsciiEnd::Completed;
    std::size_t bytes = 0; // bytes of the file sent, or bytes written into the file
};

using CancelCheck = std::function<bool()>;
using Progress = std::function<void(std::size_t bytes)>;

// The bytes sent for one byte of the file under the upload handling.
std::string translateUpload(char c, const AsciiOptions& options);
// The bytes written for one received byte under the download handling.
std::string translateDownload(char c, const AsciiOptions& options);

AsciiResult asciiTransmit(ByteStream& stream, Clock& clock, std::string_view file,
                          const AsciiOptions& options, const CancelCheck& cancelled,
                          const Progress& progress);

// Where received bytes go; false when they could not be written.
using ByteSink = std::function<bool(std::string_view)>;

// `lowerRtsOnWrite`: RTS is lowered while the sink writes (unless "RTS ved disk-skrivning").
AsciiResult asciiReceive(ByteStream& stream, Clock& clock, const ByteSink& sink,
                         const AsciiOptions& options, bool lowerRtsOnWrite,
                         const CancelCheck& cancelled, const Progress& progress);

} // namespace zov::terminal
