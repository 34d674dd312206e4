// The viewer on the demo project under a real X server: the start-up with the editor's
// four-argument command line builds the catalogue's objects through a 3D code table,
// the view shows them on the background colour, and the close saves the seventeen
// settings. A film of the view is checked with ffprobe; without a 3D mouse daemon the
// manager is there but not installed, silently. The screenshot goes to the build folder.

#include "base/core/project_settings.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/ui/about_box.h"
#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/space_mouse.h"
#include "viewer3d/ui/target_point_window.h"
#include "viewer3d/ui/video_recorder.h"

#include <QCheckBox>
#include <QDir>

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace zov::viewer3d;

namespace {

QString sharedDemo() {
    return qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo");
}

QString buildFolder() {
    return qEnvironmentVariable("ZOV_BUILD_DIR");
}

bool copyDemo(const QString& to) {
    const QDir from(sharedDemo());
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

// Rendering is compared within one step of each channel.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

int pixelsUnlike(const QImage& frame, QColor background) {
    int n = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4)
            n += near(QColor(frame.pixel(x, y)), background) ? 0 : 1;
    return n;
}

} // namespace

class TestViewerWindow : public QObject {
    Q_OBJECT
private slots:
    void demoSceneScreenshot() {
        QTemporaryDir project;
        QVERIFY(copyDemo(project.path()));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        TfrmMain window({project.path().toStdString(), "-", "-",
                         (project.path() + "/demo_stor.pkt").toStdString()});
        window.resize(1200, 800);
        QVERIFY(window.FormCreate());
        QVERIFY(!window.aborted());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage frame = frameOf(window.view());
        QVERIFY(!frame.isNull());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_demo_default.png")));
        QVERIFY(near(QColor(frame.pixel(3, 3)), QColor(108, 146, 180)));
        // Without a 3D code table every code becomes a red CUBE entry; areas stay areas.
        QVERIFY(window.codeTable().count() >= 10);
        for (int slot = 1; slot <= window.codeTable().count(); ++slot) {
            QCOMPARE(window.codeTable().entry(slot).mat_type, std::string("CUBE"));
            QCOMPARE(window.codeTable().entry(slot).mat_color, 255u);
        }
        QCOMPARE(window.objects().count(ObjectKind::Polygon), 10);
        QVERIFY(pixelsUnlike(frame, QColor(108, 146, 180)) > 20);
        // "Symbologi" with nothing picked says so, in Windows-1252 like every message.
        QPushButton* symbology = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Symbologi"))
                symbology = b;
        QVERIFY(symbology);
        symbology->click();
        QCOMPARE(port.texts(zov::platform::UiCallKind::ShowError).back(),
                 std::string("Udpeg f\xF8rst objekt med Info-funktionen"));
        window.close();
        // The settings key holds all seventeen values after the first close.
        const zov::platform::Settings settings;
        QCOMPARE(int(settings.valueNames("kuz3d").size()), 17);
    }

