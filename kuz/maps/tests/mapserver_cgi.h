#pragma once
// MapServer as a web server for the tests: an HTTP server on the loopback interface that
// answers each GET by one run of `mapserv` as a CGI program over a map file. Nothing
// leaves the machine. Header-only, beside loopback_server.h.

#include "tests/support/program_run.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zov::kuz {

// The server's own configuration: map files from any folder (the tests' temporary ones).
inline void writeMapServerConfig(const std::filesystem::path& file) {
    test_support::writeFile(file, "CONFIG\n  ENV\n    MS_MAP_PATTERN \".\"\n  END\nEND\n");
}

// Answers HTTP GET requests on the loopback interface, each by one run of `mapserv`
// with the request's query as its CGI query; the CGI header's content type and status
// become the HTTP answer's.
class MapServerCgi {
public:
    MapServerCgi(std::filesystem::path mapFile, std::filesystem::path configFile)
        : m_map(std::move(mapFile)), m_config(std::move(configFile)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        ::listen(m_socket, 4);
        m_thread = std::thread([this] { serve(); });
    }
    ~MapServerCgi() {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    std::string url(const std::string& query = {}) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/cgi-bin/mapserv" + query;
    }
    std::vector<std::string> queries() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }

private:
    void serve() {
        for (;;) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // "GET /cgi-bin/mapserv?<query> HTTP/1.1"
        const std::size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        const std::size_t mark = target.find('?');
        const std::string query = mark == std::string::npos ? "" : target.substr(mark + 1);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queries.push_back(query);
        }
        // The CGI environment by `env`, so the test's own environment stays untouched.
        const test_support::ProgramRun run =
            test_support::runProgram({"env", "REQUEST_METHOD=GET", "QUERY_STRING=" + query,
                                      "MAPSERVER_CONFIG_FILE=" + m_config.string(),
                                      "MS_MAPFILE=" + m_map.string(), "mapserv"},
                                     {"", std::filesystem::path("/dev/null"), {}});
        std::string head, body;
        const std::size_t end = run.out.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = run.out.substr(0, end);
            body = run.out.substr(end + 4);
        }
        std::string status = "200 OK", type = "text/plain";
        std::size_t at = 0;
        while (at < head.size()) {
            std::size_t eol = head.find("\r\n", at);
            if (eol == std::string::npos)
                eol = head.size();
            const std::string line = head.substr(at, eol - at);
            if (line.rfind("Content-Type: ", 0) == 0)
                type = line.substr(14);
            if (line.rfind("Status: ", 0) == 0)
                status = line.substr(8);
            at = eol + 2;
        }
        if (run.exitCode != 0 || end == std::string::npos)
            status = "500 Internal Server Error";
        const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                                   "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::write(client, answer.data() + sent, answer.size() - sent);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::filesystem::path m_map, m_config;
    int m_socket = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_queries;
    std::thread m_thread;
};

} // namespace zov::kuz
