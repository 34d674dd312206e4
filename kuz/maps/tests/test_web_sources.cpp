// The web service source lists as the list windows write them (read back by the base
// library's readers), the list operations, where passwords go, and the GetMap requests of
// a source with the cases that decide a request's shape.

#include "kuz/maps/web_source_files.h"
#include "kuz/maps/wms_requests.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace zov::kuz {
namespace {

using base::WMS_Type;

class MemoryStore : public PasswordStore {
public:
    std::optional<std::string> password(std::string_view kind, std::string_view name) override {
        const auto it = m_values.find(std::string(kind) + "/" + std::string(name));
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }
    bool storePassword(std::string_view kind, std::string_view name,
                       std::string_view password) override {
        m_values[std::string(kind) + "/" + std::string(name)] = std::string(password);
        return true;
    }
    std::map<std::string, std::string> m_values;
};

WMS_Type kort() {
    WMS_Type s;
    s.Navn = "Skærmkort grå";
    s.URL = "https://example.invalid/wms";
    s.RefSys = "EPSG:25832";
    s.Layers = "dtk_skaermkort_graa";
    s.Wmtver = "VERSION=1.1.1";
    s.maxWidth = "2048";
    s.maxHeight = "2048";
    s.Transparent = true;
    s.Aktiv = true;
    s.imageType = "image/png";
    s.minScale = "0";
    s.maxScale = "0";
    s.loginString = "bruger";
    s.passwordString = "hemmeligt";
    s.minx = 441000;
    s.miny = 6049000;
    s.maxx = 894000;
    s.maxy = 6403000;
    return s;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

TEST(WebSourceFiles, LinesReadBackAsWrittenAndKeepNoPassword) {
    WMS_Type s = kort();
    s.ServiceName.clear();
    const std::string line = formatWmsLine(s);
    EXPECT_EQ(line,
              "Skærmkort grå; https://example.invalid/wms; EPSG:25832; ; dtk_skaermkort_graa; "
              "VERSION=1.1.1; 2048; 2048; 1; 1; image/png; 0; 0; bruger; ; "
              "0;441000.000;6049000.000;894000.000;6403000.000;0;");
    base::WebServiceList<WMS_Type> back;
    base::parseWmsLines({line}, back);
    ASSERT_EQ(back.lastIndex, 0);
    const WMS_Type& r = back.services[0];
    EXPECT_EQ(r.Navn, s.Navn);
    EXPECT_EQ(r.ServiceName, "");
    EXPECT_EQ(r.Layers, s.Layers);
    EXPECT_EQ(r.loginString, "bruger");
    EXPECT_EQ(r.passwordString, "");
    EXPECT_EQ(r.maxy, 6403000);

    // WFS: empty fields behind a bare ";" keep their places.
    base::WFS_Type f;
    f.Navn = "Matrikel";
    f.URL = "https://example.invalid/wfs";
    f.maxScale = "5000";
    f.simpleFilter = true;
    f.kode = "MAT";
    const std::string wfs = formatWfsLine(f);
    base::WebServiceList<base::WFS_Type> wfsBack;
    base::parseWfsLines({wfs}, wfsBack);
    EXPECT_EQ(wfsBack.services[0].maxFeatures, "");
    EXPECT_EQ(wfsBack.services[0].GeomFields, "");
    EXPECT_TRUE(wfsBack.services[0].simpleFilter);
    EXPECT_FALSE(wfsBack.services[0].d3);
    EXPECT_EQ(wfsBack.services[0].kode, "MAT");
}

TEST(WebSourceFiles, PasswordsMoveIntoTheStoreAndComeBack) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    const auto dir =
        std::filesystem::temp_directory_path() / ("zov-websrc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    base::WebServiceList<WMS_Type> list;
    list.services[0] = kort();
    list.lastIndex = 0;
    MemoryStore store;
    const std::string path = (dir / "kuzwms.par").string();
    ASSERT_TRUE(writeWmsServers(path, list, &store));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("hemmeligt"), std::string::npos);
    base::WebServiceList<WMS_Type> back;
    base::parseWmsLines(lines(bytes), back);
    fillPasswords(back, store);
    EXPECT_EQ(back.services[0].passwordString, "hemmeligt");

    // A folder that cannot take the file keeps nothing half-written and says so.
    EXPECT_FALSE(writeWmsServers((dir / "mangler" / "kuzwms.par").string(), list, &store));
    ASSERT_EQ(ui.texts(platform::UiCallKind::ShowError).size(), 1u);
    EXPECT_NE(ui.texts(platform::UiCallKind::ShowError)[0].find("kan ikke"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A stored password goes only to the server, port and account it was given for: a source of
// the same name at another address gets none, and one at a plain http address gets it only
// when the user says yes.
TEST(WebSourceFiles, AStoredPasswordGoesOnlyToItsOwnServer) {
    struct Row {
        const char* name;
        const char* url;
        const char* login;
        std::optional<bool> asked; // the answer to the plain-http question, when asked
        const char* expected;
    };
    const Row rows[] = {
        {"same server, other path", "https://kort.example.dk/wms/v2?x=1", "user=ane", {}, "p1"},
        {"host in capitals, port given", "HTTPS://Kort.Example.DK:443/wms", "user=ane", {}, "p1"},
        {"other host", "https://kort.example.com/wms", "user=ane", {}, ""},
        {"other port", "https://kort.example.dk:8443/wms", "user=ane", {}, ""},
        {"other login", "https://kort.example.dk/wms", "user=bo", {}, ""},
        {"the test of the issue", "http://127.0.0.1:18091/wms", "user=ane", {}, ""},
        {"http, the user says no", "http://kort.example.dk/wms", "user=ane", false, ""},
        {"http, the user says yes", "http://kort.example.dk/wms", "user=ane", true, "p2"},
        {"no host", "kort/wms", "user=ane", {}, ""},
    };
    MemoryStore store;
    {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        base::WebServiceList<WMS_Type> saved;
        saved.services[0] = kort();
        saved.services[0].URL = "https://kort.example.dk/wms";
        saved.services[0].loginString = "user=ane";
        saved.services[0].passwordString = "p1";
        saved.services[1] = saved.services[0];
        saved.services[1].URL = "http://kort.example.dk/";
        saved.services[1].passwordString = "p2";
        saved.lastIndex = 1;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("zov-websrc-key-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writeWmsServers((dir / "kuzwms.par").string(), saved, &store));
        std::filesystem::remove_all(dir);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        if (row.asked)
            ui.answerAccept(*row.asked);
        base::WebServiceList<WMS_Type> list;
        list.services[0] = kort();
        list.services[0].URL = row.url;
        list.services[0].loginString = row.login;
        list.services[0].passwordString.clear();
        list.lastIndex = 0;
        fillPasswords(list, store);
        EXPECT_EQ(list.services[0].passwordString, row.expected);
        EXPECT_EQ(ui.texts(platform::UiCallKind::Accept).size(), row.asked ? 1u : 0u);
    }
}

// Without a credential store an older file's password stays in the file (dropped, it would be
// gone at the next start), while a password typed now is never written there; with a store,
// the file keeps none.
TEST(WebSourceFiles, AnOlderFilesPasswordStaysUntilAStoreTakesIt) {
    class RefusingStore : public PasswordStore {
    public:
        std::optional<std::string> password(std::string_view, std::string_view) override {
            return std::nullopt;
        }
        bool storePassword(std::string_view, std::string_view, std::string_view) override {
            return false;
        }
    };
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    const auto dir =
        std::filesystem::temp_directory_path() / ("zov-websrc-old-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "kuzwms.par").string();
    WMS_Type old = kort();
    old.loginString = "user=ane";
    old.passwordString = "gammel";
    std::string line = formatWmsLine(old, old.passwordString);
    std::ofstream(path, std::ios::binary) << line << "\r\n";
    base::WebServiceList<WMS_Type> list;
    base::parseWmsLines(lines(line + "\r\n"), list);
    ASSERT_EQ(list.services[0].passwordString, "gammel");
    list.services[1] = list.services[0];
    list.services[1].Navn = "Ny kilde";
    list.services[1].passwordString = "ny";
    list.lastIndex = 1;
    auto written = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    RefusingStore refusing;
    ASSERT_TRUE(writeWmsServers(path, list, &refusing));
    EXPECT_NE(written().find("gammel"), std::string::npos);
    EXPECT_EQ(written().find("ny;"), std::string::npos);
    EXPECT_EQ(written().find("; ny"), std::string::npos);
    MemoryStore store;
    ASSERT_TRUE(writeWmsServers(path, list, &store));
    EXPECT_EQ(written().find("gammel"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(WebSourceFiles, ListOperations) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    base::WebServiceList<WMS_Type> list;
    WMS_Type a = kort(), b = kort();
    a.Navn = "A";
    b.Navn = "B";
    ASSERT_TRUE(appendSource(list, a));
    ASSERT_TRUE(appendSource(list, b));
    EXPECT_FALSE(list.services[1].Aktiv); // a new entry starts off
    EXPECT_EQ(list.currentIndex, 1);
    ASSERT_TRUE(copySource(list));
    EXPECT_EQ(list.services[2].Navn, "B - kopi");
    EXPECT_EQ(list.currentIndex, 2);
    moveSourceDown(list); // the last one: nothing
    EXPECT_EQ(list.services[2].Navn, "B - kopi");
    moveSourceUp(list);
    EXPECT_EQ(list.services[1].Navn, "B - kopi");
    EXPECT_EQ(list.currentIndex, 1);
    list.currentIndex = 0;
    moveSourceUp(list); // the first one: nothing
    EXPECT_EQ(list.services[0].Navn, "A");
    removeSource(list);
    EXPECT_EQ(list.lastIndex, 1);
    EXPECT_EQ(list.services[0].Navn, "B - kopi");
    list.services[0].Aktiv = list.services[1].Aktiv = true;
    deselectAllSources(list);
    EXPECT_FALSE(list.services[0].Aktiv || list.services[1].Aktiv);
    while (list.lastIndex + 1 < base::maxWebServices)
        ASSERT_TRUE(appendSource(list, a));
    EXPECT_FALSE(appendSource(list, a));
    EXPECT_FALSE(copySource(list));
    EXPECT_EQ(list.lastIndex, base::maxWebServices - 1);
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowError).size(), 2u);
    EXPECT_EQ(wmsPicturePrefix("/tmp/zov/", "Skærmkort grå"), "/tmp/zov/wms_Skærmkort_grå");
}

// A view of 1000 x 800 pixels at 1 m a pixel; the first world coordinate is the negated
// easting, 500000 at the left edge.
MapCanvas canvas() {
    MapCanvas c;
    c.width = 1000;
    c.height = 800;
    c.scale = 1000;
    c.screenToWorld = [](double col, double row) {
        return std::pair<double, double>(-(500000 + col), 6200800 - row);
    };
    return c;
}

TEST(WmsRequests, ShapesOfTheViewRequest) {
    {
        WMS_Type s = kort();
        s.useTiles = true;
        s.maxWidth = "500";
        s.maxHeight = "400";
        const auto r = viewGetMapRequests(s, canvas(), "EPSG:25832", "/t/", 1.0);
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(r[0].file, "/t/wms_Skærmkort_grå_11.png");
        EXPECT_EQ(r[8].file, "/t/wms_Skærmkort_grå_33.png");
        EXPECT_EQ(r[4].width, 500);
        EXPECT_EQ(r[4].height, 400);
        EXPECT_EQ(r[0].address,
                  "https://example.invalid/wms?VERSION=1.1.1&SRS=EPSG:25832&service=WMS"
                  "&REQUEST=GetMap&BBOX=500000.000,6200400.000,500500.000,6200800.000"
                  "&Layers=dtk_skaermkort_graa&Styles=&WIDTH=500&HEIGHT=400&FORMAT=image/png"
                  "&TRANSPARENT=TRUE&EXCEPTIONS=application/vnd.ogc.se_xml");
        EXPECT_TRUE(r[0].basicAuthentication);
    }
    {
        WMS_Type s = kort();
        s.sepLayers = true;
        s.Layers = "a,b";
        const auto r = viewGetMapRequests(s, canvas(), "-", "/t/", 1.0);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].file, "/t/wms_Skærmkort_grå_a_11.png");
        EXPECT_NE(r[1].address.find("&Layers=b&Styles=&WIDTH"), std::string::npos);
        EXPECT_NE(r[1].address.find("&SRS=EPSG:25832"), std::string::npos); // the source's own
    }
    {
        WMS_Type s = kort();
        s.Layers = "a,b,c";
        s.Wmtver = "VERSION=1.3.0";
        s.URL = "https://example.invalid/wms?exceptions=INIMAGE";
        s.maxWidth = "0";
        s.maxHeight = "";
        const auto r = viewGetMapRequests(s, canvas(), "EPSG:25832", "/t/", 1.2);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0].address.find("?exceptions=INIMAGE&VERSION=1.3.0&CRS=EPSG:25832"),
                  std::string::npos)
            << r[0].address;
        EXPECT_NE(r[0].address.find("&Styles=,,&"), std::string::npos);
        EXPECT_EQ(r[0].address.find("EXCEPTIONS="), std::string::npos);
        // Widened by 20 %: a 1200 x 960 image of a box centred on the view.
        EXPECT_EQ(r[0].width, 1200);
        EXPECT_EQ(r[0].height, 960);
        EXPECT_DOUBLE_EQ(r[0].left, 499900);
        EXPECT_DOUBLE_EQ(r[0].top, 6200880);
        EXPECT_DOUBLE_EQ(r[0].boxWidth, 1200);
    }
    {
        WMS_Type s = kort();
        s.Wmtver = "WMTVER=1.0.0";
        s.loginString = "token=abc";
        s.passwordString = "key=hemmeligt";
        s.minScale = "2000";
        s.maxScale = "50000";
        EXPECT_TRUE(viewGetMapRequests(s, canvas(), "-", "/t/", 1.0).empty()); // scale 1000
        s.minScale = "500";
        const auto r = viewGetMapRequests(s, canvas(), "-", "/t/", 1.0);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0].address.find("?WMTVER=1.0.0&token=abc&key=hemmeligt&SRS="),
                  std::string::npos);
        EXPECT_NE(r[0].address.find("&REQUEST=map&"), std::string::npos);
        EXPECT_NE(r[0].address.find("&EXCEPTIONS=XML"), std::string::npos);
        EXPECT_FALSE(r[0].basicAuthentication);
        const std::string shown = maskedAddress(r[0].address, s);
        EXPECT_EQ(shown.find("hemmeligt"), std::string::npos);
        EXPECT_NE(shown.find("&key=*********&"), std::string::npos);
    }
    {
        // A geographic view is sent with the geographic decimals.
        WMS_Type s = kort();
        MapCanvas geo = canvas();
        geo.screenToWorld = [](double col, double row) {
            return std::pair<double, double>(-(12 + col / 1000), 55.8 - row / 1000);
        };
        const auto r = viewGetMapRequests(s, geo, "EPSG:4326", "/t/", 1.0);
        EXPECT_NE(r[0].address.find("&BBOX=12.00000,55.00000,13.00000,55.80000&"),
                  std::string::npos)
            << r[0].address;
    }
}

