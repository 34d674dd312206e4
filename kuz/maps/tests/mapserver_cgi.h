#pragma once
// MapServer as a web server for the tests: an HTTP server on the loopback interface that
// answers each GET by one run of `mapserv` as a CGI program over a map file. Nothing
// leaves the machine. Header-only, beside loopback_server.h.

#include "tests/support/loopback_socket.h"
#include "tests/support/program_run.h"

#include <filesystem>
#include <mutex>
#include <string>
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
        : m_map(std::move(mapFile)), m_config(std::move(configFile)) {}
    std::string url(const std::string& query = {}) const {
        return m_loop.url("/cgi-bin/mapserv" + query);
    }
    std::vector<std::string> queries() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }

private:
    void answer(int client) {
        const std::string request = test_support::readRequestHead(client);
        if (!test_support::hasRequestEnd(request))
            return;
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
        test_support::writeAll(client, answer);
    }

    std::filesystem::path m_map, m_config;
    std::mutex m_mutex;
    std::vector<std::string> m_queries;
    // Last: its thread serves while the members above live.
    test_support::LoopbackSocketLoop m_loop{4, [this](int client) { answer(client); }};
};

} // namespace zov::kuz
