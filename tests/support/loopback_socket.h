#pragma once
// The socket loop of the tests' servers on the loopback interface: a listening socket on a
// free port and one thread that takes its clients one after another and hands each to the
// server's answer. Nothing leaves the machine. Header-only, no Qt.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace zov::test_support {

class LoopbackSocketLoop {
public:
    // Listens on 127.0.0.1 and serves every client through `answer` (the client's socket is
    // closed after it), until the loop is shut down; with `once`, only the first client.
    LoopbackSocketLoop(int backlog, std::function<void(int client)> answer, bool once = false)
        : m_answer(std::move(answer)), m_once(once) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        ::listen(m_socket, backlog);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackSocketLoop() {
        shutdown();
        join();
        ::close(m_socket);
    }
    LoopbackSocketLoop(const LoopbackSocketLoop&) = delete;
    LoopbackSocketLoop& operator=(const LoopbackSocketLoop&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }
    // Wakes a waiting accept: no client is taken after it.
    void shutdown() { ::shutdown(m_socket, SHUT_RDWR); }
    // Waits for the loop's thread (after the one client of `once`, or after shutdown).
    void join() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void serve() {
        for (;;) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            m_answer(client);
            ::close(client);
            if (m_once)
                return;
        }
    }

    std::function<void(int)> m_answer;
    bool m_once;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// An HTTP request's head as the client sent it: read up to the empty line, or what came
// before the client closed (then without the empty line).
inline std::string readRequestHead(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

inline bool hasRequestEnd(const std::string& request) {
    return request.find("\r\n\r\n") != std::string::npos;
}

// Writes all of `data`; false when the client went away first.
inline bool writeAll(int client, std::string_view data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t put = ::write(client, data.data() + sent, data.size() - sent);
        if (put <= 0)
            return false;
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace zov::test_support
