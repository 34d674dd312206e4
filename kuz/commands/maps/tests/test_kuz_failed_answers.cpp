// A failed answer never replaces a good file, in every road that downloads one (the WMS map
// of the view and of an area, the WCS grid of the view and of an area, the WFS features): a
// loopback server first sends a good answer (a picture or GeoTIFF made by gdal_translate,
// features), then garbage, an error status, an exception report or nothing. Each fault keeps
// the file and its world file byte for byte, shows the server's own words in one window
// "Fejl" and says in the status panel that the source failed. A read-only folder is named
// as such and keeps its file.

#include "base/core/program_services.h"
#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/tests/loopback_sources.h"
#include "kuz/maps/tests/loopback_server.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "tests/support/locked_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

namespace fs = std::filesystem;

// A 40 x 30 raster of `format` made by gdal_translate from an ASCII grid.
std::string rasterBytes(const fs::path& folder, const std::string& format) {
    std::string grid = "ncols 40\nnrows 30\nxllcorner 575000\nyllcorner 6223000\ncellsize 5\n";
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 40; ++c)
            grid += std::to_string((r * 7 + c * 3) % 200) + " ";
        grid += "\n";
    }
    test_support::writeFile(folder / "kilde.asc", grid);
    const fs::path out = folder / (format == "PNG" ? "kilde.png" : "kilde.tif");
    const auto run = test_support::runProgram({"gdal_translate", "-q", "-of", format, "-ot",
                                               format == "PNG" ? "Byte" : "Float32",
                                               (folder / "kilde.asc").string(), out.string()});
    if (run.exitCode != 0)
        return {};
    return test_support::readFile(out);
}

// The file and its world file as they are now ("" for one that is not there).
std::string filesOf(const std::string& file) {
    std::string both;
    for (const fs::path& p : {fs::path(file), fs::path(file).replace_extension(".pgw"),
                              fs::path(file).replace_extension(".tfw")}) {
        std::error_code ec;
        both += fs::exists(p, ec) ? test_support::readFile(p) : std::string();
        both += '|';
    }
    return both;
}

} // namespace

