#pragma once
// An in-memory instrument on the other end of the byte stream, and a clock that moves only
// when the protocol waits: the protocols' waits, time-outs and pauses run in microseconds
// and come out the same every time.

#include "terminal/core/byte_stream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zov::terminal::testing {

class FakeClock : public Clock {
public:
    std::int64_t nowMs() const override { return m_now; }
    void processMessages(bool userInput) override {
        ++messageRounds;
        if (!userInput)
            ++paintOnlyRounds;
    }
    void advance(std::int64_t ms) { m_now += ms; }

    int messageRounds = 0;
    int paintOnlyRounds = 0;

private:
    std::int64_t m_now = 0;
};

// The instrument: `onReceive` sees every byte the host sends (with the time) and may
// answer with `reply`; `scheduled` bytes arrive at given times.
class FakeInstrument : public ByteStream {
public:
    explicit FakeInstrument(FakeClock& clock) : m_clock(clock) {}

    bool isOpen() const override { return m_open; }
    std::size_t outputSpace() const override { return m_outputSpace; }
    bool send(std::string_view bytes) override {
        if (!m_open)
            return false;
        for (char c : bytes) {
            received.push_back(c);
            sendTimes.push_back(m_clock.nowMs());
            if (onReceive)
                onReceive(c);
        }
        return true;
    }
    bool charReady() override {
        arrive();
        return m_pos < m_input.size();
    }
    int readChar() override {
        if (!charReady())
            return -1;
        return static_cast<unsigned char>(m_input[m_pos++]);
    }
    void flushInput() override {
        arrive();
        m_pos = m_input.size();
    }
    void processPortEvents() override { arrive(); }
    void waitForEvents(int maxMs) override {
        m_clock.advance(maxMs > 0 ? maxMs : 1);
        arrive();
        if (closeAtMs >= 0 && m_clock.nowMs() >= closeAtMs && m_pos >= m_input.size())
            m_open = false;
    }
    std::size_t pendingOutput() const override { return 0; }
    void setRequestToSend(bool on) override { rtsChanges.push_back(on); }

    // Bytes that are there at once.
    void reply(std::string_view bytes) { m_input.append(bytes); }
    // Bytes that arrive `delayMs` from now.
    void replyAfter(std::int64_t delayMs, std::string bytes) {
        m_scheduled.push_back({m_clock.nowMs() + delayMs, std::move(bytes)});
    }
    void setOutputSpace(std::size_t space) { m_outputSpace = space; }
    void closePort() { m_open = false; }

    std::string received;
    std::vector<std::int64_t> sendTimes;
    std::vector<bool> rtsChanges;
    std::function<void(char)> onReceive;
    std::int64_t closeAtMs = -1; // the port goes away then, once all input is read

private:
    struct Scheduled {
        std::int64_t at;
        std::string bytes;
    };
    void arrive() {
        for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
            if (it->at <= m_clock.nowMs()) {
                m_input += it->bytes;
                it = m_scheduled.erase(it);
            } else {
                ++it;
            }
        }
    }

    FakeClock& m_clock;
    std::string m_input;
    std::size_t m_pos = 0;
    std::vector<Scheduled> m_scheduled;
    std::size_t m_outputSpace = 4096;
    bool m_open = true;
};

} // namespace zov::terminal::testing
