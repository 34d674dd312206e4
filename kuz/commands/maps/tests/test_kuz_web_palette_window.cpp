// The web palette and the list windows' switches in the main window off screen, on a
// copy of the demo project: the palette comes back where it was left by the last run,
// a place beyond the desktop is brought onto it, and "Auto opdatering" and "Slet før
// opdat." set what the map commands read. The screenshots go into the build folder.

#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/tests/loopback_sources.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/maps/tests/mapserver_cgi.h"
#include "kuz/model/picture_list.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"
#include "tests/support/peers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <cmath>

#include <filesystem>
#include <string>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

class TestKuzWebPaletteWindow : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    // One run of the editor: the palette shown, `work` done, the editor closed.
    template <class Work> void session(Work work) {
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        platform::Settings& settings = demo.settings;
        work(form, ui);
        form.close();
        settings.sync();
    }
    static QWidget* palette(TKuzMainForm& form) { return form.findChild<QWidget*>("menuw1"); }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }

    void thePaletteKeepsItsPlaceAndVisibilityBetweenRuns() {
        session([](TKuzMainForm& form, platform::FakeUiPort&) {
            QVERIFY(form.editor().runCommand("Web1Click"));
            QWidget* web = palette(form);
            QVERIFY(web && web->isVisible());
            web->move(210, 170);
            QVERIFY(form.editor().runCommand("Web1Click"));
            QVERIFY(!web->isVisible());
        });
        session([](TKuzMainForm& form, platform::FakeUiPort&) {
            QCoreApplication::processEvents();
            QWidget* web = palette(form);
            QVERIFY2(!web || !web->isVisible(), "hidden when the last run closed");
            QVERIFY(form.editor().runCommand("Web1Click"));
            web = palette(form);
            QVERIFY(web && web->isVisible());
            QCOMPARE(web->pos(), QPoint(210, 170));
            // Left on a screen that is gone: beyond the desktop's right and bottom edges,
            // and showing when the editor closes.
            const QRect desktop = form.screen()->availableVirtualGeometry();
            web->move(desktop.right() + 500, desktop.bottom() + 400);
        });
        session([](TKuzMainForm& form, platform::FakeUiPort&) {
            QCoreApplication::processEvents();
            QWidget* web = palette(form);
            QVERIFY2(web && web->isVisible(), "shown again at start");
            QVERIFY(form.editor().commands().find("Web1Click")->checked(form.editor()));
            const QRect desktop = form.screen()->availableVirtualGeometry();
            const QRect frame = web->frameGeometry();
            // On the desktop, where it can be taken and moved.
            QVERIFY2(desktop.contains(frame.topLeft()) &&
                         desktop.intersected(frame).width() > frame.width() / 2,
                     qPrintable(QString("%1,%2 %3x%4")
                                    .arg(frame.left())
                                    .arg(frame.top())
                                    .arg(frame.width())
                                    .arg(frame.height())));
            web->grab().save(QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) +
                             "/kuz-web-palet-igen.png");
        });
    }

    void theListSwitchesSetWhatTheMapCommandsRead() {
        session([this](TKuzMainForm& form, platform::FakeUiPort&) {
            struct Case {
                int kind;
                const char* command;
                const char* caption;
                bool WebUpdateState::*flag;
                const char* picture;
            };
            const Case cases[] = {
                {0, "WEBMapServer1Click", "Auto opdatering", &WebUpdateState::wmsAutoUpdate,
                 "kuz-wms-liste-auto.png"},
                {1, "WFSadmin1Click", "Slet før opdat.", &WebUpdateState::wfsDeleteBeforeUpdate,
                 "kuz-wfs-liste.png"},
            };
            for (const Case& c : cases) {
                QVERIFY(form.editor().runCommand(c.command));
                QWidget* list = form.findChild<QWidget*>(QString("SourceList%1").arg(c.kind));
                QVERIFY(list && list->isVisible());
                QCheckBox* box = nullptr;
                for (QCheckBox* b : list->findChildren<QCheckBox*>())
                    if (b->text() == QString::fromUtf8(c.caption))
                        box = b;
                QVERIFY2(box, c.caption);
                QVERIFY(!box->isChecked()); // off at program start
                box->setChecked(true);
                QVERIFY(webUpdateState(form.editor()).*c.flag);
                list->grab().save(shot(c.picture));
                box->setChecked(false);
                QVERIFY(!(webUpdateState(form.editor()).*c.flag));
                list->close();
            }
        });
    }

    // "Auto opdatering" against MapServer: a zoom fetches the map of the new view in the
    // background, and it is drawn over the view when it has arrived.
    void autoUpdateFetchesTheNewViewFromAMapServer() {
        if (!test_support::onPath("mapserv")) {
            if (test_support::underCi())
                QFAIL("mapserv (cgi-mapserver) is not installed");
            QSKIP("mapserv (cgi-mapserver) is not installed");
        }
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(m_dir.path().toStdString()) / "mapserver";
        fs::create_directories(dir);
        // A blue area over the whole region the demo project lies in.
        test_support::writeFile(dir / "flade.geojson",
                                "{\"type\":\"Polygon\",\"coordinates\":[[[400000,6000000],"
                                "[800000,6000000],[800000,6500000],[400000,6500000],"
                                "[400000,6000000]]]}");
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
            "    \"ows_srs\" \"EPSG:25832 EPSG:25833\"",
            "    \"ows_enable_request\" \"*\"",
            "  END END",
            "  LAYER",
            "    NAME \"kort\"",
            "    TYPE POLYGON",
            "    STATUS ON",
            "    CONNECTIONTYPE OGR",
            "    CONNECTION \"" + (dir / "flade.geojson").string() + "\"",
            "    PROJECTION \"init=epsg:25832\" END",
            "    CLASS STYLE COLOR 0 120 200 END END",
            "  END",
            "END",
        };
        std::string text;
        for (const std::string& line : map)
            text += line + "\n";
        test_support::writeFile(dir / "kort.map", text);
        writeMapServerConfig(dir / "mapserver.conf");
        MapServerCgi server(dir / "kort.map", dir / "mapserver.conf");
        session([&](TKuzMainForm& form, platform::FakeUiPort&) {
            KuzEditor& e = form.editor();
            test::useOnly(base::wmsServices(), test::loopbackWms(server.url()));

            webUpdateState(e).wmsAutoUpdate = true;
            QVERIFY(e.runCommand("PgDownZoom"));
            QVERIFY(server.queries().empty()); // after the redraw, from the event loop
            QVERIFY(QTest::qWaitFor([&] { return !server.queries().empty(); }, 20000));
            QVERIFY(QTest::qWaitFor([&] { return mapsState(e).wmsEnabled; }, 20000));
            const std::string query = server.queries().back();
            QVERIFY2(query.find("REQUEST=GetMap") != std::string::npos, query.c_str());
            const auto places = pictureListPlaces(e.model);
            QCOMPARE(places.size(), std::size_t(1));
            const Picture_type& p = e.model.pictures[static_cast<std::size_t>(places[0])];
            QVERIFY(p.located);
            // The map of the zoomed view, placed on it and drawn.
            const WorldPoint a = e.model.view.screenToWorld(0, 0);
            const WorldPoint b =
                e.model.view.screenToWorld(e.host().mapWidth(), e.host().mapHeight());
            const double side = std::abs(b.x - a.x) / 1000;
            QVERIFY2(std::abs(p.Rect.xmin - std::min(a.x, b.x)) < side &&
                         std::abs(p.Rect.xmax - std::max(a.x, b.x)) < side &&
                         std::abs(p.Rect.ymin - std::min(a.y, b.y)) < side &&
                         std::abs(p.Rect.ymax - std::max(a.y, b.y)) < side,
                     qPrintable(QString("%1 %2 %3 %4 / %5 %6 %7 %8")
                                    .arg(p.Rect.xmin, 0, 'f', 2)
                                    .arg(p.Rect.ymin, 0, 'f', 2)
                                    .arg(p.Rect.xmax, 0, 'f', 2)
                                    .arg(p.Rect.ymax, 0, 'f', 2)
                                    .arg(a.x, 0, 'f', 2)
                                    .arg(a.y, 0, 'f', 2)
                                    .arg(b.x, 0, 'f', 2)
                                    .arg(b.y, 0, 'f', 2)));
            const QImage& map = form.findChild<MapWidget*>()->image();
            int blue = 0;
            for (int y = 0; y < map.height(); y += 8)
                for (int x = 0; x < map.width(); x += 8)
                    blue += map.pixelColor(x, y) == QColor(0, 120, 200);
            QVERIFY2(blue > (map.width() / 8) * (map.height() / 8) / 3,
                     qPrintable(QString::number(blue)));
            form.grab().save(shot("kuz-wms-auto.png"));
            base::wmsServices() = {};
        });
    }

    // "&Sæt ind" of a clipboard picture: saved where the user says, then placed by two
    // clicks on the map; two clicks on one row place nothing.
    void aPastedPictureIsPlacedByTwoClicksOnTheMap() {
        session([this](TKuzMainForm& form, platform::FakeUiPort& ui) {
            KuzEditor& e = form.editor();
            e.snap.pointSnapOn = e.snap.lineSnapOn = false;
            QImage clip(40, 30, QImage::Format_RGB32);
            clip.fill(QColor(200, 30, 30));
            struct Case {
                const char* file;
                QPoint first, second;
                bool located;
            };
            const Case cases[] = {{"udklip.png", {200, 150}, {600, 450}, true},
                                  {"udklip2.png", {200, 300}, {600, 300}, false}};
            for (const Case& c : cases) {
                QGuiApplication::clipboard()->setImage(clip);
                const std::string file = m_dir.project() + "/" + c.file;
                ui.answerFile(file);
                QVERIFY(e.runCommand("Paste1Click"));
                QVERIFY(std::filesystem::exists(file));
                QCOMPARE(e.mode(), mode::placePicture);
                QCOMPARE(QString::fromStdString(e.prompt), QString(" Udpeg 1. punkt ..."));
                const int slot = e.model.currentPicture;
                QVERIFY(slot > 0);
                QTest::mouseClick(form.map(), Qt::LeftButton, {}, c.first);
                if (c.located)
                    ui.answerAccept(false); // keep the corners as clicked
                QTest::mouseClick(form.map(), Qt::LeftButton, {}, c.second);
                QCOMPARE(e.mode(), mode::info);
                const Picture_type& p = e.model.pictures[static_cast<std::size_t>(slot)];
                QCOMPARE(p.located, c.located);
                if (!c.located)
                    continue;
                const WorldPoint a = e.pixelToWorld({c.first.x(), c.first.y()});
                const WorldPoint b = e.pixelToWorld({c.second.x(), c.second.y()});
                QCOMPARE(p.Rect.xmin, std::min(a.x, b.x));
                QCOMPARE(p.Rect.xmax, std::max(a.x, b.x));
                QCOMPARE(p.Rect.ymin, std::min(a.y, b.y));
                QCOMPARE(p.Rect.ymax, std::max(a.y, b.y));
                // Drawn under the data between the two clicks.
                e.plotpunkter();
                const QImage& map = form.findChild<MapWidget*>()->image();
                QCOMPARE(map.pixelColor(400, 380), QColor(200, 30, 30));
                form.grab().save(shot("kuz-indsat-billede.png"));
            }
            QCOMPARE(ui.texts(platform::UiCallKind::ShowInfo).front(),
                     std::string("1. Gem billede\n2. Udpeg omr\xE5"
                                 "de"));
            QGuiApplication::clipboard()->clear();
        });
    }
};

QTEST_MAIN(TestKuzWebPaletteWindow)
#include "test_kuz_web_palette_window.moc"
