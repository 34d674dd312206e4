#include "terminal/core/ascii_protocol.h"

#include "terminal/core/waits.h"

#include <algorithm>

namespace zov::terminal {

AsciiOptions& asciiOptions() {
    static AsciiOptions options;
    return options;
}

bool handlingFromItem(int item, LineEndHandling& handling) {
    if (item < 0 || item > 2)
        return false;
    handling = static_cast<LineEndHandling>(item);
    return true;
}

namespace {

// A CR or LF as its handling wants it; any other byte unchanged.
std::string translateLineEnd(char c, LineEndHandling cr, LineEndHandling lf) {
    if (c != '\r' && c != '\n')
        return std::string(1, c);
    switch (c == '\r' ? cr : lf) {
    case LineEndHandling::Unchanged:
        return std::string(1, c);
    case LineEndHandling::Add:
        return "\r\n";
    case LineEndHandling::Remove:
        return {};
    }
    return std::string(1, c);
}

} // namespace

std::string translateUpload(char c, const AsciiOptions& options) {
    return translateLineEnd(c, options.uploadCR, options.uploadLF);
}

std::string translateDownload(char c, const AsciiOptions& options) {
    return translateLineEnd(c, options.downloadCR, options.downloadLF);
}

AsciiResult asciiTransmit(ByteStream& stream, Clock& clock, std::string_view file,
                          const AsciiOptions& options, const CancelCheck& cancelled,
                          const Progress& progress) {
    AsciiResult result;
    const auto mode = WhileWaiting::ProcessMessages;
    for (const char c : file) {
        if (options.stopAtCtrlZ && c == ctrlZ) {
            result.end = AsciiEnd::CtrlZ;
            break;
        }
        for (const char out : translateUpload(c, options)) {
            if (cancelled && cancelled()) {
                result.end = AsciiEnd::Cancelled;
                return result;
            }
            if (!waitForOutputSpace(stream, clock, 1, options.timeoutTicks, mode) ||
                !stream.send(std::string_view(&out, 1))) {
                result.end = stream.isOpen() ? AsciiEnd::OutputStuck : AsciiEnd::PortLost;
                return result;
            }
            pause(stream, clock, options.delayCharMs, mode);
        }
        ++result.bytes;
        if (static_cast<unsigned char>(c) == options.eolChar)
            pause(stream, clock, options.delayLineMs, mode);
        if (progress)
            progress(result.bytes);
    }
    if (!waitForDrained(stream, clock, options.timeoutTicks, mode))
        result.end = stream.isOpen() ? AsciiEnd::OutputStuck : AsciiEnd::PortLost;
    return result;
}

AsciiResult asciiReceive(ByteStream& stream, Clock& clock, const ByteSink& sink,
                         const AsciiOptions& options, bool lowerRtsOnWrite,
                         const CancelCheck& cancelled, const Progress& progress) {
    AsciiResult result;
    std::string pending;
    auto flush = [&]() {
        if (pending.empty())
            return true;
        if (lowerRtsOnWrite)
            stream.setRequestToSend(false);
        const bool ok = sink(pending);
        if (lowerRtsOnWrite)
            stream.setRequestToSend(true);
        result.bytes += pending.size();
        pending.clear();
        if (progress)
            progress(result.bytes);
        return ok;
    };
    TickTimer timer(clock);
    timer.start(options.timeoutTicks);
    for (;;) {
        stream.processPortEvents();
        while (stream.charReady()) {
            const int c = stream.readChar();
            if (c < 0)
                break;
            timer.start(options.timeoutTicks);
            if (options.stopAtCtrlZ && c == ctrlZ) {
                result.end = AsciiEnd::CtrlZ;
                if (!flush())
                    result.end = AsciiEnd::WriteFailed;
                return result;
            }
            pending += translateDownload(static_cast<char>(c), options);
            if (pending.size() >= 4096 && !flush()) {
                result.end = AsciiEnd::WriteFailed;
                return result;
            }
        }
        if (!flush()) {
            result.end = AsciiEnd::WriteFailed;
            return result;
        }
        if (!stream.isOpen()) {
            result.end = AsciiEnd::PortLost;
            return result;
        }
        if (cancelled && cancelled()) {
            result.end = AsciiEnd::Cancelled;
            return result;
        }
        if (timer.expired())
            return result;
        clock.letWindowRun(true);
        stream.waitForEvents(static_cast<int>(std::min<std::int64_t>(timer.remainingMs(), 10)));
    }
}

} // namespace zov::terminal
