// The transport against a server on the loopback interface: what is sent (encoding, basic
// authentication, content type), what is kept (the body, whole, in the file, and only an
// answer of the kind asked for), and the failures that make ok false (error status,
// silence, a refused scheme, another kind of answer, a folder that cannot be written).

#include "kuz/maps/http_download.h"
#include "kuz/maps/tests/loopback_server.h"
#include "tests/support/locked_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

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
         "Serveren svarede med fejl: HTTP/1.1 404 Not Found"},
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

// Only an answer of the kind asked for replaces the file: a picture or grid GDAL opens, a
// well-formed document that is no exception report. Every other answer keeps the file and
// hands back what the server sent, for each kind of service in its own words.
TEST(HttpDownload, OnlyTheAnswerAskedForReplacesTheFile) {
    Folder dir;
    // A small PNG as gdal_translate writes it.
    ZOV_REQUIRE_PEER(test_support::onPath("gdal_translate"), "gdal_translate (gdal-bin)");
    std::ofstream(dir.path / "g.asc")
        << "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n";
    ASSERT_EQ(
        test_support::runProgram({"gdal_translate", "-q", "-of", "PNG", "-ot", "Byte",
                                  (dir.path / "g.asc").string(), (dir.path / "g.png").string()})
            .exitCode,
        0);
    const std::string png = readFile(dir.path / "g.png");
    const std::string report = "<ServiceExceptionReport><ServiceException>Ukendt lag"
                               "</ServiceException></ServiceExceptionReport>";
    const std::string features = "<wfs:FeatureCollection xmlns:wfs=\"x\"/>";
    using Kind = ServiceAnswer::Kind;
    const struct {
        const char* name;
        ExpectedAnswer expect;
        std::string status, body;
        bool replaces;
        Kind kind; // of the answer handed back when it does not
        const char* wms;
        const char* wcs;
        const char* wfs;
    } cases[] = {
        {"billede", ExpectedAnswer::Raster, "200 OK", png, true, Kind::Missing, "", "", ""},
        {"affald", ExpectedAnswer::Raster, "200 OK", std::string(5000, '\x01'), false, Kind::Text,
         "WMS-serveren K sendte intet billede, men denne tekst:",
         "WCS-serveren K sendte ingen h\xF8jdedata, men denne tekst:",
         "WFS-serveren K sendte ingen GML-data."},
        {"tomt", ExpectedAnswer::Raster, "200 OK", "", false, Kind::Empty,
         "WMS-serveren K sendte et tomt svar.", "WCS-serveren K sendte et tomt svar.",
         "WFS-serveren K sendte et tomt svar."},
        {"fejlmeddelelse", ExpectedAnswer::Raster, "200 OK", report, false, Kind::ExceptionReport,
         "WMS-serveren K sendte intet billede, men en fejlmeddelelse:\r\nUkendt lag",
         "WCS-serveren K sendte ingen h\xF8jdedata, men en fejlmeddelelse:\r\nUkendt lag",
         "WFS-serveren K sendte ingen data, men en fejlmeddelelse:\r\nUkendt lag"},
        {"fejlstatus", ExpectedAnswer::Any, "503 Service Unavailable",
         "<html><body><h1>Nede</h1></body></html>", false, Kind::Xml,
         "WMS-serveren K svarede med fejl (HTTP/1.1 503 Service Unavailable):\r\nNede",
         "WCS-serveren K svarede med fejl (HTTP/1.1 503 Service Unavailable):\r\nNede",
         "WFS-serveren K svarede med fejl (HTTP/1.1 503 Service Unavailable):\r\nNede"},
        {"dokument", ExpectedAnswer::Document, "200 OK", features, true, Kind::Missing, "", "", ""},
        {"afkortet dokument", ExpectedAnswer::Document, "200 OK", features.substr(0, 20), false,
         Kind::BrokenXml, "WMS-serveren K sendte intet billede, men denne tekst:", "",
         "Svaret fra WFS-serveren K er ikke gyldig XML (linie 1)."},
        {"billede som dokument", ExpectedAnswer::Document, "200 OK", png, false, Kind::Binary,
         "WMS-serveren K sendte intet billede: svaret (", "",
         "WFS-serveren K sendte ingen GML-data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = (dir.path / "svar").string();
        std::ofstream(file) << "tidligere";
        LoopbackServer server("HTTP/1.1 " + c.status +
                              "\r\nContent-Length: " + std::to_string(c.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + c.body);
        HttpRequest r;
        r.address = server.url("/kort");
        r.expect = c.expect;
        const HttpResult result = httpGetData(r, file);
        EXPECT_EQ(result.ok, c.replaces);
        EXPECT_EQ(readFile(file), c.replaces ? c.body : "tidligere");
        if (c.replaces)
            continue;
        ASSERT_TRUE(result.answer);
        EXPECT_EQ(result.answer->kind, c.kind);
        const std::pair<ServiceKind, const char*> said[] = {
            {ServiceKind::Wms, c.wms}, {ServiceKind::Wcs, c.wcs}, {ServiceKind::Wfs, c.wfs}};
        for (const auto& [service, text] : said) {
            const DownloadProblem p = downloadProblem(result, service, "K");
            EXPECT_EQ(p.kind, DownloadProblem::Kind::ServerAnswer);
            EXPECT_EQ(p.text.rfind(text, 0), 0u) << p.text;
        }
    }
}

// A good answer into a folder that cannot be written is said as such, the file kept.
TEST(HttpDownload, AReadOnlyFolderIsSaidAsSuch) {
    Folder dir;
    const auto file = (dir.path / "kort.png").string();
    std::ofstream(file) << "tidligere";
    LoopbackServer server(ok("nyt"));
    HttpRequest r;
    r.address = server.url("/kort");
    HttpResult result;
    {
        const test_support::LockedFolder lock(dir.path);
        result = httpGetData(r, file);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.writeFailed);
    EXPECT_EQ(result.error.rfind("Mappen " + dir.path.string() + " er skrivebeskyttet: " + file +
                                     " kan ikke gemmes (",
                                 0),
              0u)
        << result.error;
    EXPECT_EQ(readFile(file), "tidligere");
    const DownloadProblem p = downloadProblem(result, ServiceKind::Wcs, "K");
    EXPECT_EQ(p.kind, DownloadProblem::Kind::NotSaved);
    EXPECT_EQ(p.text, result.error);
}

} // namespace http_download_test
} // namespace zov::kuz
