#pragma once
// A one-request HTTP server on the loopback interface for the download tests: it answers
// with a fixed answer, or stalls (reads the request and never answers) until it is
// destroyed. Nothing leaves the machine.

#include "tests/support/loopback_socket.h"

#include <atomic>
#include <chrono>
#include <mutex>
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

// An HTTP answer of a status ("200 OK"), a content type and a body.
inline std::string httpAnswer(const std::string& status, const std::string& type,
                              const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

// Answers every request with the answer set last, one client after another.
class RepeatingServer {
public:
    explicit RepeatingServer(std::string answer) : m_answer(std::move(answer)) {}
    std::string url(const std::string& path) const { return m_loop.url(path); }
    void setAnswer(std::string answer) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = std::move(answer);
    }
    int requests() const { return m_requests; }

private:
    void answer(int client) {
        if (!test_support::hasRequestEnd(test_support::readRequestHead(client)))
            return;
        ++m_requests;
        std::string answer;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_answer;
        }
        test_support::writeAll(client, answer);
    }

    std::mutex m_mutex;
    std::string m_answer;
    std::atomic<int> m_requests{0};
    // Last: its threads serve while the members above live.
    test_support::LoopbackSocketLoop m_loop{4, [this](int client) { answer(client); }};
};

} // namespace zov::kuz
