#pragma once
// A one-request HTTP server on the loopback interface for the download tests: it answers
// with a fixed answer, or stalls (reads the request and never answers) until it is
// destroyed. Nothing leaves the machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zov::kuz {

// Answers one request with a fixed answer (or not at all), and keeps what it was sent.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string answer, bool silent = false)
        : m_answer(std::move(answer)), m_silent(silent) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        ::listen(m_socket, 1);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // True once the whole request has been read: the client is then waiting for the answer.
    bool asked() const { return m_asked; }
    // What the client sent, once the answer has gone out. A client that never comes within
    // a minute gives an empty text: the test fails instead of hanging.
    std::string received() {
        for (int i = 0; i < 6000 && !m_answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!m_answered)
            ::shutdown(m_socket, SHUT_RDWR); // wakes the accept
        m_thread.join();
        m_thread = std::thread([] {});
        return m_request;
    }

private:
    void serve() {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        char buffer[4096];
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_request.append(buffer, static_cast<std::size_t>(got));
        }
        m_asked = m_request.find("\r\n\r\n") != std::string::npos;
        if (m_silent) {
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            ::write(client, m_answer.data(), m_answer.size());
        }
        ::close(client);
        m_answered = true;
    }

    std::string m_answer;
    bool m_silent;
    int m_socket = -1;
    int m_port = 0;
    std::string m_request;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

} // namespace zov::kuz
