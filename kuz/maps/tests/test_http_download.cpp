// The transport against a server on the loopback interface: what is sent (encoding, basic
// authentication, content type), what is kept (the body, whole, in the file), and the
// failures that make ok false without a word (error status, silence, a refused scheme).

#include "kuz/maps/http_download.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zov::kuz {
namespace {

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
    std::string received() {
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
        if (m_silent) {
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            ::write(client, m_answer.data(), m_answer.size());
        }
        ::close(client);
    }

    std::string m_answer;
    bool m_silent;
    int m_socket = -1;
    int m_port = 0;
    std::string m_request;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zov-http-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(HttpDownload, EncodesAndSendsWhatTheSourceAsks) {
    EXPECT_EQ(encodeAddress("https://h/wms?Layers=skel punkter&t=\"<a>\"&n=\xE6\xF8\xE5&p=%41"),
              "https://h/wms?Layers=skel%20punkter&t=%22%3Ca%3E%22&n=%C3%A6%C3%B8%C3%A5&p=%41");
    EXPECT_EQ(maskPassword("https://h/wms?user=a&key=hemmeligt&x=1", "key=hemmeligt"),
              "https://h/wms?user=a&key=*********&x=1");

    Folder dir;
    const std::string image("\x89PNG\r\n\x1a\n\0\0binary", 16);
    LoopbackServer server(ok(image));
    HttpRequest r;
    r.address = server.url("/wms?Layers=skel punkter");
    r.basicAuthentication = true;
    r.login = "bruger";
    r.contentType = "image/png";
    std::string shown;
    r.showRequest = [&](const std::string& a) { shown = a; };
    const auto file = (dir.path / "kort.png").string();
    const HttpResult result = httpGetData(r, file);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(readFile(file), image);
    const std::string sent = server.received();
    EXPECT_EQ(sent.rfind("GET /wms?Layers=skel%20punkter HTTP/1.1\r\n", 0), 0u) << sent;
    // A login without a password: basic authentication with an empty password.
    EXPECT_NE(sent.find("Authorization: Basic YnJ1Z2VyOg==\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Content-Type: image/png\r\n"), std::string::npos);
    EXPECT_EQ(shown, server.url("/wms?Layers=skel%20punkter"));
}

TEST(HttpDownload, NoLoginNoAuthorizationAndTheBodyInMemory) {
    LoopbackServer server(ok("<WMS_Capabilities/>"));
    HttpRequest r;
    r.address = server.url("/wms?REQUEST=GetCapabilities");
    r.login = "bruger"; // a login that is not sent as basic authentication
    const HttpResult result = httpGetToMemory(r);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "<WMS_Capabilities/>");
    EXPECT_EQ(server.received().find("Authorization:"), std::string::npos);
}

TEST(HttpDownload, FailuresMakeOkFalseAndKeepAnEarlierFile) {
    Folder dir;
    const auto file = (dir.path / "kort.png").string();
    std::ofstream(file) << "tidligere";
    struct Case {
        const char* name;
        std::string answer;
        bool silent;
    } cases[] = {
        {"error status",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nnej", false},
        {"silence", "", true},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.answer, c.silent);
        HttpRequest r;
        r.address = server.url("/wms");
        r.readTimeoutMs = 1000;
        const HttpResult result = httpGetData(r, file);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_EQ(readFile(file), "tidligere") << c.name;
    }
    // Only the web's own schemes.
    HttpRequest local;
    local.address = "file:///etc/passwd";
    EXPECT_FALSE(httpGetToMemory(local).ok);
    // Nothing listening.
    HttpRequest nobody;
    nobody.address = "http://127.0.0.1:9/wms";
    nobody.connectTimeoutMs = 1000;
    EXPECT_FALSE(httpGetData(nobody, file).ok);
    EXPECT_EQ(readFile(file), "tidligere");
}

} // namespace
} // namespace zov::kuz
