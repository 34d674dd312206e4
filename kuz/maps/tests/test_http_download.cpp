// The transport against a server on the loopback interface: what is sent (encoding, basic
// authentication, content type), what is kept (the body, whole, in the file), and the
// failures that make ok false without a word (error status, silence, a refused scheme).

#include "kuz/maps/http_download.h"
#include "kuz/maps/tests/loopback_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace zov::kuz {
namespace http_download_test {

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

TEST(HttpDownload, APasswordThatEncodingChangesIsStillMasked) {
    // A blank and a Danish letter in the password: the address is sent encoded, and the
    // password is masked in the form it is sent in.
    LoopbackServer server(ok("x"));
    HttpRequest r;
    r.password = "key=hem mel\xE6";
    r.address = server.url("/wms?user=a&" + r.password + "&x=1");
    std::string shown;
    r.showRequest = [&](const std::string& a) { shown = a; };
    ASSERT_TRUE(httpGetToMemory(r).ok);
    EXPECT_EQ(shown, server.url("/wms?user=a&key=" + std::string(15, '*') + "&x=1"));
    EXPECT_EQ(server.received().rfind("GET /wms?user=a&key=hem%20mel%C3%A6&x=1 HTTP/1.1", 0), 0u);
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
        std::string reason; // the Danish text the error starts with
    } cases[] = {
        {"error status",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nnej", false,
         "Serveren svarede med en fejl ("},
        {"silence", "", true, "Serveren svarede ikke i tide ("},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.answer, c.silent);
        HttpRequest r;
        r.address = server.url("/wms");
        r.readTimeoutMs = 1000;
        const HttpResult result = httpGetData(r, file);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error.rfind(c.reason, 0), 0u) << c.name << ": " << result.error;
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

} // namespace http_download_test
} // namespace zov::kuz
