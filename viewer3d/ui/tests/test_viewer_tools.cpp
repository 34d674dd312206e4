// The viewer's tools under a real X server on a small terrain: the drape picture and the
// analyses drawn on the surface (pixels read back), terrain editing with "Fortryd" and the
// saved grid, measuring, the drawing tool with its keys and "Gem data", deleting, the code
// windows and the pictures. Screenshots of the windows go to the build folder.

#include "base/core/terrain_grid.h"
#include "base/ui/tests/scripted_user.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/object_commands.h"
#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/code_windows.h"
#include "viewer3d/ui/colour_scale_dialog.h"
#include "viewer3d/ui/general_tab.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/objects_tab.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/terrain_tab.h"
#include "viewer3d/ui/tool_windows.h"

#include "base/ui/material_editor.h"
#include "base/ui/stock_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

using namespace zov::viewer3d;
using zov::platform::UiCallKind;

namespace {

QString buildFolder() {
    return qEnvironmentVariable("ZOV_BUILD_DIR");
}

bool copyDemo(const QString& to) {
    const QDir from(qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo"));
    for (const QString& name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), to + QLatin1Char('/') + name))
            return false;
    return true;
}

QImage frameOf(SceneView* view) {
    QElapsedTimer timer;
    timer.start();
    QImage frame;
    while (timer.elapsed() < 5000) {
        QTest::qWait(50);
        frame = view->grabFramebuffer();
        if (frame.size() == view->size() && !frame.isNull())
            break;
    }
    return frame;
}

// Pixels where red clearly leads (the marks and hidden cells), and where blue does; the
// on-screen controls in the bottom left corner are left out.
int reddish(const QImage& frame) {
    int n = 0;
    for (int y = 0; y < frame.height() - 220; y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QColor c(frame.pixel(x, y));
            n += c.red() > 120 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    return n;
}
int blueish(const QImage& frame) {
    int n = 0;
    for (int y = 0; y < frame.height() - 220; y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QColor c(frame.pixel(x, y));
            n += c.blue() > 120 && c.red() < 60 && c.green() < 60 ? 1 : 0;
        }
    return n;
}

// Channels within `tolerance` of each other.
bool near(QColor a, QColor b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
QColor colourOf(const Colour& c) {
    return QColor::fromRgbF(c.r, c.g, c.b);
}
int pixelsChanged(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); y += 2)
        for (int x = 0; x < std::min(a.width(), b.width()); x += 2)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project with a 40 x 30 grid sloping up to the north-east, a 3D code table with a line,
// a cube and an area code, and a catalogue with a line of three points.
struct Project {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    bool make() {
        if (!copyDemo(dir.path()))
            return false;
        QFile grid(path(QStringLiteral("terrain.asc")));
        if (!grid.open(QIODevice::WriteOnly))
            return false;
        QByteArray text = "ncols 40\r\nnrows 30\r\nxllcorner 575000\r\nyllcorner 6224000\r\n"
                          "cellsize 2\r\nNODATA_value -9999\r\n";
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 40; ++c)
                text += QByteArray::number(40 + r * 0.2 + c * 0.1, 'f', 2) + ' ';
            text += "\r\n";
        }
        grid.write(text);
        grid.close();
        QFile table(path(QStringLiteral("tools3d.kod")));
        if (!table.open(QIODevice::WriteOnly))
            return false;
        table.write("999   ZOV kodetabel V6 (2026.12.16) #3D\r\n"
                    "    LINE       K1 $0000FF00 - 2.00\r\n"
                    "    CUBE        C $00FF0000 - 4.00\r\n"
                    " POLYGON      BYG $004080FF - 1.00 0.00 0.00 0.00\r\n"
                    "   POINT       PT $0000FFFF - 1.00\r\n");
        table.close();
        QFile par(path(QStringLiteral("kelu.par")));
        if (!par.open(QIODevice::Append))
            return false;
        par.write(QByteArray("237 ") + path(QStringLiteral("tools3d.kod")).toLocal8Bit() + "\r\n");
        par.close();
        QFile catalogue(path(QStringLiteral("line.pkt")));
        if (!catalogue.open(QIODevice::WriteOnly))
            return false;
        // A line of code K1 across the grid (northing, easting in the "NE" order).
        catalogue.write(" 6 L1 K1.1 6224010.000 575010.000 45.000 ---------- 0 0\r\n"
                        " 6 L2 K1.1 6224030.000 575030.000 46.000 ---------- 0 0\r\n"
                        " 6 L3 K1.9 6224040.000 575060.000 47.000 ---------- 0 0\r\n"
                        " 6 H1 BYG.1 6224012.000 575040.000 46.000 ---------- 0 0\r\n"
                        " 6 H2 BYG.1 6224012.000 575050.000 46.000 ---------- 0 0\r\n"
                        " 6 H3 BYG.1 6224020.000 575050.000 46.000 ---------- 0 0\r\n"
                        " 6 H4 BYG.8 6224020.000 575040.000 46.000 ---------- 0 0\r\n"
                        " 6 P1 PT.0 6224002.000 575002.000 41.000 ---------- 0 0\r\n"
                        " 6 P2 PT.0 6224004.000 575004.000 41.000 ---------- 0 0\r\n"
                        " 6 P3 PT.0 6224006.000 575006.000 41.000 ---------- 0 0\r\n"
                        " 6 P4 PT.0 6224008.000 575008.000 41.000 ---------- 0 0\r\n");
        catalogue.close();
        return true;
    }
};

} // namespace

class TestViewerTools : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> open(Project& project, zov::platform::FakeUiPort& port) {
        Q_UNUSED(port);
        auto window = std::make_unique<TfrmMain>(std::vector<std::string>{
            project.dir.path().toStdString(), project.path("terrain.asc").toStdString(), "-",
            project.path("line.pkt").toStdString()});
        window->resize(1100, 750);
        if (!window->FormCreate())
            return nullptr;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        // Looking down onto the grid from the south-west.
        window->camera().target = {0, 45 * window->geometry().dataHeightScale, 0};
        window->camera().eye = {-30, 70, -20};
        window->navigateUpdate();
        return window;
    }

