#include "terminal/core/line_transfer.h"

#include "terminal/core/waits.h"

#include <algorithm>

namespace zov::terminal {

LineUploadResult uploadLines(ByteStream& stream, Clock& clock,
                             const std::vector<std::string>& lines, const TerminalEcho& echo,
                             const CancelRequest& cancelled) {
    LineUploadResult result;
    const WhileWaiting acknowledgeMode =
        cancelled ? WhileWaiting::ProcessMessages : WhileWaiting::PaintOnly;
    auto stopped = [&] {
        result.cancelled = result.cancelled || (cancelled && cancelled());
        return result.cancelled;
    };
    waitForText(stream, clock, " ", firstBlankTicks, WhileWaiting::ProcessMessages, cancelled);
    for (const std::string& line : lines) {
        if (stopped())
            return result;
        stream.processPortEvents();
        if (!stream.isOpen()) {
            result.portLost = true;
            return result;
        }
        const std::string text = line + " ";
        const std::string bytes = text + "\r\nw\r\n";
        if (!waitForOutputSpace(stream, clock, bytes.size(), outputRoomTicks,
                                WhileWaiting::ProcessMessages)) {
            result.portLost = !stream.isOpen();
            result.outputStuck = stream.isOpen();
            return result;
        }
        if (!stream.send(bytes)) {
            result.portLost = true;
            return result;
        }
        ++result.linesSent;
        if (echo)
            echo("+" + text + "+\r\n");
        if (!waitForText(stream, clock, "?", acknowledgeTicks, acknowledgeMode, cancelled)) {
            if (!stream.isOpen()) {
                result.portLost = true;
                return result;
            }
            if (stopped())
                return result;
            ++result.unacknowledged;
        }
    }
    if (!waitForDrained(stream, clock, outputRoomTicks, WhileWaiting::ProcessMessages))
        result.portLost = !stream.isOpen();
    return result;
}

namespace {

// One download line on its way to the sink: bytes go on to the sink in pieces, so a line
// of any length costs bounded memory.
class LineAssembler {
public:
    LineAssembler(LineSink& sink, LineDownloadResult& result) : m_sink(sink), m_result(result) {}

    bool add(char c) {
        ++m_length;
        if (m_echo.size() < lineBufferSize)
            m_echo.push_back(c);
        m_pending.push_back(c);
        return m_pending.size() < flushSize || flush();
    }

    bool empty() const { return m_length == 0; }

    // Ends the line; the echo text for the terminal in `echoText`.
    bool end(std::string& echoText) {
        if (!flush() || !m_sink.endLine())
            return false;
        ++m_result.lines;
        if (m_length > lineBufferSize)
            ++m_result.longLines;
        echoText = m_length > lineBufferSize ? m_echo + "..." : m_echo;
        m_echo.clear();
        m_length = 0;
        return true;
    }

private:
    static constexpr std::size_t flushSize = 64 * 1024;

    bool flush() {
        if (m_pending.empty())
            return true;
        const bool ok = m_sink.append(m_pending);
        m_pending.clear();
        return ok;
    }

    LineSink& m_sink;
    LineDownloadResult& m_result;
    std::string m_pending;
    std::string m_echo;
    std::size_t m_length = 0;
};

} // namespace

LineDownloadResult downloadLines(ByteStream& stream, Clock& clock, LineSink& sink,
                                 const TerminalEcho& echo) {
    LineDownloadResult result;
    LineAssembler line(sink, result);
    TickTimer timer(clock);
    timer.start(downloadSilenceTicks);
    std::string kept; // bytes read while waiting for the blank
    auto next = [&]() -> int {
        if (!kept.empty()) {
            const int c = static_cast<unsigned char>(kept.front());
            kept.erase(0, 1);
            return c;
        }
        return stream.charReady() ? stream.readChar() : -1;
    };
    for (;;) {
        stream.processPortEvents();
        int c;
        while ((c = next()) >= 0) {
            timer.start(downloadSilenceTicks);
            if (c == '\n')
                continue;
            if (c != '\r') {
                if (!line.add(static_cast<char>(c))) {
                    result.writeFailed = true;
                    return result;
                }
                continue;
            }
            std::string echoText;
            if (!line.end(echoText)) {
                result.writeFailed = true;
                return result;
            }
            if (echo)
                echo(echoText + "\r\n");
            waitForBlankKeepingData(stream, clock, firstBlankTicks, kept);
            if (!stream.send("?\r\n"))
                break;
            timer.start(downloadSilenceTicks);
        }
        if (!stream.isOpen()) {
            result.portLost = true;
            break;
        }
        if (timer.expired())
            break;
        clock.letWindowRun(true);
        stream.waitForEvents(static_cast<int>(std::min<std::int64_t>(timer.remainingMs(), 10)));
    }
    if (!line.empty()) {
        std::string echoText;
        result.lastLineUnended = true;
        if (!line.end(echoText))
            result.writeFailed = true;
        else if (echo)
            echo(echoText + "\r\n");
    }
    return result;
}

std::vector<std::string> splitUploadLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        current.push_back(c);
        open = true;
    }
    if (open)
        lines.push_back(std::move(current));
    return lines;
}

std::vector<std::size_t> linesTooLong(const std::vector<std::string>& lines) {
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() + 1 > lineBufferSize)
            numbers.push_back(i + 1);
    return numbers;
}

} // namespace zov::terminal
