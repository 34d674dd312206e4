#include "terminal/core/waits.h"

#include <algorithm>

namespace zov::terminal {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void idle(ByteStream& stream, Clock& clock, std::int64_t leftMs, WhileWaiting mode) {
    clock.letWindowRun(mode == WhileWaiting::ProcessMessages);
    stream.waitForEvents(static_cast<int>(std::clamp<std::int64_t>(leftMs, 0, 10)));
}

} // namespace

bool waitForText(ByteStream& stream, Clock& clock, std::string_view text, int ticks,
                 WhileWaiting mode, const CancelRequest& cancelled) {
    TickTimer timer(clock);
    timer.start(ticks);
    std::string recent;
    for (;;) {
        stream.processPortEvents();
        while (stream.charReady()) {
            const int c = stream.readChar();
            if (c < 0)
                break;
            recent.push_back(lowerAscii(static_cast<char>(c)));
            if (recent.size() > text.size())
                recent.erase(0, recent.size() - text.size());
            if (recent.size() == text.size() &&
                std::equal(recent.begin(), recent.end(), text.begin(),
                           [](char a, char b) { return a == lowerAscii(b); }))
                return true;
        }
        if (!stream.isOpen() || timer.expired() || (cancelled && cancelled()))
            return false;
        idle(stream, clock, timer.remainingMs(), mode);
    }
}

bool waitForBlankKeepingData(ByteStream& stream, Clock& clock, int ticks, std::string& kept) {
    TickTimer timer(clock);
    timer.start(ticks);
    for (;;) {
        stream.processPortEvents();
        while (stream.charReady()) {
            const int c = stream.readChar();
            if (c == ' ')
                return true;
            if (c >= 0 && c != '\n') {
                kept.push_back(static_cast<char>(c));
                return false;
            }
        }
        if (!stream.isOpen() || timer.expired())
            return false;
        idle(stream, clock, timer.remainingMs(), WhileWaiting::ProcessMessages);
    }
}

bool waitForOutputSpace(ByteStream& stream, Clock& clock, std::size_t bytes, int ticks,
                        WhileWaiting mode) {
    TickTimer timer(clock);
    timer.start(ticks);
    for (;;) {
        stream.processPortEvents();
        if (!stream.isOpen())
            return false;
        if (stream.outputSpace() >= bytes)
            return true;
        if (timer.expired())
            return false;
        idle(stream, clock, timer.remainingMs(), mode);
    }
}

bool waitForDrained(ByteStream& stream, Clock& clock, int ticks, WhileWaiting mode) {
    TickTimer timer(clock);
    timer.start(ticks);
    for (;;) {
        stream.processPortEvents();
        if (!stream.isOpen())
            return false;
        if (stream.pendingOutput() == 0)
            return true;
        if (timer.expired())
            return false;
        idle(stream, clock, timer.remainingMs(), mode);
    }
}

void pause(ByteStream& stream, Clock& clock, int ms, WhileWaiting mode) {
    if (ms <= 0)
        return;
    const std::int64_t end = clock.nowMs() + ms;
    for (;;) {
        stream.processPortEvents();
        const std::int64_t left = end - clock.nowMs();
        if (left <= 0 || !stream.isOpen())
            return;
        clock.letWindowRun(mode == WhileWaiting::ProcessMessages);
        stream.waitForEvents(static_cast<int>(std::min<std::int64_t>(left, 10)));
    }
}

} // namespace zov::terminal