private slots:
    // Qt's own dialogs (the colour dialog) in Danish, as the program shows them.
    void initTestCase() { zov::base::installDanishTranslations(); }

    // The drape spans the grid: its top half (north) red, its bottom half blue; both show
    // on the lit surface. Visibility and "Int." paint cells red on the plain surface, "X"
    // clears the analysis.
    void drapeAndAnalysesOnTheSurface() {
        Project project;
        QVERIFY(project.make());
        QImage drape(64, 48, QImage::Format_RGB32);
        drape.fill(Qt::blue);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 64; ++x)
                drape.setPixel(x, y, qRgb(255, 0, 0));
        QVERIFY(drape.save(project.path(QStringLiteral("drape.png"))));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        const QImage plain = frameOf(window->view());
        plain.save(buildFolder() + QStringLiteral("/viewer3d_terrain_plain.png"));
        QCOMPARE(reddish(plain), 0);
        QVERIFY(window->terrainTab().loadDrape(
            project.path(QStringLiteral("drape.png")).toStdString()));
        QImage frame = frameOf(window->view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_drape.png")));
        QVERIFY2(reddish(frame) > 500, qPrintable(QString::number(reddish(frame))));
        QVERIFY2(blueish(frame) > 500, qPrintable(QString::number(blueish(frame))));
        // A picture that does not read: a message, the drape mode left.
        QFile broken(project.path(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QVERIFY(!window->terrainTab().loadDrape(
            project.path(QStringLiteral("broken.png")).toStdString()));
        QCOMPARE(int(port.texts(UiCallKind::ShowError).size()), 1);
        frame = frameOf(window->view());
        QCOMPARE(reddish(frame), 0);

        // The colour scale from white (lowest) to black; the dialog's picture saved.
        {
            ColourScale scale;
            scale.minValue = 40;
            scale.maxValue = 50;
            scale.spectrum = false;
            scale.minColour = 0xFFFFFF;
            scale.maxColour = 0;
            Tdan3DBitmapF dialog(scale, window.get());
            dialog.minField()->setText(QStringLiteral("4O")); // a letter O
            QVERIFY(!dialog.takeScale());
            dialog.minField()->setText(QStringLiteral("40"));
            QVERIFY(dialog.takeScale());
            QVERIFY(dialog.grab().save(buildFolder() + QStringLiteral("/viewer3d_farver.png")));
            window->terrainTab().colourCoding(dialog.scale());
            const QImage coded = frameOf(window->view());
            QVERIFY(coded.save(buildFolder() + QStringLiteral("/viewer3d_farvekodet.png")));
            QCOMPARE(reddish(coded), 0);
        }
        window->terrainTab().showDrape(false); // the analyses show on the plain surface
        // Visibility from a target in the low south-west corner of a rising grid.
        window->terrainTab().visibility(100);
        int hidden = 0;
        for (std::uint32_t v : window->cellColours().values)
            hidden += v == 255 ? 1 : 0;
        window->terrainTab().markInterval(43, 44);
        const QImage analysed = frameOf(window->view());
        QVERIFY(analysed.save(buildFolder() + QStringLiteral("/viewer3d_synlighed.png")));
        QVERIFY(reddish(analysed) > 50);
        // The marked height band is exactly the cells strictly between 43 and 44 m.
        int marked = 0, expected = 0;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c) {
                const double z = window->grid()->pts[r][c];
                expected += z > 43 && z < 44 ? 1 : 0;
                marked += window->editMarks()->at(r, c) == 255 ? 1 : 0;
            }
        QCOMPARE(marked, expected);
        Q_UNUSED(hidden);
        window->terrainTab().clearCellColours();
        for (std::uint32_t v : window->cellColours().values)
            QCOMPARE(v, 0u);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Rel" with brush 3 at the target raises the 3 x 3 cells once; a second "Punkt" raises
    // nothing until "Accept"; "Fortryd" gives every cell its height back exactly; the saved
    // grid equals the edited grid's own save byte for byte and reads back as it.
    void terrainEditingUndoAndSave() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        const zov::base::GridHeights before = window->grid()->pts;
        TDHMRedF* editor = window->terrainTab().openTerrainEditor();
        QTest::qWait(100);
        QVERIFY(editor->grab().save(buildFolder() + QStringLiteral("/viewer3d_dhm.png")));
        editor->showSettings(1, 3, 1);
        editor->onSettingsChanged();
        window->camera().target = {0.2, 0, 0.3};
        window->terrainTab().terrainPoint();
        int raised = 0;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c) {
                const float d = window->grid()->pts[r][c] - before[r][c];
                QVERIFY(d == 0 || std::abs(d - 1) < 1e-5);
                raised += d != 0 ? 1 : 0;
            }
        // Brush 3: the 3 x 3 cells, more where the brush is turned to the view.
        QVERIFY2(raised >= 9 && raised <= 16, qPrintable(QString::number(raised)));
        // A raise of 1 m on each 2 m cell: 4 m³ of fill per cell.
        QCOMPARE(editor->volumeMinus(), QString::number(raised * 4.0, 'f', 3));
        window->terrainTab().terrainPoint();
        QCOMPARE(editor->volumeMinus(), QStringLiteral("0.000"));
        window->terrainTab().undoTerrain();
        for (int r = 0; r <= 30; ++r)
            for (int c = 0; c <= 40; ++c)
                QCOMPARE(window->grid()->pts[r][c], before[r][c]);
        // Edit again, save through the dialog, and compare with the grid's own writing.
        window->terrainTab().terrainPoint();
        const QString saved = project.path(QStringLiteral("zov3d.asc"));
        port.answerFile(saved.toStdString());
        editor->button(QStringLiteral("Gem"))->click();
        const QString reference = project.path(QStringLiteral("reference.asc"));
        QVERIFY(window->grid()->savefile(reference.toStdString()).ok);
        QCOMPARE(bytesOf(saved), bytesOf(reference));
        zov::base::TGrd back;
        QVERIFY(back.Loadfromfile(saved.toStdString()).ok);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
                QVERIFY(std::abs(back.pts[r][c] - window->grid()->pts[r][c]) < 1e-3);
        // "Kode": every object of the code K1 (the catalogue's line) edited as if picked.
        window->terrainTab().acceptTerrain();
        int k1 = -1;
        for (int i = 0; i < int(window->usedCodes().size()); ++i)
            if (window->usedCodes()[std::size_t(i)].code == "K1")
                k1 = i;
        QVERIFY(k1 >= 0);
        const zov::base::GridHeights beforeCode = window->grid()->pts;
        port.answerChoice(k1);
        editor->button(QStringLiteral("Kode"))->click();
        int changedByCode = 0;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
                changedByCode += window->grid()->pts[r][c] != beforeCode[r][c] ? 1 : 0;
        QVERIFY(changedByCode > 10);
        QVERIFY(!editor->volumeMinus().isEmpty());
        // Closing asks about the edited terrain; No keeps the file as saved.
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
        QCOMPARE(port.texts(UiCallKind::Confirm).back(), std::string("Gem rettet DHM?"));
    }

    // "Init" at the target, then the target 10 cells further and the fields show the
    // distances; a line picked gives its profile, written to profile.pkt.
    void measuringAndProfile() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->cameraTab().zSnap()->setChecked(false);
        const double k = window->geometry().dataHeightScale;
        window->camera().target = {0, 45 * k, 0};
        window->navigateUpdate();
        window->terrainTab().startMeasure();
        window->camera().target = {3, 49 * k, 4}; // 5 cells = 10 m away, 4 m up
        window->navigateUpdate();
        QCOMPARE(window->terrainTab().measurement().dXY, 10.0);
        QVERIFY(std::abs(window->terrainTab().measurement().dZ - 4) < 1e-9);
        QVERIFY(std::abs(window->terrainTab().measurement().dXYZ - std::sqrt(116.0)) < 1e-9);
        window->terrainTab().showMeasureLines(true);
        QVERIFY(frameOf(window->view()).save(buildFolder() + QStringLiteral("/viewer3d_maal.png")));
        // Without a picked line the profile says so.
        window->terrainTab().profile(1);
        QCOMPARE(port.texts(UiCallKind::ShowError).back(), std::string("Udpeg f\xf8rst linje ..."));
        window->selectLine(0);
        window->terrainTab().profile(0); // a spacing of 0 samples nothing and asks for no file
        QCOMPARE(port.texts(UiCallKind::ShowError).back(),
                 std::string("Profilet har ingen l\xe6ngde (eller strokeafstanden er 0)"));
        port.answerFile(project.path(QStringLiteral("profile.pkt")).toStdString());
        window->terrainTab().profile(1);
        const QByteArray profile = bytesOf(project.path(QStringLiteral("profile.pkt")));
        const QList<QByteArray> lines = profile.split('\n');
        QVERIFY(lines.size() > 40);
        QVERIFY(lines.front().contains("Profile"));
        QVERIFY(profile.endsWith("\r\n"));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The drawing tool: T starts, X places three points, T finishes: a K1 line with the
    // numbers K1.11, K1.12, K1.93. A cube deleted with Ctrl+D writes no record; "Gem data"
    // numbers everything 1, 2, 3 ...
    void drawingDeleteAndSaveData() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        TobjRedF* tool = window->objectsTab().openDrawing();
        QCOMPARE(tool->codeBox()->count(), 3);
        QCOMPARE(tool->codeBox()->itemText(0), QStringLiteral("K1 | LINE"));
        const int linesBefore = window->objects().count(ObjectKind::Line);
        window->activateWindow();
        window->view()->setFocus();
        QTest::qWait(50);
        // A key acts at the next 50 ms poll while it is held.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyPress(window->view(), k, m);
            window->HandleKeys();
            QTest::keyRelease(window->view(), k, m);
        };
        const double k = window->geometry().dataHeightScale;
        const Vec3 places[3] = {{-5, 44 * k, -5}, {0, 45 * k, 0}, {5, 46 * k, 2}};
        tool->drawButton()->click(); // start
        QVERIFY(window->objectsTab().drawing());
        for (const Vec3& p : places) {
            window->camera().target = p;
            window->objectsTab().placePoint();
        }
        QVERIFY(frameOf(window->view()).save(buildFolder() + QStringLiteral("/viewer3d_tegn.png")));
        QVERIFY(tool->grab().save(buildFolder() + QStringLiteral("/viewer3d_tegn_vindue.png")));
        tool->drawButton()->click(); // finish
        QVERIFY(!window->objectsTab().drawing());
        QCOMPARE(window->objects().count(ObjectKind::Line), linesBefore + 1);
        const auto& added = window->newPointList();
        QCOMPARE(int(added.size()), 3);
        QVERIFY(added[0].find(" K1.11 ") != std::string::npos);
        QVERIFY(added[1].find(" K1.12 ") != std::string::npos);
        QVERIFY(added[2].find(" K1.93 ") != std::string::npos);
        QVERIFY(added[2].find(" NEW ") != std::string::npos);
        QVERIFY(window->newDataChanged());

        // A cube of code C, drawn by the keys: T, X, T.
        tool->codeBox()->setCurrentIndex(1);
        window->camera().target = {2, 45 * k, -3};
        key(Qt::Key_T);
        QVERIFY(window->objectsTab().drawing());
        key(Qt::Key_X);
        key(Qt::Key_T);
        QVERIFY(!window->objectsTab().drawing());
        QCOMPARE(int(window->newPointList().size()), 4);
        QVERIFY(window->newPointList()[3].find(" C.01 ") != std::string::npos);

        // "Gem data" before and after deleting the cube.
        const QString first = project.path(QStringLiteral("alle.pkt"));
        port.answerFile(first.toStdString());
        window->objectsTab().saveData();
        const QList<QByteArray> all = bytesOf(first).trimmed().split('\n');
        const int cubes = window->objects().count(ObjectKind::Cube);
        window->selectObject(ObjectKind::Cube, cubes - 1);
        key(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(isDeleted(window->objects().table(ObjectKind::Cube).back()));
        const QString second = project.path(QStringLiteral("newpnt.pkt"));
        port.answerFile(second.toStdString());
        window->objectsTab().saveData();
        const QList<QByteArray> kept = bytesOf(second).trimmed().split('\n');
        QCOMPARE(kept.size(), all.size() - 1);
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(kept[i].startsWith(" 6 " + QByteArray::number(i + 1) + " ") ||
                         kept[i].contains(" " + QByteArray::number(i + 1) + " "),
                     kept[i].constData());
        QVERIFY(!bytesOf(second).contains("C.0"));
        QVERIFY(!window->newDataChanged());
        window->close();
    }

    // "Koder/Materialer": "&Indsæt" at the end and "&Anvend" give a new entry 999 of type
    // POLYGON; "Koder": "&Sluk alle" and "&Anvend" hide every object built.
    void codeWindows() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        TshMCodeFrm* codes = window->objectsTab().openCodeWindow();
        QTest::qWait(100);
        QCOMPARE(codes->grid()->rowCount(), 4);
        QCOMPARE(codes->grid()->item(1, 2)->text(), QStringLiteral("$00FF0000"));
        QVERIFY(
            codes->grab().save(buildFolder() + QStringLiteral("/viewer3d_koder_materialer.png")));
        codes->grid()->setCurrentCell(3, 0);
        codes->insertRow();
        QVERIFY2(codes->Anvend(), port.texts(UiCallKind::ShowError).empty()
                                      ? ""
                                      : port.texts(UiCallKind::ShowError).back().c_str());
        QCOMPARE(window->codeTable().count(), 5);
        QCOMPARE(window->codeTable().entry(5).mat_code, std::string("999"));
        QCOMPARE(window->codeTable().entry(5).mat_type, std::string("POLYGON"));
        QVERIFY(window->codeTable().changed);
        // A colour that is not one stops "&Gem" with its message; the table stays.
        codes->grid()->item(0, 2)->setText(QStringLiteral("$XYZ"));
        QVERIFY(!codes->Gem());
        QCOMPARE(window->codeTable().count(), 5);

        TshUCodeFrm* used = window->objectsTab().openUsedCodes();
        QTest::qWait(100);
        QVERIFY(used->list()->count() >= 1);
        QVERIFY(used->grab().save(buildFolder() + QStringLiteral("/viewer3d_koder.png")));
        used->setAll(false);
        used->apply();
        for (const SceneObject& line : window->objects().table(ObjectKind::Line))
            QVERIFY(!line.visible);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The sun at 56 N, 12 E (UTM 32 from cs2cs) on 21 June at 12:00 GMT+01:00 stands at
    // azimuth 174.3 and altitude 57.4, as the worked values say; 25:00 is refused with its
    // message and the sun keeps its place; shadows then trace towards it.
    void sunPositionAndShadows() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->lightTab().sunField(0)->setText(QStringLiteral("687071.439"));
        window->lightTab().sunField(1)->setText(QStringLiteral("6210141.327"));
        window->lightTab().sunField(2)->setText(QStringLiteral("2026-06-21"));
        window->lightTab().sunField(3)->setText(QStringLiteral("12:00"));
        QCOMPARE(window->lightTab().timeZoneBox()->currentText().left(9),
                 QStringLiteral("GMT+01:00"));
        QVERIFY2(window->lightTab().sunOn(true),
                 port.texts(UiCallKind::ShowError).empty()
                     ? ""
                     : port.texts(UiCallKind::ShowError).back().c_str());
        QCOMPARE(window->lightTab().sunAzimuthLabel(), QStringLiteral("174.3"));
        QCOMPARE(window->lightTab().sunAltitudeLabel(), QStringLiteral(" 57.4"));
        const Vec3 placed = window->lightTab().sunLight();
        QVERIFY(placed.y > 0);
        window->lightTab().sunField(3)->setText(QStringLiteral("25:00"));
        QVERIFY(!window->lightTab().computeSun());
        QCOMPARE(port.texts(UiCallKind::ShowError).back(),
                 std::string("Ugyldigt klokkesl\xe6t: 25:00 (tt:mm, 00:00 til 23:59)"));
        QCOMPARE(window->lightTab().sunLight().x, placed.x);
        QCOMPARE(window->lightTab().sunAzimuthLabel(), QStringLiteral("174.3"));
        // A wall of 60 m across the grid's middle row shades the cells north of it when
        // the sun stands low in the south.
        window->lightTab().sunField(3)->setText(QStringLiteral("12:00"));
        window->lightTab().sunField(2)->setText(QStringLiteral("2026-12-21"));
        QVERIFY(window->lightTab().computeSun());
        TDHMRedF* editor = window->terrainTab().openTerrainEditor();
        editor->showSettings(60, 3, 0); // "Abs" 60 m with a brush of 3 cells
        editor->onSettingsChanged();
        window->camera().target = {0, 0, 0};
        window->terrainTab().terrainPoint();
        window->lightTab().shadows(true);
        int row = 0, column = 0;
        window->sceneTerrainForTests().cellOf(0, 0, row, column);
        QCOMPARE(window->cellColours().at(row + 3, column), 255u); // north of the wall
        QCOMPARE(window->cellColours().at(row - 3, column), 0u);   // south, in the sun
        const QImage frame = frameOf(window->view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_skygger.png")));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Vis objekt": a polygon of four nodes shows four vertex nodes of four values; a line's
    // edited height moves its vertex; a value that is no number stops with its message.
    void objectInspector() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        TVisObjF inspector(window.get());
        QVERIFY(!window->objectsTab().fillInspector(inspector));
        QCOMPARE(port.texts(UiCallKind::ShowError).back(),
                 std::string("Udpeg f\xf8rst objekt ..."));
        QCOMPARE(window->objects().count(ObjectKind::Polygon), 1);
        window->selectObject(ObjectKind::Polygon, 0);
        QVERIFY(window->objectsTab().fillInspector(inspector));
        QTreeWidgetItem* root = inspector.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("BYG(TGLPolygon)"));
        QCOMPARE(root->childCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(root->child(i)->childCount(), 4);
        QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("6224012.000"));
        window->selectLine(0);
        QVERIFY(window->objectsTab().fillInspector(inspector));
        root = inspector.tree()->topLevelItem(0);
        QCOMPARE(root->childCount(), 3);
        inspector.tree()->setCurrentItem(root->child(1)->child(2));
        QVERIFY(inspector.applyButton()->isEnabled());
        root->child(1)->child(2)->setText(0, QStringLiteral("50.000"));
        QVERIFY(window->objectsTab().applyInspector(inspector));
        const Vec3 moved = window->objects().table(ObjectKind::Line)[0].nodes[1];
        QVERIFY(std::abs(moved.y - 50 * window->geometry().dataHeightScale) < 1e-6);
        QVERIFY(inspector.grab().save(buildFolder() + QStringLiteral("/viewer3d_vis_objekt.png")));
        root->child(0)->child(2)->setText(0, QStringLiteral("4x"));
        QVERIFY(!window->objectsTab().applyInspector(inspector));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Hent 3D-symbol": the model placed through "Placering" becomes a catalogue point with
    // the geometry digit 0 and a 3DS entry of its code; a second symbol of that code asks
    // before it overwrites the entry, and No leaves the table as it was.
    void fetchingSymbols() {
        Project project;
        QVERIFY(project.make());
        QFile model(project.path(QStringLiteral("hus.obj")));
        QVERIFY(model.open(QIODevice::WriteOnly));
        model.write("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
        model.close();
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        QVERIFY(window->objectsTab().placementDialog());
        zov::base::test::whenModal<TplaceringF>([](TplaceringF* placing) {
            placing->value(0)->setValue(3);
            placing->value(9)->setValue(2);
            placing->accept();
        });
        port.answerFile(project.path(QStringLiteral("hus.obj")).toStdString());
        const int entries = window->codeTable().count();
        QVERIFY(window->objectsTab().fetchSymbol());
        QCOMPARE(window->codeTable().count(), entries + 1);
        const table_data_3d& entry = window->codeTable().entry(entries + 1);
        QCOMPARE(entry.mat_code, std::string("100"));
        QCOMPARE(entry.mat_type, std::string("3DS"));
        QCOMPARE(entry.mat_scale, 2.0f);
        QVERIFY(window->inputList().back().find(" 100 ") != std::string::npos);
        QVERIFY(window->inputList().back().find(" 100.0 ") != std::string::npos);
        QCOMPARE(window->objects().table(ObjectKind::Symbol).back().Hint, std::string("100,100.0"));
        // The same code again: asked, No keeps the entry.
        zov::base::test::whenModal<TplaceringF>([](TplaceringF* placing) {
            placing->value(9)->setValue(5);
            placing->accept();
        });
        port.answerFile(project.path(QStringLiteral("hus.obj")).toStdString());
        port.answerAccept(false);
        QVERIFY(window->objectsTab().fetchSymbol());
        QCOMPARE(port.texts(UiCallKind::Accept).back(),
                 std::string("Kode findes i kodetabel - Overskriv kode-linie?"));
        QCOMPARE(window->codeTable().count(), entries + 1);
        QCOMPARE(window->codeTable().entry(entries + 1).mat_scale, 2.0f);
        // A file that is no model: its message, nothing placed.
        QFile junk(project.path(QStringLiteral("junk.obj")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.close();
        const int symbols = window->objects().count(ObjectKind::Symbol);
        zov::base::test::whenModal<TplaceringF>([](TplaceringF* placing) { placing->accept(); });
        port.answerFile(project.path(QStringLiteral("junk.obj")).toStdString());
        QVERIFY(!window->objectsTab().fetchSymbol());
        QCOMPARE(window->objects().count(ObjectKind::Symbol), symbols);
        // "&Redigér symbol": moved by an offset and turned a quarter; Yes keeps the turn in
        // the entry, and the rebuilt symbol stands at its catalogue point again.
        const int placed = symbols - 2; // the first symbol of this test
        window->selectObject(ObjectKind::Symbol, placed);
        TeditPlaceringF* editor = window->objectsTab().editSymbol();
        QVERIFY(editor != nullptr);
        editor->value(0)->setValue(5);
        editor->value(3)->setValue(90);
        const SceneObject& moving =
            window->objects().table(ObjectKind::Symbol)[std::size_t(placed)];
        QVERIFY(std::abs(moving.position.x - 8) < 1e-9);
        QVERIFY(
            editor->grab().save(buildFolder() + QStringLiteral("/viewer3d_rediger_symbol.png")));
        port.answerConfirm(zov::platform::ConfirmAnswer::Yes);
        editor->close();
        const table_data_3d& turned = window->codeTable().entry(entries + 1);
        // The up vector (0, 0, 1) turned a quarter about the vertical lies along X.
        QVERIFY(std::abs(std::abs(turned.mat_txtCoord[0]) - 1) < 1e-5);
        QVERIFY(!turned.mat_pickable);
        bool atItsPoint = false;
        for (const SceneObject& o : window->objects().table(ObjectKind::Symbol))
            atItsPoint = atItsPoint || (std::abs(o.position.x - 3) < 1e-6 && o.Hint == "100,100");
        QVERIFY(atItsPoint);
        QVERIFY(
            frameOf(window->view()).save(buildFolder() + QStringLiteral("/viewer3d_symbol.png")));
        port.answerConfirm(zov::platform::ConfirmAnswer::No); // "Gem kodetabel?"
        window->close();
    }

    // Looking level over the grid, the top of the view is sky: its pixel has the dome's
    // colour at that elevation by day, by night, and by day again (the 15 degree border);
    // without the sky the background colour. The background picture covers the sky but not
    // the terrain; a picture that does not read keeps the old one.
    void skyDomeAndBackgroundPicture() {
        Project project;
        QVERIFY(project.make());
        QImage orange(32, 32, QImage::Format_RGB32);
        orange.fill(QColor(255, 128, 0));
        QVERIFY(orange.save(project.path(QStringLiteral("baggrund.png"))));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->cameraTab().zSnap()->setChecked(false);
        const double k = window->geometry().dataHeightScale;
        window->camera().eye = {-25, 60 * k, 0};
        window->camera().target = {0, 60 * k, 0};
        window->navigateUpdate();
        window->generalTab().setSkyShown(true);
        SceneView* view = window->view();
        const QPoint top(view->width() / 2, 2), ground(view->width() / 2, view->height() - 100);
        osg::Vec3d origin, direction;
        double slope = 0;
        QVERIFY(view->rayThrough(top, origin, direction, slope));
        const double elevation = std::asin(direction.y()) * 180 / M_PI;
        QVERIFY(elevation > 25 && elevation < 35);
        auto skyAtTop = [&] {
            return colourOf(*skyColourAt(window->generalTab().sky(), elevation));
        };
        QImage frame = frameOf(view);
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_himmel.png")));
        QVERIFY2(near(QColor(frame.pixel(top)), skyAtTop()),
                 qPrintable(QColor(frame.pixel(top)).name() + " " + skyAtTop().name()));
        const QColor terrain(frame.pixel(ground));
        QVERIFY(!near(terrain, skyAtTop(), 30));
        window->generalTab().setNightSky(true);
        frame = frameOf(view);
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_nat.png")));
        QVERIFY2(near(QColor(frame.pixel(top)), skyAtTop()),
                 qPrintable(QColor(frame.pixel(top)).name() + " " + skyAtTop().name()));
        window->generalTab().setNightSky(false);
        QCOMPARE(window->generalTab().sky().bands[0].stopAngle, 15.0);
        frame = frameOf(view);
        QVERIFY(near(QColor(frame.pixel(top)), skyAtTop()));
        window->generalTab().setSkyShown(false);
        frame = frameOf(view);
        QVERIFY(near(QColor(frame.pixel(top)), QColor(108, 146, 180), 1));
        window->generalTab().setSkyShown(true);

        QVERIFY(window->generalTab().loadBackgroundPicture(
            project.path(QStringLiteral("baggrund.png")).toStdString()));
        frame = frameOf(view);
        QVERIFY(!near(QColor(frame.pixel(top)), QColor(255, 128, 0))); // not shown yet
        window->generalTab().showBackgroundPicture(true);
        frame = frameOf(view);
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_baggrund.png")));
        QCOMPARE(QColor(frame.pixel(top)), QColor(255, 128, 0));
        QCOMPARE(QColor(frame.pixel(ground)), terrain); // the terrain lies in front of it
        QFile broken(project.path(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QVERIFY(!window->generalTab().loadBackgroundPicture(
            project.path(QStringLiteral("broken.png")).toStdString()));
        QVERIFY(port.texts(UiCallKind::ShowError).back().find(" kan ikke l\xe6ses !") !=
                std::string::npos);
        frame = frameOf(view);
        QCOMPARE(QColor(frame.pixel(top)), QColor(255, 128, 0));
        // "Vælg" cancelled changes nothing; the picture is part of the view picture.
        window->generalTab().chooseBackgroundPicture();
        window->generalTab().showBackgroundPicture(false);
        frame = frameOf(view);
        QVERIFY(near(QColor(frame.pixel(top)), skyAtTop()));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Vis": the flare at the target is grey; the pointer on it turns it red and shows the
    // target's height beside it; off it, grey again and no height.
    void targetFlare() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->cameraTab().zSnap()->setChecked(false);
        window->cameraTab().showTargetSprite(true);
        const Vec3 t = window->camera().target;
        QPointF at;
        QVERIFY(window->view()->widgetPointOf(osg::Vec3d(t.x, t.y, t.z), at));
        const QPoint centre = at.toPoint();
        QImage frame = frameOf(window->view());
        QColor c(frame.pixel(centre));
        QVERIFY2(std::abs(c.red() - c.green()) < 12 && c.red() > 150, qPrintable(c.name()));
        window->cameraTab().hoverTargetSprite(centre + QPoint(8, -8));
        QVERIFY(window->cameraTab().targetSpriteRed());
        QVERIFY(window->targetHeightLabel()->isVisible());
        // The height field's value (one decimal) in the height format.
        const double field = std::round(t.y / window->geometry().dataHeightScale * 10) / 10;
        QCOMPARE(window->targetHeightLabel()->text(), QString::number(field, 'f', 3));
        frame = frameOf(window->view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_sigtepunkt_flare.png")));
        c = QColor(frame.pixel(centre));
        QVERIFY2(c.red() > 200 && c.green() < 90, qPrintable(c.name()));
        window->cameraTab().hoverTargetSprite(centre + QPoint(20, 0)); // 20 pixels is off it
        QVERIFY(!window->cameraTab().targetSpriteRed());
        QVERIFY(!window->targetHeightLabel()->isVisible());
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The camera light: red light makes the plain terrain red; a spot of 5 degrees leaves
    // the view's side dark while its middle stays lit; brightness 99 lights more than 1.
    void cameraLightColourSpotAndStrength() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        SceneView* view = window->view();
        const QPoint middle(view->width() / 2, view->height() / 2);
        const QPoint side(view->width() / 2 - 170, view->height() / 2 + 60);
        window->lightTab().setCameraLightStrength(50);
        const QImage white = frameOf(view);
        window->lightTab().setLightColour(3, 0x0000FF); // red
        const QImage red = frameOf(view);
        QVERIFY(red.save(buildFolder() + QStringLiteral("/viewer3d_kameralys_rod.png")));
        QColor c(red.pixel(middle));
        QVERIFY2(c.red() > c.green() + 60, qPrintable(c.name()));
        window->lightTab().setLightColour(3, 0xFFFFFF);
        QCOMPARE(frameOf(view).pixel(middle), white.pixel(middle));
        window->lightTab().setSpotWidth(5);
        const QImage spot = frameOf(view);
        QVERIFY(spot.save(buildFolder() + QStringLiteral("/viewer3d_spot.png")));
        QVERIFY2(qGray(spot.pixel(side)) + 40 < qGray(white.pixel(side)),
                 qPrintable(
                     QString("%1 %2").arg(qGray(spot.pixel(side))).arg(qGray(white.pixel(side)))));
        QVERIFY(std::abs(qGray(spot.pixel(middle)) - qGray(white.pixel(middle))) < 8);
        window->lightTab().setSpotWidth(90);
        window->lightTab().setCameraLightStrength(1);
        const QImage dim = frameOf(view);
        window->lightTab().setCameraLightStrength(99);
        const QImage bright = frameOf(view);
        QVERIFY(qGray(bright.pixel(side)) > qGray(dim.pixel(side)) + 20);
        window->lightTab().setCameraLightStrength(20); // the settings are shared with other tests
        // A colour circle opens the colour dialog, in Danish; cancelled, nothing changes.
        QList<QToolButton*> circles;
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("Lys-farve"))
                circles << b;
        QCOMPARE(circles.size(), 5);
        bool shown = false;
        zov::base::test::whenModal<QColorDialog>([&shown](QColorDialog* dialog) {
            shown = true;
            dialog->grab().save(buildFolder() + QStringLiteral("/viewer3d_lysfarve.png"));
            dialog->reject();
        });
        const QRgb before = frameOf(view).pixel(middle);
        circles[3]->click();
        QVERIFY(shown);
        QCOMPARE(frameOf(view).pixel(middle), before);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Data" 2 doubles the line's vertex heights once however often the field is left, the
    // cubes stay; "Gem data" writes the catalogue's own heights all the same, also after
    // "Terræn" has changed.
    void dataHeightScale() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        const QString before = project.path(QStringLiteral("foer.pkt"));
        port.answerFile(before.toStdString());
        window->objectsTab().saveData();
        const Vec3 vertex = window->objects().table(ObjectKind::Line)[0].nodes[1];
        const QImage flat = frameOf(window->view());
        QVERIFY(window->generalTab().setDataHeightScale(2));
        QVERIFY(window->generalTab().setDataHeightScale(2));
        QVERIFY(!window->generalTab().setDataHeightScale(0));
        const Vec3 scaled = window->objects().table(ObjectKind::Line)[0].nodes[1];
        QCOMPARE(scaled.y, vertex.y * 2);
        QCOMPARE(scaled.x, vertex.x);
        const QImage raised = frameOf(window->view());
        QVERIFY(raised.save(buildFolder() + QStringLiteral("/viewer3d_data_skala.png")));
        QVERIFY(pixelsChanged(flat, raised) > 20);
        const QString after = project.path(QStringLiteral("efter.pkt"));
        port.answerFile(after.toStdString());
        window->objectsTab().saveData();
        QCOMPARE(bytesOf(after), bytesOf(before));
        // "Terræn" 2 with "Data" 2 (the data drawn to match it), and "Terræn" 2 alone: the
        // catalogue's heights all the same.
        QVERIFY(window->generalTab().setTerrainHeightScale(2));
        for (double data : {2.0, 1.0}) {
            QVERIFY(window->generalTab().setDataHeightScale(data));
            const QString again = project.path(QStringLiteral("igen.pkt"));
            port.answerFile(again.toStdString());
            window->objectsTab().saveData();
            QCOMPARE(bytesOf(again), bytesOf(before));
        }
        QVERIFY(window->generalTab().setTerrainHeightScale(1));
        QVERIFY(window->generalTab().setDataHeightScale(2));
        // "Vis objekt" shows the catalogue's height too.
        window->selectLine(0);
        TVisObjF inspector(window.get());
        QVERIFY(window->objectsTab().fillInspector(inspector));
        QCOMPARE(inspector.tree()->topLevelItem(0)->child(1)->child(2)->text(0),
                 QStringLiteral("46.000"));
        QVERIFY(window->generalTab().setDataHeightScale(1));
        QCOMPARE(window->objects().table(ObjectKind::Line)[0].nodes[1].y, vertex.y);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Vis detaljer" on a surface thinned to every third cell: a one-cell tower the coarse
    // surface steps over shows in the detail block; unticked the view is as before; back at
    // every cell the box is off and disabled.
    void detailArea() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->cameraTab().zSnap()->setChecked(false);
        QVERIFY(!window->generalTab().detailBox()->isEnabled()); // a 40 x 30 grid is drawn whole
        // A target cell off the thinned surface's sample lines.
        int row = 0, column = 0;
        Vec3 target{0, 45 * window->geometry().dataHeightScale, 0};
        for (double x : {0.0, 1.0, 2.0})
            for (double z : {0.0, 1.0, 2.0}) {
                window->sceneTerrainForTests().cellOf(x, z, row, column);
                if (row % 3 != 0 && column % 3 != 0) {
                    target.x = x;
                    target.z = z;
                    goto found;
                }
            }
        QFAIL("no cell off the sample lines");
    found:
        window->camera().target = target;
        window->navigateUpdate();
        TDHMRedF* editor = window->terrainTab().openTerrainEditor();
        editor->showSettings(80, 1, 0); // "Abs" 80 m, one cell
        editor->onSettingsChanged();
        window->terrainTab().terrainPoint();
        window->terrainTab().acceptTerrain();
        editor->close();
        window->generalTab().setTerrainSampling(3);
        QVERIFY(window->generalTab().detailBox()->isEnabled());
        const QImage coarse = frameOf(window->view());
        window->generalTab().detailBox()->click();
        QVERIFY(window->generalTab().detailShown());
        const CellRange area = window->generalTab().detailArea();
        QVERIFY(!area.empty());
        QVERIFY(area.row0 <= row && row <= area.row1 && area.column0 <= column &&
                column <= area.column1);
        const QImage detailed = frameOf(window->view());
        QVERIFY(detailed.save(buildFolder() + QStringLiteral("/viewer3d_detaljer.png")));
        QVERIFY2(pixelsChanged(coarse, detailed) > 30,
                 qPrintable(QString::number(pixelsChanged(coarse, detailed))));
        window->generalTab().detailBox()->click();
        QVERIFY(!window->generalTab().detailShown());
        QVERIFY(pixelsChanged(coarse, frameOf(window->view())) <= 2);
        window->generalTab().detailBox()->click();
        window->generalTab().setTerrainSampling(1);
        QVERIFY(!window->generalTab().detailBox()->isEnabled());
        QVERIFY(!window->generalTab().detailBox()->isChecked());
        QVERIFY(!window->generalTab().detailShown());
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The view's pop-up after a pick holds "&Symbologi"; it edits the picked area's code
    // (colour to red) and the area is built again in it. Without a pick the navigation menu.
    void symbologyFromThePopup() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        auto texts = [](QMenu& menu) {
            QStringList t;
            for (QAction* a : menu.actions())
                t << a->text();
            return t;
        };
        QCOMPARE(texts(*window->popupMenu()),
                 (QStringList{QStringLiteral("&Flyv rundt om"), QStringLiteral("&Panorér"),
                              QStringLiteral("&Kig omkring"), QStringLiteral("&Markér"),
                              QStringLiteral("Afbryd")}));
        window->selectObject(ObjectKind::Polygon, 0);
        auto menu = window->popupMenu();
        QCOMPARE(texts(*menu),
                 (QStringList{QStringLiteral("Sigte&Punkt"), QStringLiteral("&Symbologi"),
                              QStringLiteral("&Afbryd Tegn"), QStringLiteral("&Afbryd")}));
        const int slot = window->objects().table(ObjectKind::Polygon)[0].Tag;
        QCOMPARE(window->codeTable().entry(slot).mat_code, std::string("BYG"));
        zov::base::test::whenModal<zov::base::Tred3DKodfrm>([](zov::base::Tred3DKodfrm* editor) {
            editor->grab().save(buildFolder() + QStringLiteral("/viewer3d_symbologi.png"));
            editor->colourField()->setText(QStringLiteral("$000000FF"));
            editor->accept();
        });
        menu->actions()[1]->trigger();
        QCOMPARE(window->codeTable().entry(slot).mat_color, 0x000000FFu);
        QVERIFY(window->codeTable().changed);
        const SceneObject& area = window->objects().table(ObjectKind::Polygon)[0];
        QCOMPARE(area.look.diffuse, colourOfWindows(0x000000FF));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // "Gem Billede" shows the view as the screen does: the saved picture, brought to the
    // view's size, matches a grab of the view band by band from top to bottom, and not
    // its mirror image.
    void viewPictureIsUpright() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        const QImage screen = frameOf(window->view()).convertToFormat(QImage::Format_RGB32);
        const QString file = project.path(QStringLiteral("upright.png"));
        port.answerFile(file.toStdString());
        window->saveViewPicture();
        const QImage saved =
            QImage(file)
                .scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!saved.isNull());
        // The mean grey of eight bands across the view, the controls' corner left out.
        auto bands = [](const QImage& image) {
            std::vector<double> grey(8, 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = image.width() / 3; x < image.width(); ++x)
                    grey[std::size_t(y * 8 / image.height())] += qGray(image.pixel(x, y));
            return grey;
        };
        const std::vector<double> a = bands(screen), b = bands(saved),
                                  flipped = bands(saved.mirrored(false, true));
        double same = 0, mirror = 0, spread = 0;
        const double perBand = double(screen.height()) / 8 * (screen.width() - screen.width() / 3);
        for (std::size_t i = 0; i < 8; ++i) {
            same += std::abs(a[i] - b[i]) / perBand;
            mirror += std::abs(a[i] - flipped[i]) / perBand;
            spread += std::abs(a[i] - a[7 - i]) / perBand;
        }
        // The view is not symmetric top to bottom (else the test tells nothing).
        QVERIFY2(spread > 40, qPrintable(QString::number(spread)));
        QVERIFY2(same < 16 && same < mirror / 3,
                 qPrintable(QStringLiteral("%1 %2").arg(same).arg(mirror)));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // With the sun on, "Skygger" on and off again gives back the scene as it was: the
    // same frame, pixel for pixel within the renderer's rounding.
    void shadowsOffGiveBackTheScene() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->lightTab().sunField(0)->setText(QStringLiteral("687071.439"));
        window->lightTab().sunField(1)->setText(QStringLiteral("6210141.327"));
        window->lightTab().sunField(2)->setText(QStringLiteral("2026-12-21"));
        window->lightTab().sunField(3)->setText(QStringLiteral("12:00"));
        const QImage unlit = frameOf(window->view());
        QVERIFY(window->lightTab().sunOn(true));
        const QImage before = frameOf(window->view());
        QVERIFY(before.save(buildFolder() + QStringLiteral("/viewer3d_sol.png")));
        window->lightTab().shadows(true);
        frameOf(window->view());
        window->lightTab().shadows(false);
        const QImage after = frameOf(window->view());
        QVERIFY(after.save(buildFolder() + QStringLiteral("/viewer3d_skygger_fra.png")));
        QCOMPARE(after.size(), before.size());
        int differ = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QColor a(before.pixel(x, y)), b(after.pixel(x, y));
                differ += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                      std::abs(a.blue() - b.blue()) >
                                  6
                              ? 1
                              : 0;
            }
        QVERIFY2(differ == 0, qPrintable(QString::number(differ)));
        // The sun off again: the scene of before the sun.
        QVERIFY(window->lightTab().sunOn(false));
        const QImage dark = frameOf(window->view());
        int unlike = 0;
        for (int y = 0; y < unlit.height(); ++y)
            for (int x = 0; x < unlit.width(); ++x)
                unlike += unlit.pixel(x, y) != dark.pixel(x, y) ? 1 : 0;
        QCOMPARE(unlike, 0);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The sun beside the camera light on the white terrain with a raised block: the lit
    // faces keep their shades instead of all turning white (each light alone shines at
    // full strength or more, so their sum washed the terrain out).
    void sunLitTerrainKeepsItsShading() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        TDHMRedF* editor = window->terrainTab().openTerrainEditor();
        editor->showSettings(60, 3, 0); // "Abs" 60 m with a brush of 3 cells
        editor->onSettingsChanged();
        const Vec3 target = window->camera().target;
        window->camera().target = {0, 0, 0};
        window->terrainTab().terrainPoint();
        window->camera().target = target;
        window->navigateUpdate();
        window->lightTab().sunField(0)->setText(QStringLiteral("687071.439"));
        window->lightTab().sunField(1)->setText(QStringLiteral("6210141.327"));
        window->lightTab().sunField(2)->setText(QStringLiteral("2026-06-21"));
        window->lightTab().sunField(3)->setText(QStringLiteral("12:00"));
        QVERIFY(window->lightTab().sunOn(true));
        const QImage frame = frameOf(window->view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_sol_skygning.png")));
        // The terrain's pixels: grey (the white surface under white light), not the
        // background; the on-screen controls at the bottom left are left out.
        int terrain = 0, nearWhite = 0, darkest = 255, lightest = 0;
        for (int y = 0; y < frame.height() - 220; y += 2)
            for (int x = 0; x < frame.width(); x += 2) {
                const QColor c(frame.pixel(x, y));
                if (near(c, QColor(108, 146, 180), 24) ||
                    std::max({c.red(), c.green(), c.blue()}) -
                            std::min({c.red(), c.green(), c.blue()}) >
                        6)
                    continue;
                ++terrain;
                nearWhite += qGray(c.rgb()) >= 250 ? 1 : 0;
                darkest = std::min(darkest, qGray(c.rgb()));
                lightest = std::max(lightest, qGray(c.rgb()));
            }
        const QString counts = QStringLiteral("terrain %1, near white %2, grey %3 to %4")
                                   .arg(terrain)
                                   .arg(nearWhite)
                                   .arg(darkest)
                                   .arg(lightest);
        QVERIFY2(terrain > 5000, qPrintable(counts));
        QVERIFY2(nearWhite * 100 < terrain, qPrintable(counts));
        QVERIFY2(lightest - darkest >= 40, qPrintable(counts));
        // The sun still brightens the scene: the sun-lit terrain is lighter than the camera
        // light's alone.
        auto meanGrey = [](const QImage& image) {
            double sum = 0;
            for (int y = 0; y < image.height() - 220; y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    sum += qGray(image.pixel(x, y));
            return sum;
        };
        QVERIFY(window->lightTab().sunOn(false));
        const QImage unlit = frameOf(window->view());
        QVERIFY2(meanGrey(frame) > meanGrey(unlit), qPrintable(counts));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The arrow keys step by the clock: a tap shorter than one poll takes its one step,
    // and a key held through a slow frame gets the steps of the time it was held.
    void keyStepsKeepTheirRate() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->cameraTab().zSnap()->setChecked(false); // the steps alone move the target
        window->navigateUpdate();
        const double step = window->settings().stepSize;
        // The number of forward steps from `start` that brings the eye nearest `now`.
        auto stepsTaken = [&](Camera start, const Camera& now) {
            int best = 0;
            double bestDistance = 1e300;
            for (int k = 0; k <= 100; ++k) {
                const double d = std::hypot(start.eye.x - now.eye.x, start.eye.z - now.eye.z);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
                moveForward(start, step);
            }
            return best;
        };
        SceneView* view = window->view();
        view->setFocus();
        Camera start = window->camera();
        QTest::keyPress(view, Qt::Key_Up);
        QTest::keyRelease(view, Qt::Key_Up);
        QTest::qWait(200);
        QCOMPARE(stepsTaken(start, window->camera()), 1);
        // Held for about 400 ms of which 300 ms the program is busy (a slow frame): the
        // steps of 400 ms, 20 a second, not those of the two polls that came.
        start = window->camera();
        QElapsedTimer held;
        held.start();
        QTest::keyPress(view, Qt::Key_Up);
        QThread::msleep(300);
        QTest::qWait(100);
        QTest::keyRelease(view, Qt::Key_Up);
        const qint64 ms = held.elapsed();
        QTest::qWait(150);
        const int expected = int(ms / 50) + 1;
        const int taken = stepsTaken(start, window->camera());
        QVERIFY2(std::abs(taken - expected) <= 1,
                 qPrintable(QStringLiteral("%1 steps in %2 ms").arg(taken).arg(ms)));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The sun's ray to the target is a placement line: it shows with "Vis placeringer"
    // only, while the sun's own cross stays.
    void sunRayOnlyWithPlacements() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        window->lightTab().sunField(0)->setText(QStringLiteral("687071.439"));
        window->lightTab().sunField(1)->setText(QStringLiteral("6210141.327"));
        window->lightTab().sunField(2)->setText(QStringLiteral("2026-06-21"));
        window->lightTab().sunField(3)->setText(QStringLiteral("12:00"));
        QVERIFY(window->lightTab().sunOn(true));
        QCheckBox* placements = nullptr;
        for (QCheckBox* box : window->lightTab().findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Vis placeringer"))
                placements = box;
        QVERIFY(placements);
        QVERIFY(!placements->isChecked());
        const QImage without = frameOf(window->view());
        placements->click();
        const QImage with = frameOf(window->view());
        placements->click();
        const QImage again = frameOf(window->view());
        int ray = 0, back = 0;
        for (int y = 0; y < without.height(); ++y)
            for (int x = 0; x < without.width(); ++x) {
                ray += without.pixel(x, y) != with.pixel(x, y) ? 1 : 0;
                back += without.pixel(x, y) != again.pixel(x, y) ? 1 : 0;
            }
        QVERIFY2(ray > 20, qPrintable(QString::number(ray)));
        QCOMPARE(back, 0);
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The narrow panel shows every tab caption whole, and the "Path" group's interval
    // caption is not cut off.
    void panelCaptionsWhole() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        auto* tabs = window->findChild<QTabWidget*>();
        QVERIFY(tabs);
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            QVERIFY2(r.right() < bar->width() &&
                         r.width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i)),
                     qPrintable(bar->tabText(i)));
        }
        tabs->setCurrentWidget(&window->objectsTab());
        QTest::qWait(50);
        for (QLabel* label : window->objectsTab().findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Opdat (ms)"))
                QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(tabs->grab().save(buildFolder() + QStringLiteral("/viewer3d_fane_bar.png")));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }

    // The view picture is 1.5625 times the view; the cell picture one pixel per cell with
    // the hidden cells black; a grid net of more than 100 steps is refused.
    void picturesAndGridNet() {
        Project project;
        QVERIFY(project.make());
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        auto window = open(project, port);
        QVERIFY(window);
        frameOf(window->view());
        const QString view = project.path(QStringLiteral("view.png"));
        port.answerFile(view.toStdString());
        window->saveViewPicture();
        const QImage picture(view);
        QCOMPARE(picture.width(), int(std::lrint(window->view()->width() * 1.5625)));
        QCOMPARE(picture.height(), int(std::lrint(window->view()->height() * 1.5625)));
        QVERIFY(port.texts(UiCallKind::ShowInfo).back().find(" gemt !") != std::string::npos);
        picture.save(buildFolder() + QStringLiteral("/viewer3d_billede.png"));
        // An extension that is no picture's: refused, nothing written.
        const QString wrong = project.path(QStringLiteral("view.txt"));
        port.answerFile(wrong.toStdString());
        window->saveViewPicture();
        QVERIFY(!QFile::exists(wrong));
        QVERIFY(port.texts(UiCallKind::ShowError).back().find("Ukendt billedformat") !=
                std::string::npos);

        window->camera().target = {0, 45 * window->geometry().dataHeightScale, 0};
        window->terrainTab().visibility(100);
        const QString cells = project.path(QStringLiteral("skygger.bmp"));
        port.answerFile(cells.toStdString());
        window->lightTab().saveCellPicture();
        const QImage cellPicture(cells);
        QCOMPARE(cellPicture.size(), QSize(40, 30));
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
                QCOMPARE(QColor(cellPicture.pixel(c, 29 - r)) == QColor(Qt::black),
                         window->cellColours().at(r, c) >= 1);

        // Fog draws the terrain towards the background colour; a light placed at the camera
        // brightens it.
        const QImage clear = frameOf(window->view());
        window->lightTab().setFog(true, 100);
        const QImage foggy = frameOf(window->view());
        int changed = 0;
        for (int y = 0; y < clear.height(); y += 4)
            for (int x = 0; x < clear.width(); x += 4)
                changed += clear.pixel(x, y) != foggy.pixel(x, y) ? 1 : 0;
        QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
        window->lightTab().setFog(false, 100);
        window->lightTab().placeLight(0);
        window->lightTab().switchLight(0, true);
        const QImage lit = frameOf(window->view());
        QVERIFY(lit.save(buildFolder() + QStringLiteral("/viewer3d_lys.png")));
        const QPoint middle(lit.width() / 2, lit.height() / 3);
        QVERIFY(qGray(lit.pixel(middle)) >= qGray(clear.pixel(middle)));

        // The side panel's tabs, all Danish.
        if (auto* tabs = window->findChild<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QTest::qWait(50);
                QVERIFY(tabs->grab().save(
                    buildFolder() + QStringLiteral("/viewer3d_fane_%1.png").arg(tabs->tabText(i))));
            }
        }

        // "Baggrund" gives the view its colour at once; axes and outlines draw.
        window->generalTab().setBackgroundColour(0x00204080); // red 0x80, green 0x40, blue 0x20
        QImage coloured = frameOf(window->view());
        QCOMPARE(QColor(coloured.pixel(5, 5)), QColor(0x80, 0x40, 0x20));
        // The settings are shared with the other window tests: the default goes back.
        window->generalTab().setBackgroundColour(11834220);
        window->generalTab().setAxesShown(true);
        window->generalTab().setWireFrame(true);
        QVERIFY(
            frameOf(window->view()).save(buildFolder() + QStringLiteral("/viewer3d_akser.png")));
        window->generalTab().setWireFrame(false);
        window->generalTab().setAxesShown(false);

        // "Terræn" 1 to 2 doubles the heights; 0 changes nothing.
        const double scale = window->geometry().dataHeightScale;
        QVERIFY(window->generalTab().setTerrainHeightScale(2));
        QCOMPARE(window->geometry().dataHeightScale, 2 * scale);
        QVERIFY(!window->generalTab().setTerrainHeightScale(0));
        QCOMPARE(window->geometry().dataHeightScale, 2 * scale);
        QVERIFY(window->generalTab().setTerrainHeightScale(1));
        window->generalTab().setTerrainSampling(3);
        QCOMPARE(window->terrainSampling(), 3);
        window->generalTab().setTerrainSampling(1);

        QVERIFY(!window->generalTab().gridNet(true, 0.5));
        QCOMPARE(port.texts(UiCallKind::ShowError).back().rfind("Grid er for t\xe6t: ", 0), 0u);
        QVERIFY(window->generalTab().gridNet(true, 10));
        // "Path": four points of PT; the sphere visits points 2 to 4 and stops.
        QCOMPARE(window->objects().count(ObjectKind::PointCloud), 1);
        const auto& cloud = window->objects().table(ObjectKind::PointCloud)[0].nodes;
        QCOMPARE(int(cloud.size()), 4);
        window->objectsTab().startPath("PT");
        QVERIFY(window->objectsTab().pathRunning());
        for (int i = 1; i <= 3; ++i) {
            window->objectsTab().pathTick();
            QCOMPARE(window->objectsTab().pathSphere().x, cloud[std::size_t(i)].x);
        }
        window->objectsTab().pathTick();
        QVERIFY(!window->objectsTab().pathRunning());

        // "Plan i Z": an area of the POLYGON code BYG over the net.
        const int areas = window->objects().count(ObjectKind::Polygon);
        port.answerChoice(0);
        QVERIFY(window->generalTab().planeAtGridHeight());
        QCOMPARE(window->objects().count(ObjectKind::Polygon), areas + 1);
        QCOMPARE(window->objects().table(ObjectKind::Polygon).back().Hint, std::string("BYG"));
        QVERIFY(frameOf(window->view()).save(buildFolder() + QStringLiteral("/viewer3d_grid.png")));
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window->close();
    }
};

QTEST_MAIN(TestViewerTools)
#include "test_viewer_tools.moc"
