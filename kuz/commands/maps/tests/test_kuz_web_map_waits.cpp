// The web maps' waits in the main window off screen, against MapServer on the loopback
// interface: a WFS update that waits for a slow server is not ended by a WMS update that
// finishes meanwhile, a second WFS update waits for the first, a failed or unreadable WFS
// answer is told in Danish and ends the wait, and a WMS answer that is no picture is told
// in one window and not as fetched.

#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/tests/loopback_sources.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/tests/loopback_server.h"
#include "kuz/maps/tests/mapserver_cgi.h"
#include "kuz/model/picture_list.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

namespace fs = std::filesystem;

// Answers every request with one fixed answer after a delay, one client after another.
class DelayedServer {
public:
    DelayedServer(std::string answer, int delayMs)
        : m_answer(std::move(answer)), m_delay(delayMs) {}
    std::string url(const std::string& path) const { return m_loop.url(path); }
    int requests() const { return m_requests; }
    // Answers at once from now on: the test has seen what it waited for.
    void release() { m_released = true; }

private:
    void answer(int client) {
        if (!test_support::hasRequestEnd(test_support::readRequestHead(client)))
            return;
        ++m_requests;
        // Held until released or the delay has run out, so a loaded machine's slow map
        // still comes while the features are awaited.
        for (int waited = 0; waited < m_delay && !m_released; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        test_support::writeAll(client, m_answer);
    }
    std::string m_answer;
    int m_delay;
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_released{false};
    test_support::LoopbackSocketLoop m_loop{4, [this](int client) { answer(client); }};
};

bool anyHas(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

class TestKuzWebMapWaits : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;
    fs::path m_maps;
    std::unique_ptr<MapServerCgi> m_server;

    // The body of a GET from MapServer.
    std::string fromMapServer(const std::string& query) {
        const fs::path file = m_maps / "svar.tmp";
        HttpRequest h;
        h.address = m_server->url(query);
        httpGetData(h, file.string());
        const std::string body = test_support::readFile(file);
        fs::remove(file);
        return body;
    }
    static void useWfs(const base::WFS_Type& s) { test::useOnly(base::wfsServices(), s); }
    void useWms(const std::string& layers) {
        test::useOnly(base::wmsServices(), test::loopbackWms(m_server->url(), layers));
    }
    static int wfsPoints(const Model& model) {
        int n = 0;
        for (const punkttype* p = model.pointHead; p; p = p->next)
            n += p->slettet == 0 && p->oprind.view() == "wfs";
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
        if (!test_support::onPath("mapserv")) {
            if (test_support::underCi())
                QFAIL("mapserv (cgi-mapserver) is not installed");
            QSKIP("mapserv (cgi-mapserver) is not installed");
        }
        m_maps = fs::path(m_dir.path().toStdString()) / "mapserver";
        fs::create_directories(m_maps);
        // A blue area over the whole region the demo project lies in, as map and features.
        test_support::writeFile(m_maps / "flade.geojson",
                                "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":"
                                "\"Feature\",\"properties\":{\"navn\":\"Flade\"},\"geometry\":"
                                "{\"type\":\"Polygon\",\"coordinates\":[[[400000,6000000],"
                                "[800000,6000000],[800000,6500000],[400000,6500000],"
                                "[400000,6000000]]]}}]}");
        const std::string map[] = {
            "MAP",
            "  EXTENT 400000 6000000 800000 6500000",
            "  SIZE 400 500",
            "  UNITS METERS",
            "  IMAGETYPE png",
            "  IMAGECOLOR 255 255 255",
            "  PROJECTION \"init=epsg:25832\" END",
            "  WEB METADATA",
            "    \"ows_title\" \"Kort\"",
            "    \"ows_onlineresource\" \"http://127.0.0.1/cgi-bin/mapserv?\"",
            "    \"ows_srs\" \"EPSG:25832\"",
            "    \"ows_enable_request\" \"*\"",
            "  END END",
            "  LAYER",
            "    NAME \"kort\"",
            "    TYPE POLYGON",
            "    STATUS ON",
            "    CONNECTIONTYPE OGR",
            "    CONNECTION \"" + (m_maps / "flade.geojson").string() + "\"",
            "    PROJECTION \"init=epsg:25832\" END",
            "    METADATA \"ows_title\" \"Kort\" \"gml_include_items\" \"all\" END",
            "    CLASS STYLE COLOR 0 120 200 END END",
            "  END",
            "END",
        };
        std::string text;
        for (const std::string& line : map)
            text += line + "\n";
        test_support::writeFile(m_maps / "kort.map", text);
        writeMapServerConfig(m_maps / "mapserver.conf");
        m_server = std::make_unique<MapServerCgi>(m_maps / "kort.map", m_maps / "mapserver.conf");
    }
    void cleanupTestCase() {
        m_server.reset();
        base::wfsServices() = {};
        base::wmsServices() = {};
    }

    // WFS "&Opdatér" on a server that answers after 3 s, WMS "&Opdatér" 0.3 s later and a
    // second WFS "&Opdatér" 0.6 s later: the map arrives and is drawn while the features
    // are awaited, the second WFS update does not ask again, and the features are read.
    void aWfsWaitEndsWithItsOwnAnswer() {
        const std::string gml =
            fromMapServer("?SERVICE=WFS&VERSION=1.0.0&REQUEST=GetFeature&TYPENAME=kort");
        QVERIFY2(gml.find("FeatureCollection") != std::string::npos, gml.substr(0, 400).c_str());
        DelayedServer slow(httpAnswer("200 OK", "text/xml", gml), 60000);
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        KuzEditor& e = demo.form.editor();
        platform::FakeUiPort& ui = demo.ui;
        useWfs(test::loopbackWfs(slow.url("/wfs")));
        useWms("kort");
        bool wfsReturned = false;
        QTimer::singleShot(0, [&] {
            e.runCommand("WFSUpdate1Click");
            wfsReturned = true;
        });
        QTimer::singleShot(300, [&] { e.runCommand("WMSUpdate1Click"); });
        bool mapWhileWaiting = false;
        bool secondWfsAsked = false;
        QTimer::singleShot(600, [&] {
            e.runCommand("WFSUpdate1Click");
            secondWfsAsked = true;
        });
        // The features are held back until the map has come (or the server's limit).
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (secondWfsAsked && !wfsReturned && !pictureListPlaces(e.model).empty() &&
                ui.status(0) == "OK...WMS-kort hentet...") {
                mapWhileWaiting = true;
                slow.release();
                watch.stop();
            }
        });
        watch.start(50);
        QVERIFY(QTest::qWaitFor([&] { return wfsReturned && mapsState(e).wmsEnabled; }, 90000));
        QVERIFY2(mapWhileWaiting, "the map is drawn while the features are awaited");
        QCOMPARE(slow.requests(), 1);
        QVERIFY(!anyHas(ui.texts(platform::UiCallKind::ShowError), "Kan ikke"));
        QVERIFY(wfsPoints(e.model) >= 4);
        QCOMPARE(QString::fromStdString(ui.status(0)),
                 QString::fromStdString(std::to_string(wfsPoints(e.model)) + " punkter hentet..."));
        QVERIFY(!mapsState(e).wfsRunning);
    }

    // Answers that hold no features: each told in Danish in one window "Fejl" (with the
    // server's own words where it sent some), the wait's status replaced, nothing read into
    // the drawing.
    void aFailedWfsIsToldAndTheWaitEnds() {
        const std::string report =
            fromMapServer("?SERVICE=WFS&VERSION=1.1.0&REQUEST=GetFeature&TYPENAME=findesikke");
        const std::string gml =
            fromMapServer("?SERVICE=WFS&VERSION=1.0.0&REQUEST=GetFeature&TYPENAME=kort");
        struct Case {
            const char* what;
            std::string answer;
            platform::UiCallKind kind; // how it is told
            const char* told;
        };
        const Case cases[] = {
            {"not found", httpAnswer("404 Not Found", "text/html", "<html>Ukendt lag</html>"),
             platform::UiCallKind::ShowInfo,
             "WFS-serveren Veje svarede med fejl (HTTP/1.1 404 Not Found):\r\nUkendt lag"},
            {"empty", httpAnswer("200 OK", "text/xml", ""), platform::UiCallKind::ShowInfo,
             "WFS-serveren Veje sendte et tomt svar."},
            {"exception report", httpAnswer("200 OK", "text/xml", report),
             platform::UiCallKind::ShowInfo,
             "WFS-serveren Veje sendte ingen data, men en fejlmeddelelse:\r\n"},
            {"cut off", httpAnswer("200 OK", "text/xml", gml.substr(0, gml.size() / 2)),
             platform::UiCallKind::ShowInfo, "Svaret fra WFS-serveren Veje er ikke gyldig XML"},
        };
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        KuzEditor& e = demo.form.editor();
        platform::FakeUiPort& ui = demo.ui;
        for (const Case& c : cases) {
            LoopbackServer server(c.answer);
            useWfs(test::loopbackWfs(server.url("/wfs")));
            ui.clear();
            QVERIFY(e.runCommand("WFSUpdate1Click"));
            QVERIFY2(ui.status(0) == "WFS-data kunne ikke hentes fra: Veje", c.what);
            QCOMPARE(wfsPoints(e.model), 0);
            const auto told = ui.texts(c.kind);
            QVERIFY2(told.size() == 1, c.what);
            QVERIFY2(told[0].rfind(c.told, 0) == 0, told[0].c_str());
            QVERIFY2(told[0].find("Document") == std::string::npos, told[0].c_str());
            QVERIFY2(ui.texts(platform::UiCallKind::ShowError).size() +
                             ui.texts(platform::UiCallKind::ShowInfo).size() <=
                         1,
                     c.what);
            QVERIFY(!mapsState(e).wfsRunning);
        }
    }

    // A WMS answer that is no picture (MapServer's report on a layer it lacks): one window
    // "Fejl" with the server's message, no "Fejl i fil:", and the status says it failed.
    void aWmsAnswerThatIsNoPictureIsToldOnce() {
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        KuzEditor& e = demo.form.editor();
        platform::FakeUiPort& ui = demo.ui;
        useWms("findesikke");
        ui.clear();
        QVERIFY(e.runCommand("WMSUpdate1Click"));
        QVERIFY(QTest::qWaitFor([&] { return mapsState(e).wmsEnabled; }, 20000));
        QCOMPARE(QString::fromStdString(ui.status(0)),
                 QString("WMS-kort kunne ikke hentes fra: Kort"));
        QVERIFY(ui.texts(platform::UiCallKind::ShowError).empty());
        std::vector<const platform::UiCall*> shown;
        for (const platform::UiCall& c : ui.calls())
            if (c.kind == platform::UiCallKind::ShowInfo)
                shown.push_back(&c);
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(shown[0]->caption), QString("Fejl"));
        const std::string& text = shown[0]->text;
        QVERIFY2(text.rfind("WMS-serveren Kort sendte intet billede, men en fejlmeddelelse:\r\n",
                            0) == 0,
                 text.c_str());
        QVERIFY2(text.find("LAYERS") != std::string::npos && text.find('<') == std::string::npos,
                 text.c_str());
        QVERIFY(pictureListPlaces(e.model).empty());
    }
};

QTEST_MAIN(TestKuzWebMapWaits)
#include "test_kuz_web_map_waits.moc"