TEST(WmsRequests, AreaRequestAndItsLimits) {
    WMS_Type s = kort();
    s.imageType = "";
    // 600 x 400 m at 0.5 m a pixel: 1200 x 800 pixels.
    const double c1x = -500600, c1y = 6200000, c2x = -500000, c2y = 6200400;
    EXPECT_EQ(areaPictureName(s, c1y, c2x), "Skærmkort grå_6200_500");
    auto a = areaGetMapRequest(s, c1x, c1y, c2x, c2y, 0.5, 1000, "EPSG:25832", "f.png");
    ASSERT_TRUE(a.request);
    EXPECT_EQ(s.imageType, "png");
    EXPECT_EQ(areaPictureName(s, c1y, c2x), "Skærmkort grå_6200_500.png");
    EXPECT_EQ(a.request->width, 1200);
    EXPECT_EQ(a.request->height, 800);
    EXPECT_NE(a.request->address.find("&BBOX=500000.000,6200000.000,500600.000,6200400.000&"),
              std::string::npos)
        << a.request->address;
    // An area that is no whole number of pixels: the box asked grows or shrinks from its
    // top-left corner to the rounded pixels, so both pixel sizes are the one asked (9.859 m
    // / 0.43 rounds to 23 pixels, 7.9 m to 18; the box 9.89 x 7.74 m).
    struct Odd {
        double width, height, pixel;
        int columns, rows;
    };
    for (const Odd& o : {Odd{9.859, 7.9, 0.43, 23, 18}, Odd{10.078, 9.859, 0.56, 18, 18},
                         Odd{0.9, 100.26, 0.1, 9, 1003}}) {
        const double left = 712372.4, top = 6212295.4;
        a = areaGetMapRequest(s, -left - o.width, top - o.height, -left, top, o.pixel, 1000,
                              "EPSG:25832", "f.png");
        ASSERT_TRUE(a.request);
        EXPECT_EQ(a.request->width, o.columns);
        EXPECT_EQ(a.request->height, o.rows);
        EXPECT_NEAR(a.request->boxWidth / a.request->width, o.pixel, 1e-9);
        EXPECT_NEAR(a.request->boxHeight / a.request->height, o.pixel, 1e-9);
        EXPECT_DOUBLE_EQ(a.request->left, left);
        EXPECT_DOUBLE_EQ(a.request->top, top);
        char bbox[128];
        std::snprintf(bbox, sizeof bbox, "&BBOX=%.3f,%.3f,%.3f,%.3f&", left, top - o.rows * o.pixel,
                      left + o.columns * o.pixel, top);
        EXPECT_NE(a.request->address.find(bbox), std::string::npos) << a.request->address;
    }
    s.maxWidth = "1000";
    a = areaGetMapRequest(s, c1x, c1y, c2x, c2y, 0.5, 1000, "EPSG:25832", "f.png");
    EXPECT_FALSE(a.request);
    EXPECT_EQ(a.error, "Kortvinduets bredde er for stor.\n\rMax. er: 1000");
}

} // namespace
} // namespace zov::kuz
