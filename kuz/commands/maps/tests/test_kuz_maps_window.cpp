// The pictures and the WMS update in the main window off screen, on a copy of the demo
// project: a picture with its world file drawn under the data and hidden by "&Billeder",
// the picture window listing it, and the view update downloading a map from a loopback
// server on a worker thread while the window keeps turning, then drawing it. The
// screenshots go into the build folder.

#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/tests/loopback_sources.h"
#include "kuz/maps/tests/loopback_server.h"
#include "kuz/maps/web_source_files.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gdal.h>

#include <filesystem>
#include <fstream>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

// A world file that lays a picture of w x h pixels over the model box.
void writeWorld(const std::string& file, const view_type& box, int w) {
    const double p = (box.xmax - box.xmin) / w;
    std::ofstream(worldFileName(file)) << p << "\n0\n0\n"
                                       << -p << "\n"
                                       << std::fixed << -box.xmax + p / 2 << "\n"
                                       << box.ymax - p / 2 << "\n";
}

QByteArray png(QColor colour, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The map's world box: its corners at pixel (0, 0) and (width, height), as (E, N) of the
// terrain commands (E = -xp).
struct MapBox {
    double west = 0, south = 0, east = 0, north = 0;
};
MapBox mapBox(TKuzMainForm& form) {
    const QImage& image = form.findChild<MapWidget*>()->image();
    const auto a = form.editor().model.view.screenToWorld(0, 0);
    const auto b = form.editor().model.view.screenToWorld(image.width(), image.height());
    return {std::min(-a.x, -b.x), std::min(a.y, b.y), std::max(-a.x, -b.x), std::max(a.y, b.y)};
}

// The heights of the test grids: 10 + the column, so the grey picture runs from black on
// the west edge to white on the east edge.
constexpr int gridColumns = 64, gridRows = 48;
float gridHeight(int column) {
    return 10.0f + static_cast<float>(column);
}

// What the map shows before and after a grid is loaded, pixel by pixel.
struct GridLook {
    int blankBefore = 0, greyAfter = 0;     // the blank pixels, and how many turned grey
    int drawnBefore = 0, drawnKept = 0;     // the drawing's pixels (the points' markers, the
                                            // net), and how many kept their colour
    int blackBefore = 0, blackKept = 0;     // the markers' black pixels
    int pictureBefore = 0, pictureKept = 0; // the picture's green pixels, and how many stayed
};
GridLook compareLooks(const QImage& before, const QImage& after, QColor picture) {
    GridLook look;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor b = before.pixelColor(x, y), a = after.pixelColor(x, y);
            if (b == picture) {
                ++look.pictureBefore;
                look.pictureKept += a == picture;
            } else if (b == QColor(Qt::white)) {
                ++look.blankBefore;
                look.greyAfter += a.red() == a.green() && a.green() == a.blue() && a.red() < 250;
            } else {
                ++look.drawnBefore;
                look.drawnKept += a == b;
                if (b == QColor(Qt::black)) {
                    ++look.blackBefore;
                    look.blackKept += a == b;
                }
            }
        }
    return look;
}
} // namespace

