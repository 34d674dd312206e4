#pragma once
// What the transfer protocols see of a serial port: a stream of bytes with a bounded
// output buffer, and a clock. The program gives them the real port and the window's event
// loop; tests give them an in-memory instrument and a clock that only moves when asked.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zov::terminal {

// Milliseconds and the serial pack's timer ticks (18.2 to the second).
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds.
    virtual std::int64_t nowMs() const = 0;
    // Lets the window handle what is pending (paint, buttons). `userInput` false: paints
    // and timers only, for the waits in which the window takes no commands.
    virtual void processMessages(bool userInput) = 0;

    // What the waits call at every turn: processMessages once a frame's time has passed
    // since the window last ran. A wait turns every few milliseconds (at 115200 baud a line
    // is 5 ms on the cable), and the window's painting in every turn would stand between
    // the instrument's answer and the next line.
    void letWindowRun(bool userInput) {
        const std::int64_t now = nowMs();
        if (m_windowRanAt >= 0 && now - m_windowRanAt < windowFrameMs)
            return;
        m_windowRanAt = now;
        processMessages(userInput);
    }

    static constexpr std::int64_t windowFrameMs = 50;

private:
    std::int64_t m_windowRanAt = -1;
};

inline constexpr double ticksPerSecond = 18.2;

// A tick count as milliseconds (10 ticks about 549 ms, 364 about 20 s).
constexpr std::int64_t ticksToMs(int ticks) {
    return static_cast<std::int64_t>(ticks * 1000.0 / ticksPerSecond + 0.5);
}

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // False once the port has gone (device removed, the other end closed).
    virtual bool isOpen() const = 0;
    // Free bytes of the output buffer.
    virtual std::size_t outputSpace() const = 0;
    // Queues bytes for sending; false when the port has gone.
    virtual bool send(std::string_view bytes) = 0;
    // Whether a received byte is waiting; reads it (-1 when none).
    virtual bool charReady() = 0;
    virtual int readChar() = 0;
    virtual void flushInput() = 0;
    // Moves what the port has received into the input buffer and what is queued out,
    // without blocking.
    virtual void processPortEvents() = 0;
    // Blocks until a byte arrives, output leaves, or `maxMs` has passed.
    virtual void waitForEvents(int maxMs) = 0;
    // Bytes queued but not yet handed to the device.
    virtual std::size_t pendingOutput() const = 0;
    // The RTS line (the protocol lowers it while it writes to disk).
    virtual void setRequestToSend(bool on) { (void)on; }
};

// A deadline in ticks on a clock (the pack's tick timer).
class TickTimer {
public:
    explicit TickTimer(const Clock& clock) : m_clock(clock) {}
    void start(int ticks) { m_deadline = m_clock.nowMs() + ticksToMs(ticks); }
    bool expired() const { return m_clock.nowMs() >= m_deadline; }
    std::int64_t remainingMs() const {
        const std::int64_t left = m_deadline - m_clock.nowMs();
        return left > 0 ? left : 0;
    }

private:
    const Clock& m_clock;
    std::int64_t m_deadline = 0;
};

} // namespace zov::terminal