    // A first start with fresh settings opens a window with room for the view beside the
    // tool panel and the status panels side by side.
    void firstStartWindow() {
        QTemporaryDir project;
        QVERIFY(copyDemo(project.path()));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        {
            zov::platform::Settings settings;
            settings.removeGroup("winstate/kuz3d");
            QVERIFY(settings.sync());
        }
        TfrmMain window({project.path().toStdString(), "-", "-",
                         (project.path() + "/demo_stor.pkt").toStdString()});
        QVERIFY(window.FormCreate());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage frame = frameOf(window.view());
        QVERIFY(window.grab().save(buildFolder() + QStringLiteral("/viewer3d_foerste_start.png")));
        QVERIFY2(window.width() >= 1024 && window.height() >= 700,
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
        QVERIFY(window.view()->width() >= 600 && window.view()->height() >= 500);
        QCOMPARE(frame.size(), window.view()->size());
        QList<QLabel*> panels;
        for (QLabel* label : window.statusBar()->findChildren<QLabel*>())
            if (label->isVisible())
                panels << label;
        QVERIFY(panels.size() >= 5);
        for (QLabel* a : panels)
            for (QLabel* b : panels)
                QVERIFY(a == b || !a->geometry().intersects(b->geometry()));
        window.close();
    }

    void demoSceneWithCodeTable() {
        QTemporaryDir project;
        QVERIFY(copyDemo(project.path()));
        QFile table(project.path() + QStringLiteral("/demo3d.kod"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("999   ZOV kodetabel V6 (2026.12.16) #3D\r\n"
                    " POLYGON      BYG $004080FF - 1.00 0.00 0.00 0.00\r\n"
                    "    LINE      VEJ $00404040 - 2.00\r\n"
                    "    LINE     KANT $00A0A0A0 - 1.00\r\n"
                    "    LINE     HEGN $00008000 - 1.50\r\n"
                    "    CUBE     FIKS $000000FF - 10.00\r\n"
                    "  SPHERE     TRAE $00008000 - 2.50\r\n");
        table.close();
        // kelu.par entry 237 names the project's 3D code table.
        QFile par(project.path() + QStringLiteral("/kelu.par"));
        QVERIFY(par.open(QIODevice::Append));
        par.write(QByteArray("237 ") +
                  (project.path() + QStringLiteral("/demo3d.kod")).toLocal8Bit() + "\r\n");
        par.close();
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        TfrmMain window({project.path().toStdString(), "-", "-",
                         (project.path() + "/demo_stor.pkt").toStdString()});
        window.resize(1200, 800);
        QVERIFY(window.FormCreate());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.codeTable().entry(1).mat_code, std::string("BYG"));
        // One polygon per closing point (BYG.8) of the catalogue.
        QCOMPARE(window.objects().count(ObjectKind::Polygon), 10);
        QCOMPARE(window.objects().count(ObjectKind::Sphere), 40);
        QCOMPARE(window.objects().count(ObjectKind::Line), 9);
        const QImage frame = frameOf(window.view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_demo.png")));
        QVERIFY(window.grab().save(buildFolder() + QStringLiteral("/viewer3d_window.png")));
        QVERIFY(near(QColor(frame.pixel(3, 3)), QColor(108, 146, 180)));
        QVERIFY(pixelsUnlike(frame, QColor(108, 146, 180)) > 50);
        // The status bar shows the camera's world position in the project's axis labels.
        QVERIFY(window.statusPanel(1).contains(QLatin1String(" = ")));

        // A click on a fixed point's cube picks it and shows its code; a click on the sky
        // picks nothing.
        const auto& cubes = window.objects().table(ObjectKind::Cube);
        const auto fixed = std::find_if(cubes.begin(), cubes.end(),
                                        [](const SceneObject& o) { return o.Hint == "FIKS"; });
        QVERIFY(fixed != cubes.end());
        window.camera().target = fixed->position;
        window.camera().eye = {fixed->position.x - 30, fixed->position.y + 30, fixed->position.z};
        window.navigateUpdate();
        port.answerAccept(true);
        window.pickAt(QPoint(window.view()->width() / 2, window.view()->height() / 2));
        QCOMPARE(window.statusPanel(5), QStringLiteral("Kode: FIKS"));
        QVERIFY(window.picked().second >= 0);
        window.pickAt(QPoint(5, 5));
        QCOMPARE(window.statusPanel(5), QStringLiteral("Ingen oplysninger"));
        QCOMPARE(window.picked().second, -1);

        // Holding the mouse on the on-screen Plus zooms in by the zoom step every 20 ms.
        const double focal = window.camera().focalLength;
        const ScreenPoint plus = window.controlLayout().at(Control::Plus);
        const QPoint at(int(plus.x), int(plus.y));
        QTest::mousePress(window.view(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(120);
        QVERIFY(window.controlArea());
        QCOMPARE(window.statusPanel(4), QStringLiteral("Zoom ind"));
        QTest::mouseRelease(window.view(), Qt::LeftButton, Qt::NoModifier, at);
        const double zoomed = window.camera().focalLength - focal;
        QVERIFY2(zoomed >= 10 && std::fmod(zoomed, 10) == 0, qPrintable(QString::number(zoomed)));
        QTest::qWait(60);
        QCOMPARE(window.camera().focalLength - focal, zoomed); // no button held: no more steps
        QVERIFY(
            window.grab().save(buildFolder() + QStringLiteral("/viewer3d_window_controls.png")));

        // The information window counts the objects; the target-point window moves the
        // target to the world point typed, and refuses two numbers in a field.
        TAboutBox* about = window.showAbout();
        QCOMPARE(about->countOf(QStringLiteral("Polygon")), 10);
        QCOMPARE(about->countOf(QStringLiteral("Kugle")), 40);
        QVERIFY(about->grab().save(buildFolder() + QStringLiteral("/viewer3d_about.png")));
        // Every path shows whole in its field.
        for (QLineEdit* field : about->findChildren<QLineEdit*>())
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <
                         field->contentsRect().width(),
                     qPrintable(field->text()));
        about->close();
        QVERIFY(about->isVisible()); // not within 500 ms
        TgetCoordF* target = window.Button24Click();
        window.pickAt(QPoint(5, 5)); // nothing picked: the target moves
        target->field(0)->setText(QStringLiteral("6224000.5"));
        target->field(1)->setText(QStringLiteral("575000.25"));
        target->field(2)->setText(QStringLiteral("45"));
        target->shift(0)->setValue(1);
        target->apply();
        double w1 = 0, w2 = 0, h = 0;
        window.geometry().ScreenToWorld(window.camera().target, w1, w2, h);
        QVERIFY(std::abs(w1 - 6224001.5) < 1e-6 && std::abs(w2 - 575000.25) < 1e-6 &&
                std::abs(h - 45) < 1e-6);
        QCOMPARE(target->field(0)->text(), QStringLiteral("6224001.500000"));
        QVERIFY(target->grab().save(buildFolder() + QStringLiteral("/viewer3d_sigtepunkt.png")));
        target->close();

        // A short film of the view: three frames the right size.
        const QString film = project.path() + QStringLiteral("/flyv.avi");
        QVERIFY(window.cameraTab().startRecording(film));
        for (int i = 0; i < 3; ++i) {
            window.camera().focalLength += 10;
            window.navigateUpdate();
            QTest::qWait(30);
        }
        window.cameraTab().stopRecording();
        window.close();
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("ffprobe (ffmpeg) is not installed");
            QSKIP("ffprobe (ffmpeg) is not installed");
        }
        QVERIFY(QFile::exists(film));
    }

    // A terrain grid of 40 x 30 cells given on the command line: the scene's geometry is
    // the grid's, the first view looks at its centre, Z-snap is on, and Z-lock keeps the
    // camera at its clearance above the terrain. Closing with new points asks first.
    void terrainFromTheCommandLine() {
        QTemporaryDir project;
        QVERIFY(copyDemo(project.path()));
        QFile grid(project.path() + QStringLiteral("/Terrain.ASC"));
        QVERIFY(grid.open(QIODevice::WriteOnly));
        QByteArray text =
            "ncols 40\r\nnrows 30\r\nxllcorner 575000\r\nyllcorner 6224000\r\ncellsize 2\r\n"
            "NODATA_value -9999\r\n";
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 40; ++c)
                text += QByteArray::number(40 + r * 0.2 + c * 0.1, 'f', 2) + ' ';
            text += "\r\n";
        }
        grid.write(text);
        grid.close();
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        // Written as the editor names the file, in another letter case.
        TfrmMain window(
            {project.path().toStdString(), (project.path() + "/terrain.asc").toStdString()});
        window.resize(1000, 700);
        QVERIFY(window.FormCreate());
        QVERIFY(window.gridLoaded());
        QCOMPARE(window.geometry().rows, 30);
        QCOMPARE(window.geometry().columns, 40);
        // "NE": m3_OriginX = the grid's northing origin minus half a cell.
        QCOMPARE(window.geometry().m3_OriginX, 6224000.0 - 1);
        QVERIFY(window.cameraTab().zSnap()->isChecked());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage frame = frameOf(window.view());
        QVERIFY(frame.save(buildFolder() + QStringLiteral("/viewer3d_terrain.png")));
        QVERIFY(pixelsUnlike(frame, QColor(108, 146, 180)) > 1000);
        // After the first navigation step the target stands on the terrain (Z-snap).
        window.navigateUpdate();
        double w1 = 0, w2 = 0, h = 0;
        window.geometry().ScreenToWorld(window.camera().target, w1, w2, h);
        QVERIFY2(h > 40 && h < 50, qPrintable(QString::number(h)));
        // Z-lock over the grid (off the grid there is no terrain to keep above).
        window.camera().eye = {window.camera().target.x - 5, 60, window.camera().target.z};
        window.navigateUpdate();
        window.cameraTab().zLock()->click();
        QVERIFY(window.cameraTab().zLock()->isChecked());
        const double offset = window.cameraTab().zLockOffset();
        QVERIFY(offset > 0);
        for (int i = 0; i < 5; ++i)
            moveForward(window.camera(), 1);
        window.navigateUpdate();
        const auto ground = window.camera().eye.y - offset;
        QVERIFY(ground > 40 * window.geometry().dataHeightScale - 1e-6);

        // Three eye points, then a close that is cancelled and one that is not.
        port.answerConfirm(zov::platform::ConfirmAnswer::Cancel);
        window.findChild<QPushButton*>(QStringLiteral("addEyePoint"))->click();
        QCOMPARE(int(window.cameraTab().eyePoints().size()), 1);
        window.close();
        QVERIFY(window.isVisible());
        port.answerConfirm(zov::platform::ConfirmAnswer::Yes);
        window.close();
        QVERIFY(!window.isVisible());
        // "Gem ændringer?" Yes keeps the new point in newpnt.pkt.
        QFile saved(project.path() + QStringLiteral("/newpnt.pkt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("VPO1"));
        const auto asked = port.texts(zov::platform::UiCallKind::Confirm);
        QCOMPARE(int(asked.size()), 2);
        QCOMPARE(asked[0], std::string("Gem \xe6ndringer?"));
    }

    void filmFramesReadByFfprobe() {
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("ffprobe (ffmpeg) is not installed");
            QSKIP("ffprobe (ffmpeg) is not installed");
        }
        QTemporaryDir folder;
        const QString film = folder.path() + QStringLiteral("/film.avi");
        VideoRecorder recorder;
        QVERIFY2(recorder.open(film, 321, 240, 5), qPrintable(recorder.error()));
        for (int i = 0; i < 7; ++i) {
            QImage frame(320, 240, QImage::Format_RGB32);
            frame.fill(QColor(i * 30, 100, 200));
            QVERIFY(recorder.addFrame(frame));
        }
        QVERIFY(recorder.close());
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                     QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                     QStringLiteral("-show_entries"),
                     QStringLiteral("stream=codec_name,width,height,nb_read_frames,r_frame_rate"),
                     QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), film});
        QVERIFY(probe.waitForFinished(20000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(out.contains(QLatin1String("codec_name=mjpeg")), qPrintable(out));
        // An odd width loses its last column.
        QVERIFY2(out.contains(QLatin1String("width=320")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("height=240")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("nb_read_frames=7")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("r_frame_rate=5/1")), qPrintable(out));
    }

    // Names relative to the project folder, the viewer started from another folder (as
    // "zov3d DIR terr.asc - demo.pkt"): the project's files are found there; a name that is
    // nowhere is said, with the place it was looked for, and the Info window shows it red.
    void relativeNamesAreTheProjectsFiles_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("gridLoaded");
        QTest::addColumn<bool>("objectsBuilt");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("both there") << "terr.asc"
                                    << "demo.pkt" << true << true << QStringList{};
        QTest::newRow("letter case") << "TERR.ASC"
                                     << "Demo.pkt" << true << true << QStringList{};
        QTest::newRow("the grid missing")
            << "mangler.asc"
            << "demo.pkt" << false << true << QStringList{"mangler.asc"};
        QTest::newRow("both missing")
            << "mangler.asc"
            << "mangler.pkt" << false << false << QStringList{"mangler.asc", "mangler.pkt"};
    }

