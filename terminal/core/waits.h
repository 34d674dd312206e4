#pragma once
// The waits of the transfers: for a text from the instrument within a number of ticks,
// and for room in the output buffer.

#include "terminal/core/byte_stream.h"

#include <functional>
#include <string>
#include <string_view>

namespace zov::terminal {

// How a wait lets the window run meanwhile.
enum class WhileWaiting {
    ProcessMessages, // the window handles everything
    PaintOnly,       // the pack's waits that process no messages: the window repaints but
                     // takes no commands, so it never looks hung
};

// Whether the user has asked to stop ("Afbryd"); asked at every turn of a wait.
using CancelRequest = std::function<bool()>;

// Reads and drops received bytes until `text` has arrived (letters compared without
// case) or `ticks` have passed; false on time-out, when the port has gone or when
// `cancelled` says so.
bool waitForText(ByteStream& stream, Clock& clock, std::string_view text, int ticks,
                 WhileWaiting mode, const CancelRequest& cancelled = {});

// Waits up to `ticks` for a blank from the instrument. Any other byte except LF ends the
// wait too and is kept in `kept`: it is already data the caller must not lose. True only
// for the blank.
bool waitForBlankKeepingData(ByteStream& stream, Clock& clock, int ticks, std::string& kept);

// Waits up to `ticks` until the output buffer has `bytes` free; false on time-out or when
// the port has gone.
bool waitForOutputSpace(ByteStream& stream, Clock& clock, std::size_t bytes, int ticks,
                        WhileWaiting mode);

// Waits until everything queued has left, at most `ticks`.
bool waitForDrained(ByteStream& stream, Clock& clock, int ticks, WhileWaiting mode);

// Lets `ms` milliseconds pass (the protocol's pauses) while the port works.
void pause(ByteStream& stream, Clock& clock, int ms, WhileWaiting mode);

} // namespace zov::terminal