class TestKuzFailedAnswers : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;

    // One road: sets its source to `url`, runs, and names the file it writes ("" for WFS,
    // whose answer is read and removed).
    struct Road {
        const char* name;
        const char* kind; // "WMS", "WCS", "WFS"
        std::function<std::string(KuzEditor&, platform::FakeUiPort&, const std::string&)> run;
    };

    static void useWms(const std::string& url) {
        test::useOnly(base::wmsServices(), test::loopbackWms(url));
    }
    static void useWcs(const std::string& url) {
        test::useOnly(base::wcsServices(), test::loopbackWcs(url));
    }
    static void useWfs(const std::string& url) {
        test::useOnly(base::wfsServices(), test::loopbackWfs(url));
    }
    // The status a WCS download ends with.
    static bool coverageEnded(const std::string& status) {
        return status == "OK...WCS-kort hentet..." ||
               status.rfind("WCS-data kunne ikke hentes fra", 0) == 0;
    }
    // The middle of the view, a quarter of it each way.
    static std::pair<WorldPoint, WorldPoint> areaOf(KuzEditor& e) {
        const WorldPoint a = e.model.view.screenToWorld(250, 190);
        const WorldPoint b = e.model.view.screenToWorld(750, 570);
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    std::vector<Road> roads() const {
        const std::string project = m_dir.project();
        return {
            {"WMS-kort af billedet", "WMS",
             [](KuzEditor& e, platform::FakeUiPort&, const std::string& url) {
                 useWms(url);
                 e.runCommand("WMSUpdate1Click");
                 if (!QTest::qWaitFor([&] { return mapsState(e).wmsEnabled; }, 20000))
                     return std::string("(ingen ende)");
                 for (const auto& entry : fs::directory_iterator(base::tempFolder()))
                     if (entry.path().filename().string().rfind("wms_Kort", 0) == 0 &&
                         entry.path().extension() == ".png")
                         return entry.path().string();
                 return std::string();
             }},
            {"WMS-kort af et omr\xC3\xA5"
             "de",
             "WMS",
             [project](KuzEditor& e, platform::FakeUiPort& ui, const std::string& url) {
                 useWms(url);
                 const std::string file = project + "/omraade.png";
                 ui.answerFile(file);
                 const auto [c1, c2] = areaOf(e);
                 e.ports.find<WebMapPort>()->updateArea(e, c1, c2, (c2.x - c1.x) / 200);
                 return file;
             }},
            {"WCS-data af billedet", "WCS",
             [project](KuzEditor& e, platform::FakeUiPort& ui, const std::string& url) {
                 useWcs(url);
                 const std::string file = project + "/dhm.tif";
                 ui.answerFile(file);
                 e.runCommand("WCSUpdate1Click");
                 if (!QTest::qWaitFor([&] { return coverageEnded(ui.status(0)); }, 20000))
                     return std::string("(ingen ende)");
                 return file;
             }},
            {"WCS-data af et omr\xC3\xA5"
             "de",
             "WCS",
             [project](KuzEditor& e, platform::FakeUiPort& ui, const std::string& url) {
                 useWcs(url);
                 const std::string file = project + "/dhm_omraade.tif";
                 ui.answerReal(50);
                 ui.answerFile(file);
                 const auto [c1, c2] = areaOf(e);
                 e.ports.find<WebMapPort>()->startCoverageArea(e, c1, c2);
                 if (!QTest::qWaitFor([&] { return coverageEnded(ui.status(0)); }, 20000))
                     return std::string("(ingen ende)");
                 return file;
             }},
            {"WFS-data", "WFS",
             [](KuzEditor& e, platform::FakeUiPort&, const std::string& url) {
                 useWfs(url);
                 e.runCommand("WFSUpdate1Click");
                 return std::string();
             }},
        };
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
        if (!test_support::onPath("gdal_translate")) {
            if (test_support::underCi())
                QFAIL("gdal_translate (gdal-bin) is not installed");
            QSKIP("gdal_translate (gdal-bin) is not installed");
        }
    }
    void cleanupTestCase() {
        base::wmsServices() = {};
        base::wcsServices() = {};
        base::wfsServices() = {};
    }

    void aFailedAnswerNeverReplacesAGoodFile() {
        const fs::path work = fs::path(m_dir.path().toStdString());
        const std::string png = rasterBytes(work, "PNG");
        const std::string tif = rasterBytes(work, "GTiff");
        QVERIFY(!png.empty() && !tif.empty());
        const std::string gml =
            "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\" "
            "xmlns:gml=\"http://www.opengis.net/gml\"><gml:featureMember><kort><msGeometry>"
            "<gml:Point><gml:coordinates>575010,6223010</gml:coordinates></gml:Point>"
            "</msGeometry></kort></gml:featureMember></wfs:FeatureCollection>";
        const std::string report =
            "<?xml version=\"1.0\"?><ServiceExceptionReport version=\"1.1.1\"><ServiceException>"
            "Serveren er nede</ServiceException></ServiceExceptionReport>";
        std::string garbage(5000, '\0');
        for (std::size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 131 + 7) % 251);
        const struct {
            const char* name;
            std::string answer;
            const char* wms; // the start of the window's text, for each kind of source
            const char* wcs;
            const char* wfs;
        } faults[] = {
            {"5000 bytes affald", httpAnswer("200 OK", "image/png", garbage),
             "WMS-serveren Kort sendte intet billede: svaret (5000 bytes) kan ikke l\xE6ses.",
             "WCS-serveren Lokal DHM sendte ingen h\xF8jdedata: svaret (5000 bytes) kan ikke "
             "l\xE6ses.",
             "WFS-serveren Veje sendte ingen GML-data."},
            {"fejlstatus", httpAnswer("500 Internal Server Error", "text/xml", report),
             "WMS-serveren Kort svarede med fejl (HTTP/1.1 500 Internal Server Error):\r\n"
             "Serveren er nede",
             "WCS-serveren Lokal DHM svarede med fejl (HTTP/1.1 500 Internal Server Error):\r\n"
             "Serveren er nede",
             "WFS-serveren Veje svarede med fejl (HTTP/1.1 500 Internal Server Error):\r\n"
             "Serveren er nede"},
            {"fejlmeddelelse", httpAnswer("200 OK", "application/vnd.ogc.se_xml", report),
             "WMS-serveren Kort sendte intet billede, men en fejlmeddelelse:\r\nServeren er nede",
             "WCS-serveren Lokal DHM sendte ingen h\xF8jdedata, men en fejlmeddelelse:\r\n"
             "Serveren er nede",
             "WFS-serveren Veje sendte ingen data, men en fejlmeddelelse:\r\nServeren er nede"},
            {"tomt svar", httpAnswer("200 OK", "image/png", ""),
             "WMS-serveren Kort sendte et tomt svar.",
             "WCS-serveren Lokal DHM sendte et tomt svar.",
             "WFS-serveren Veje sendte et tomt svar."},
        };
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        KuzEditor& e = demo.form.editor();
        platform::FakeUiPort& ui = demo.ui;
        for (const Road& road : roads()) {
            const std::string kind = road.kind;
            const std::string good = kind == "WMS" ? png : kind == "WCS" ? tif : gml;
            RepeatingServer server(httpAnswer("200 OK", "image/png", good));
            ui.clear();
            const std::string file = road.run(e, ui, server.url("/" + kind));
            QVERIFY2(kind == "WFS" || fs::exists(file),
                     (std::string(road.name) + ": " + file + " / " + ui.status(0)).c_str());
            const std::string before = kind == "WFS" ? std::string() : filesOf(file);
            QVERIFY2(kind == "WFS" || before.rfind(good, 0) == 0, road.name);
            for (const auto& f : faults) {
                const std::string what = std::string(road.name) + ", " + f.name;
                server.setAnswer(f.answer);
                ui.clear();
                road.run(e, ui, server.url("/" + kind));
                if (kind != "WFS")
                    QVERIFY2(filesOf(file) == before, what.c_str());
                const auto told = ui.texts(platform::UiCallKind::ShowInfo);
                const std::string expected = kind == "WMS" ? f.wms : kind == "WCS" ? f.wcs : f.wfs;
                QVERIFY2(told.size() == 1, what.c_str());
                QVERIFY2(told[0].rfind(expected, 0) == 0, (what + ": " + told[0]).c_str());
                QVERIFY2(ui.texts(platform::UiCallKind::ShowError).empty(), what.c_str());
                QVERIFY2(ui.status(0).find("kunne ikke hentes fra") != std::string::npos ||
                             std::string(road.name).find("omr") != std::string::npos,
                         (what + ": " + ui.status(0)).c_str());
            }
        }
    }

    // A good answer into a folder that cannot be written: said as such, the file kept.
    void aReadOnlyFolderIsSaidAsSuch() {
        const fs::path work = fs::path(m_dir.path().toStdString());
        const std::string png = rasterBytes(work, "PNG");
        const std::string tif = rasterBytes(work, "GTiff");
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        KuzEditor& e = demo.form.editor();
        platform::FakeUiPort& ui = demo.ui;
        for (const Road& road : roads()) {
            const std::string kind = road.kind;
            if (kind == "WFS" ||
                (kind == "WMS" && std::string(road.name).find("billedet") != std::string::npos))
                continue; // their answers go to the program's own temporary folder
            RepeatingServer server(httpAnswer("200 OK", "image/png", kind == "WMS" ? png : tif));
            ui.clear();
            const std::string file = road.run(e, ui, server.url("/" + kind));
            const std::string before = filesOf(file);
            const fs::path folder = fs::path(file).parent_path();
            {
                const test_support::LockedFolder lock(folder.string());
                ui.clear();
                road.run(e, ui, server.url("/" + kind));
            }
            QVERIFY2(filesOf(file) == before, road.name);
            const auto errors = ui.texts(platform::UiCallKind::ShowError);
            QVERIFY2(errors.size() == 1, road.name);
            const std::string said =
                "Mappen " + folder.string() + " er skrivebeskyttet: " + file + " kan ikke gemmes (";
            QVERIFY2(errors[0].rfind(said, 0) == 0, errors[0].c_str());
        }
    }
};

QTEST_MAIN(TestKuzFailedAnswers)
#include "test_kuz_failed_answers.moc"