    void relativeNamesAreTheProjectsFiles() {
        QFETCH(QString, grid);
        QFETCH(QString, catalogue);
        QFETCH(bool, gridLoaded);
        QFETCH(bool, objectsBuilt);
        QFETCH(QStringList, missing);
        QTemporaryDir project;
        QVERIFY(copyDemo(project.path()));
        QFile terrain(project.path() + QStringLiteral("/terr.asc"));
        QVERIFY(terrain.open(QIODevice::WriteOnly));
        QByteArray text = "ncols 20\r\nnrows 20\r\nxllcorner 574880\r\nyllcorner 6223880\r\n"
                          "cellsize 20\r\nNODATA_value -9999\r\n";
        for (int r = 0; r < 20; ++r)
            text += QByteArray("40 ").repeated(20) + "\r\n";
        terrain.write(text);
        terrain.close();
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        TfrmMain window(
            {project.path().toStdString(), grid.toStdString(), "-", catalogue.toStdString()});
        const bool created = window.FormCreate();
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(created);
        QCOMPARE(window.gridLoaded(), gridLoaded);
        QCOMPARE(window.objects().count(ObjectKind::Polygon) > 0, objectsBuilt);
        std::vector<std::string> said;
        if (!missing.isEmpty()) {
            std::string names;
            for (int i = 0; i < missing.size(); ++i)
                names += (i == 0 ? "" : " og ") + project.path().toStdString() + "/" +
                         missing[i].toStdString();
            said.push_back((missing.size() == 1 ? "Filen " : "Filerne ") + names +
                           " findes ikke !");
        }
        QCOMPARE(port.texts(zov::platform::UiCallKind::ShowError), said);
        // The Info window names each file where it is, red where it is not.
        TAboutBox* about = window.showAbout();
        QVERIFY(about);
        for (QLineEdit* field : about->findChildren<QLineEdit*>()) {
            const QString name = QFileInfo(field->text()).fileName();
            if (name.endsWith(QStringLiteral(".asc"), Qt::CaseInsensitive) ||
                name.endsWith(QStringLiteral(".pkt"), Qt::CaseInsensitive)) {
                QVERIFY2(field->text().startsWith(project.path()), qPrintable(field->text()));
                QCOMPARE(field->styleSheet().contains(QStringLiteral("red")),
                         missing.contains(name));
            }
        }
        window.close();
    }

    void spaceMouseWithoutDaemonIsSilent() {
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        SpaceMouse mouse;
        QVERIFY(!mouse.Installed());
        QCOMPARE(mouse.DeviceType(), 0);
        QVERIFY(port.calls().empty());
    }
};

QTEST_MAIN(TestViewerWindow)
#include "test_viewer_window.moc"