class TestKuzMapsWindow : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    // The share of the map's pixels in this colour (the data is drawn over the picture).
    double share(TKuzMainForm& form, QColor colour) {
        const QImage& image = form.findChild<MapWidget*>()->image();
        int hits = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                hits += image.pixelColor(x, y) == colour;
        return hits / (double((image.width() + 3) / 4) * ((image.height() + 3) / 4));
    }

    // A green picture over the west half of the map, under the data.
    void loadHalfPicture(TKuzMainForm& form) {
        const std::string file = project() + "/vest.png";
        QVERIFY(QImage::fromData(png(QColor(30, 160, 60), 100, 150))
                    .save(QString::fromStdString(file)));
        view_type box = form.editor().model.view.current();
        const MapBox m = mapBox(form);
        box.xmin = -(m.west + m.east) / 2; // the west half: xp from -middle to -west
        box.xmax = -m.west;
        box.ymin = m.south;
        box.ymax = m.north;
        writeWorld(file, box, 100);
        PictureLoad how;
        how.redraw = true;
        QVERIFY(loadPicture(form.editor(), file, how) > 0);
    }
    // The grid lies under the picture and the drawing: the blank map turns grey, the data
    // and the picture keep their colours, and nothing asks to be saved on quitting.
    void checkGridUnderTheDrawing(test::DemoMainForm& demo, const QImage& before,
                                  const char* picture) {
        TKuzMainForm& form = demo.form;
        QVERIFY(form.editor().model.terrainGridActive);
        const QImage after = form.findChild<MapWidget*>()->image().copy();
        form.grab().save(shot(picture));
        const GridLook look = compareLooks(before, after, QColor(30, 160, 60));
        const QString figures =
            QString("blank %1 grey %2, drawn %3 kept %4, black %5 kept %6, picture %7 kept %8")
                .arg(look.blankBefore)
                .arg(look.greyAfter)
                .arg(look.drawnBefore)
                .arg(look.drawnKept)
                .arg(look.blackBefore)
                .arg(look.blackKept)
                .arg(look.pictureBefore)
                .arg(look.pictureKept);
        QVERIFY2(look.blankBefore > 1000 && look.greyAfter > 0.9 * look.blankBefore,
                 qPrintable(figures));
        QVERIFY2(look.drawnBefore > 1000 && look.drawnKept > 0.95 * look.drawnBefore,
                 qPrintable(figures));
        QVERIFY2(look.blackBefore > 50 && look.blackKept == look.blackBefore, qPrintable(figures));
        QVERIFY2(look.pictureBefore > 1000 && look.pictureKept > 0.99 * look.pictureBefore,
                 qPrintable(figures));
        // The grey runs from west to east as the heights do, across the east half.
        const QImage& image = after;
        const int y = image.height() / 2;
        int rising = 0, steps = 0;
        int last = -1;
        for (int x = image.width() / 2 + 4; x < image.width() - 4; x += 8) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue())
                continue; // a drawn object
            if (last >= 0) {
                ++steps;
                rising += c.red() >= last;
            }
            last = c.red();
        }
        QVERIFY2(steps > 10 && rising >= 0.9 * steps,
                 qPrintable(QString("%1 of %2").arg(rising).arg(steps)));
        QVERIFY(!form.editor().model.dataChanged);
        demo.ui.answerConfirm(platform::ConfirmAnswer::Cancel); // if it asked, stay open
        form.close();
        for (const std::string& asked : demo.ui.texts(platform::UiCallKind::Confirm))
            QVERIFY2(asked.find("Gem ") == std::string::npos, asked.c_str());
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }

    void pictureDrawnListedAndHidden() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;

        const std::string file = project() + "/ortofoto.png";
        QVERIFY(QImage::fromData(png(QColor(30, 160, 60), 200, 150))
                    .save(QString::fromStdString(file)));
        writeWorld(file, form.editor().model.view.current(), 200);
        PictureLoad how;
        how.redraw = true;
        const int slot = loadPicture(form.editor(), file, how);
        QCOMPARE(slot, 1);
        QVERIFY(form.editor().model.pictures[1].located);
        form.editor().plotpunkter();
        form.grab().save(shot("kuz-billede-kort.png"));
        QVERIFY2(share(form, QColor(30, 160, 60)) > 0.3,
                 qPrintable(QString::number(share(form, QColor(30, 160, 60)))));
        form.grab().save(shot("kuz-billede-kort.png"));

        QVERIFY(form.editor().runCommand("Billede2Click"));
        QWidget* window = form.findChild<QWidget*>("PictF");
        QVERIFY(window && window->isVisible());
        auto* list = window->findChild<QListWidget*>();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("ortofoto.png"));
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        window->grab().save(shot("kuz-billeder.png"));
        auto trigger = [&](const char* caption) {
            for (QAction* a : window->findChildren<QAction*>())
                if (a->text() == QString::fromUtf8(caption)) {
                    a->trigger();
                    return true;
                }
            return false;
        };
        // "&8 Bit" switches the bitmap to 8 bits and back.
        QVERIFY(trigger("&8 Bit"));
        QCOMPARE(render::pictureBitmap(form.editor().model.pictures[1])->depth(), 8);
        QVERIFY(trigger("&8 Bit"));
        QCOMPARE(render::pictureBitmap(form.editor().model.pictures[1])->depth(), 32);
        // The picture list written and read back: the same picture, placed as it was.
        const view_type placed = form.editor().model.pictures[1].Rect;
        ui.answerFile(project() + "/billeder.lis");
        QVERIFY(trigger("&Gem liste"));
        ui.answerFile(project() + "/billeder.lis");
        QVERIFY(trigger("&Hent liste"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("ortofoto.png"));
        const auto again = pictureListPlaces(form.editor().model);
        QCOMPARE(again.size(), std::size_t(1));
        const view_type& back =
            form.editor().model.pictures[static_cast<std::size_t>(again[0])].Rect;
        QVERIFY(std::abs(back.xmin - placed.xmin) < 1e-3 &&
                std::abs(back.ymax - placed.ymax) < 1e-3);

        QVERIFY(form.editor().runCommand("Billede1Click"));
        QCOMPARE(share(form, QColor(30, 160, 60)), 0.0);
    }

    // "&Grid-fil": an ASCII grid over the whole map drawn as its grey picture under the
    // picture and the data.
    void gridFileLiesUnderTheDrawing() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov4.ini").toStdString());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        loadHalfPicture(form);
        form.editor().plotpunkter();
        const QImage before = form.findChild<MapWidget*>()->image().copy();
        const MapBox m = mapBox(form);
        const double cell = std::max(m.east - m.west, m.north - m.south) * 1.2 / gridColumns;
        const std::string grid = project() + "/terraen.asc";
        {
            std::ofstream out(grid);
            out << std::fixed << "ncols " << gridColumns << "\nnrows " << gridRows << "\nxllcorner "
                << m.west - 0.05 * (m.east - m.west) << "\nyllcorner "
                << m.south - 0.05 * (m.north - m.south) << "\ncellsize " << cell
                << "\nNODATA_value -9999\n";
            for (int r = 0; r < gridRows; ++r)
                for (int c = 0; c < gridColumns; ++c)
                    out << gridHeight(c) << (c + 1 == gridColumns ? "\n" : " ");
        }
        demo.ui.answerFile(grid);
        QVERIFY(form.editor().runCommand("ArcInfogridfil2Click"));
        checkGridUnderTheDrawing(demo, before, "kuz-grid-fil.png");
    }

    // "Opdater WCS": the grid of the view from a loopback server, as a GeoTIFF made here
    // by GDAL, loaded as the terrain grid with its grey picture under the drawing.
    void wcsUpdateLoadsTheGrid() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov3.ini").toStdString());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        loadHalfPicture(form);
        form.editor().plotpunkter();
        const QImage before = form.findChild<MapWidget*>()->image().copy();
        const MapBox m = mapBox(form);
        const double cell = std::max(m.east - m.west, m.north - m.south) * 1.2 / gridColumns;
        const std::string tif = QString(m_dir.path() + "/served.tif").toStdString();
        {
            GDALAllRegister();
            GDALDatasetH d = GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), gridColumns,
                                        gridRows, 1, GDT_Float32, nullptr);
            const double west = m.west - 0.05 * (m.east - m.west);
            const double top = m.south - 0.05 * (m.north - m.south) + gridRows * cell;
            double transform[6] = {west, cell, 0, top, 0, -cell};
            GDALSetGeoTransform(d, transform);
            std::vector<float> heights(std::size_t(gridColumns) * gridRows);
            for (std::size_t i = 0; i < heights.size(); ++i)
                heights[i] = gridHeight(static_cast<int>(i % gridColumns));
            if (GDALRasterIO(GDALGetRasterBand(d, 1), GF_Write, 0, 0, gridColumns, gridRows,
                             heights.data(), gridColumns, gridRows, GDT_Float32, 0, 0) != CE_None)
                QFAIL("GeoTIFF not written");
            GDALClose(d);
        }
        std::ifstream in(tif, std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), {});
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Type: image/tiff\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        base::WebServiceList<base::WCS_Type> sources;
        test::useOnly(sources, test::loopbackWcs(server.url("/wcs")));
        QVERIFY(writeWcsServers(project() + "/kuzwcs.par", sources, nullptr));
        base::wcsServices() = {};
        const std::string grid = project() + "/dhm.tif";
        ui.answerFile(grid);
        QVERIFY(form.editor().runCommand("WCSUpdate1Click"));
        QVERIFY(QTest::qWaitFor([&] { return ui.status(0) == "OK...WCS-kort hentet..."; }, 20000));
        bool shown = false;
        for (int slot : pictureListPlaces(form.editor().model))
            shown =
                shown ||
                form.editor().model.pictures[static_cast<std::size_t>(slot)].PictName == "DHM_Pict";
        QVERIFY(shown);
        QVERIFY(server.received().find("REQUEST=GetCoverage") != std::string::npos);
        checkGridUnderTheDrawing(demo, before, "kuz-wcs-grid.png");
        base::wcsServices() = {};
    }

    void wmsUpdateRunsInTheBackgroundAndDrawsTheMap() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov2.ini").toStdString());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        // The server answers the picture of the size asked: the map's.
        const QSize mapSize = form.findChild<MapWidget*>()->size();
        const QByteArray image = png(QColor(200, 40, 40), mapSize.width(), mapSize.height());
        LoopbackServer map("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                           std::to_string(image.size()) + "\r\nConnection: close\r\n\r\n" +
                           image.toStdString());
        base::WMS_Type s;
        s.Navn = "Lokal";
        s.URL = map.url("/wms");
        s.RefSys = "EPSG:25832";
        s.Layers = "kort";
        s.Wmtver = "VERSION=1.1.1";
        s.maxWidth = "0";
        s.maxHeight = "0";
        s.Aktiv = true;
        s.imageType = "image/png";
        s.minScale = "0";
        s.maxScale = "0";
        s.loginString = "user=bruger";
        s.passwordString = "pw=hemmelig";
        base::WebServiceList<base::WMS_Type> sources;
        sources.services[0] = s;
        sources.lastIndex = 0;
        QVERIFY(writeWmsServers(project() + "/kuzwms.par", sources, nullptr));
        // The sources as the list window holds them, the password in memory.
        base::wmsServices() = sources;
        base::wmsServices().loaded = true;

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(5);
        mapsState(form.editor()).wmsShowRequest = true; // "Vis Request"
        QVERIFY(form.editor().runCommand("WMSUpdate1Click"));
        QVERIFY(!mapsState(form.editor()).wmsEnabled);
        QVERIFY(QTest::qWaitFor([&] { return mapsState(form.editor()).wmsEnabled; }, 20000));
        QVERIFY(ticks > 0);
        const auto places = pictureListPlaces(form.editor().model);
        QCOMPARE(places.size(), std::size_t(1));
        const Picture_type& p = form.editor().model.pictures[static_cast<std::size_t>(places[0])];
        QVERIFY(p.located);
        QVERIFY(QString::fromStdString(p.PictName).startsWith("wms_Lokal_"));
        form.grab().save(shot("kuz-wms-kort.png"));
        QVERIFY2(share(form, QColor(200, 40, 40)) > 0.3,
                 qPrintable(QString::number(share(form, QColor(200, 40, 40)))));
        QCOMPARE(QString::fromStdString(ui.status(0)), QString("OK...WMS-kort hentet..."));
        // The request shown with its password as asterisks; the file holds no password.
        const auto shownRequests = ui.texts(platform::UiCallKind::ShowInfo);
        QCOMPARE(shownRequests.size(), std::size_t(1));
        QVERIFY(shownRequests[0].find("&user=bruger&pw=********") != std::string::npos);
        QVERIFY(shownRequests[0].find("hemmelig") == std::string::npos);
        QVERIFY(map.received().find("pw=hemmelig") != std::string::npos);
        form.grab().save(shot("kuz-wms-kort.png"));

        // The web palette: its WMS button's menu lists the sources as it opens.
        QVERIFY(form.editor().runCommand("Web1Click"));
        QWidget* web = form.findChild<QWidget*>("menuw1");
        QVERIFY(web && web->isVisible());
        auto* sourceMenu = web->findChild<QMenu*>();
        emit sourceMenu->aboutToShow();
        QCOMPARE(sourceMenu->actions().size(), 1);
        QCOMPARE(sourceMenu->actions()[0]->text(), QString("Lokal"));
        QCOMPARE(sourceMenu->actions()[0]->objectName(), QString("SM0"));
        web->grab().save(shot("kuz-web-palet.png"));
        QVERIFY(form.editor().runCommand("Web1Click"));
        QVERIFY(!web->isVisible());

        // "&Admin": the list window over the sources; closing it writes the list back.
        QVERIFY(form.editor().runCommand("WEBMapServer1Click"));
        QWidget* list = form.findChild<QWidget*>("SourceList0");
        QVERIFY(list && list->isVisible());
        auto* lines = list->findChild<QListWidget*>();
        QCOMPARE(lines->count(), 1);
        QCOMPARE(lines->item(0)->text(), QString("Lokal"));
        QCOMPARE(lines->item(0)->checkState(), Qt::Checked);
        list->grab().save(shot("kuz-wms-liste.png"));
        // Switching the source off takes its map off the screen.
        lines->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(pictureListPlaces(form.editor().model).empty());
        std::filesystem::remove(project() + "/kuzwms.par");
        list->close();
        std::ifstream written(project() + "/kuzwms.par");
        std::string line;
        QVERIFY(std::getline(written, line));
        QVERIFY(line.rfind("Lokal;", 0) == 0);
        base::wmsServices() = {};
    }
};

QTEST_MAIN(TestKuzMapsWindow)
#include "test_kuz_maps_window.moc"
