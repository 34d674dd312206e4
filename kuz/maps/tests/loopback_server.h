#pragma once
// A one-request HTTP server on the loopback interface for the download tests: it answers
// with a fixed answer, or stalls (reads the request and never answers) until it is
// destroyed. Nothing leaves the machine.

#include "tests/support/loopback_socket.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zov::kuz {

// Answers one request with a fixed answer (or not at all), and keeps what it was sent.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string answer, bool silent = false)
        : m_answer(std::move(answer)), m_silent(silent) {}
    ~LoopbackServer() { m_stop = true; }
    std::string url(const std::string& path) const { return m_loop.url(path); }
    // True once the whole request has been read: the client is then waiting for the answer.
    bool asked() const { return m_asked; }
    // What the client sent, once the answer has gone out. A client that never comes within
    // a minute gives an empty text: the test fails instead of hanging.
    std::string received() {
        for (int i = 0; i < 6000 && !m_answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!m_answered)
            m_loop.shutdown(); // wakes the accept
        m_loop.join();
        return m_request;
    }

private:
    void answer(int client) {
        m_request = test_support::readRequestHead(client);
        m_asked = test_support::hasRequestEnd(m_request);
        if (m_silent) {
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            test_support::writeAll(client, m_answer);
        }
        m_answered = true;
    }

    std::string m_answer;
    bool m_silent;
    std::string m_request;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_answered{false};
    // Last: its thread serves while the members above live.
    test_support::LoopbackSocketLoop m_loop{1, [this](int client) { answer(client); }, true};
};

} // namespace zov::kuz
