// Frames per second of the viewer's OpenGL view: the demo project's scene and a terrain
// of 1000 x 1000 cells, and of the program's window on a terrain of a million triangles
// beside osgviewer on the same mesh and picture, drawn by whatever OpenGL the display gives
// (under Xvfb Mesa's software renderer; the real figure needs a GPU). Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/benchmarks/bench_viewer3d_frames
// Without one the cases are skipped. On a loaded machine pin the run to a few cores with as
// many renderer threads (taskset -c 6,7 with LP_NUM_THREADS=2): osgviewer runs on the same.

#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/terrain_grid.h"
#include "base/core/text_file.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/scene_builder.h"
#include "viewer3d/core/scene_startup.h"
#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/opengl_probe.h"
#include "viewer3d/ui/scene_graph.h"
#include "viewer3d/ui/scene_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <osg/Geode>
#include <osg/NodeVisitor>
#include <osgDB/WriteFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

using namespace zov::viewer3d;

namespace {

bool g_openGl = false;

// `turn`: the target turns half a degree a frame about the eye, as a user looking round.
double framesPerSecond(osg::Node* scene, const Camera& camera, benchmark::State& state,
                       bool turn = true, double focalLength = 50) {
    SceneView view;
    view.resize(1024, 768);
    view.setFocalLength(focalLength);
    view.setScene(scene);
    view.setBackground(osg::Vec4(108 / 255.0f, 146 / 255.0f, 180 / 255.0f, 1));
    view.show();
    QApplication::processEvents();
    view.grabFramebuffer();
    int frames = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        Camera c = camera;
        if (turn)
            turnTarget(c, frames * 0.5, "360 GRAD");
        view.lookAt(osg::Vec3d(c.eye.x, c.eye.y, c.eye.z),
                    osg::Vec3d(c.target.x, c.target.y, c.target.z));
        // A frame drawn and read back: the view only draws into its framebuffer on demand.
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
        ++frames;
    }
    return frames / std::max(timer.elapsed() / 1000.0, 1e-9);
}

void BM_FramesDemoScene(benchmark::State& state) {
    if (!g_openGl) {
        state.SkipWithError("no OpenGL display; run under xvfb-run");
        return;
    }
    const std::string source =
        std::getenv("ZOV_SOURCE_DIR") ? std::getenv("ZOV_SOURCE_DIR") : ZOV_SOURCE;
    const auto lines = zov::base::readTextLines(source + "/data/demo/demo_stor.pkt")
                           .value_or(std::vector<std::string>{});
    CodeTable3D table;
    Materials materials;
    SceneObjects objects;
    SceneGeometry geometry;
    geometry.axisOrder = "NE";
    if (const auto centre = viewBoxCentre(lines, geometry.axisOrder))
        placeWithoutTerrain(centre->first, centre->second, geometry);
    SceneBuilder builder(table, materials, objects, geometry);
    const BuildResult result = builder.GetPntFile(lines);
    const SceneGraphResult graph = buildSceneGraph(objects, materials);
    state.counters["fps"] = framesPerSecond(graph.root.get(), firstView(result.bounds), state);
}
BENCHMARK(BM_FramesDemoScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FramesTerrain1000(benchmark::State& state) {
    if (!g_openGl) {
        state.SkipWithError("no OpenGL display; run under xvfb-run");
        return;
    }
    zov::base::TGrd grid = zov::base::TGrd::CreateBase(1000, 1000, 575000, 6223000, 1.0f, 0.0f);
    for (int r = 0; r <= grid.height; ++r)
        for (int c = 0; c <= grid.width; ++c)
            grid.pts[r][c] = float(30 + 10 * std::sin(r / 60.0) * std::cos(c / 45.0));
    grid.minz = 20;
    grid.maxz = 40;
    SceneGeometry geometry;
    SceneBounds bounds;
    placeTerrain(grid, "UTM", geometry, bounds);
    const osg::ref_ptr<osg::Node> terrain = buildTerrainNode(grid, geometry.dataHeightScale, 1);
    state.counters["fps"] = framesPerSecond(terrain.get(), firstView(bounds), state);
}
BENCHMARK(BM_FramesTerrain1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same terrain of 1000 x 1000 cells (two million triangles) drawn by the 3D kit's own
// viewer program, osgviewer, in a window of the view's size on the same OpenGL: the
// viewer's frames should stay within 1.5 times its time. The mesh goes to osgviewer as
// the kit's binary file; osgviewer draws OSG_RUN_FRAME_COUNT frames and ends, and the
// time of a short run is taken off a long one, so that loading the file does not count.
// Without a view osgviewer looks from its own start view (an opening of some 30 degrees);
// with one, its camera stands still on a camera path at the view's eye, and its screen
// is given the height and distance of the view's opening.
struct PeerView {
    osg::Vec3d eye, target;
    bool placed = true; // false: osgviewer's own start camera, only the opening given
    double fovY = 0;    // degrees
};

struct PeerRun {
    double framesPerSecond = 0;
    double cpuSecondsPerFrame = 0; // the program's own and its renderer threads' CPU time
};

// User and system time of this process (RUSAGE_SELF) or of its ended children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double childCpuSeconds() {
    return cpuSeconds(RUSAGE_CHILDREN);
}

// The mesh written once, osgviewer run on it as often as asked.
class PeerViewer {
public:
    explicit PeerViewer(osg::Node* scene, const std::optional<PeerView>& view = std::nullopt) {
        m_program = QStandardPaths::findExecutable(QStringLiteral("osgviewer"));
        const std::string file = m_folder.filePath(QStringLiteral("terrain.osgb")).toStdString();
        if (m_program.isEmpty() || !osgDB::writeNodeFile(*scene, file))
            return;
        m_environment = QProcessEnvironment::systemEnvironment();
        if (view && view->placed) {
            // The camera's place and turn: the inverse of the view's look-at, held still.
            const osg::Matrixd place = osg::Matrixd::inverse(
                osg::Matrixd::lookAt(view->eye, view->target, osg::Vec3d(0, 1, 0)));
            const osg::Quat turn = place.getRotate();
            QFile path(m_folder.filePath(QStringLiteral("view.path")));
            if (!path.open(QIODevice::WriteOnly))
                return;
            for (double time : {0.0, 100000.0})
                path.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                               .arg(time)
                               .arg(view->eye.x(), 0, 'g', 17)
                               .arg(view->eye.y(), 0, 'g', 17)
                               .arg(view->eye.z(), 0, 'g', 17)
                               .arg(turn.x(), 0, 'g', 17)
                               .arg(turn.y(), 0, 'g', 17)
                               .arg(turn.z(), 0, 'g', 17)
                               .arg(turn.w(), 0, 'g', 17)
                               .toLatin1());
            path.close();
            m_arguments << QStringLiteral("-p") << path.fileName();
        }
        if (view) {
            // Opening = 2 atan(half the screen height / its distance), and the view's shape.
            const double distance = 0.5;
            const double height = 2 * distance * std::tan(view->fovY * M_PI / 360);
            m_environment.insert(QStringLiteral("OSG_SCREEN_DISTANCE"), QString::number(distance));
            m_environment.insert(QStringLiteral("OSG_SCREEN_HEIGHT"),
                                 QString::number(height, 'g', 10));
            m_environment.insert(QStringLiteral("OSG_SCREEN_WIDTH"),
                                 QString::number(height * 1024 / 768, 'g', 10));
        }
        // The window's background, so that the two pictures can be laid on each other.
        m_arguments
            << QStringLiteral("--clear-color")
            << QStringLiteral("%1,%2,%3").arg(108 / 255.0).arg(146 / 255.0).arg(180 / 255.0);
        m_arguments << QString::fromStdString(file);
        m_ready = true;
    }

    // osgviewer's picture: its window read back from the X server (ffmpeg's x11grab) once
    // two reads a second apart agree, as it draws the still camera over and over. Null
    // without ffmpeg or when it does not settle within a minute.
    QImage picture() const {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (!m_ready || ffmpeg.isEmpty())
            return {};
        QProcess viewer;
        QProcessEnvironment e = m_environment;
        e.insert(QStringLiteral("OSG_RUN_FRAME_COUNT"), QStringLiteral("1000000"));
        e.insert(QStringLiteral("OSG_WINDOW"), QStringLiteral("0 0 1024 768"));
        viewer.setProcessEnvironment(e);
        viewer.start(m_program, m_arguments);
        if (!viewer.waitForStarted(10000))
            return {};
        const QString file = m_folder.filePath(QStringLiteral("osgviewer.png"));
        QImage previous, shot;
        for (int i = 0; i < 60 && viewer.state() == QProcess::Running; ++i) {
            viewer.waitForFinished(1000);
            QProcess grab;
            grab.start(ffmpeg,
                       {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                        QStringLiteral("-f"), QStringLiteral("x11grab"),
                        QStringLiteral("-draw_mouse"), QStringLiteral("0"),
                        QStringLiteral("-video_size"), QStringLiteral("1024x768"),
                        QStringLiteral("-i"), qEnvironmentVariable("DISPLAY") + "+0,0",
                        QStringLiteral("-frames:v"), QStringLiteral("1"), file});
            if (!grab.waitForFinished(30000) || grab.exitCode() != 0)
                break;
            shot = QImage(file).convertToFormat(QImage::Format_RGB32);
            if (!shot.isNull() && shot == previous)
                break;
            previous = shot;
        }
        viewer.kill();
        viewer.waitForFinished(10000);
        return shot == previous ? shot : QImage();
    }

    PeerRun run() const {
        if (!m_ready)
            return {};
        double shortCpu = 0, longCpu = 0;
        const double shortRun = runFrames(5, shortCpu), longRun = runFrames(45, longCpu);
        if (shortRun < 0 || longRun <= shortRun)
            return {};
        return {40 / (longRun - shortRun), std::max(longCpu - shortCpu, 0.0) / 40};
    }

private:
    double runFrames(int frames, double& cpu) const {
        QProcess viewer;
        QProcessEnvironment e = m_environment;
        e.insert(QStringLiteral("OSG_RUN_FRAME_COUNT"), QString::number(frames));
        e.insert(QStringLiteral("OSG_WINDOW"), QStringLiteral("0 0 1024 768"));
        e.insert(QStringLiteral("OSG_THREADING"), QStringLiteral("SingleThreaded"));
        viewer.setProcessEnvironment(e);
        const double cpuBefore = childCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        viewer.start(m_program, m_arguments);
        if (!viewer.waitForFinished(600000) || viewer.exitCode() != 0)
            return -1.0;
        const double seconds = timer.elapsed() / 1000.0;
        cpu = childCpuSeconds() - cpuBefore;
        return seconds;
    }

    QTemporaryDir m_folder;
    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    bool m_ready = false;
};

// osgviewer's own start camera, given the view's opening of 30 degrees and its shape.
PeerView startOpening() {
    PeerView opening;
    opening.placed = false;
    opening.fovY = 30;
    return opening;
}

// Where osgviewer's start camera stands: along the kit's y axis (here the height axis, so
// from below) at the distance from which an opening of 30 degrees just holds the mesh's
// bounding sphere, its radius over the sine of 15 degrees.
Camera peerStartCamera(const osg::BoundingSphere& sphere) {
    Camera home;
    home.target = {sphere.center().x(), sphere.center().y(), sphere.center().z()};
    home.eye = {home.target.x, home.target.y - sphere.radius() / std::sin(15.0 * M_PI / 180.0),
                home.target.z};
    home.focalLength = 30.0 / std::tan(15.0 * M_PI / 180.0);
    return home;
}

void BM_FramesTerrain1000AgainstOsgviewer(benchmark::State& state) {
    if (!g_openGl) {
        state.SkipWithError("no OpenGL display; run under xvfb-run");
        return;
    }
    zov::base::TGrd grid = zov::base::TGrd::CreateBase(1000, 1000, 575000, 6223000, 1.0f, 0.0f);
    for (int r = 0; r <= grid.height; ++r)
        for (int c = 0; c <= grid.width; ++c)
            grid.pts[r][c] = float(30 + 10 * std::sin(r / 60.0) * std::cos(c / 45.0));
    grid.minz = 20;
    grid.maxz = 40;
    SceneGeometry geometry;
    SceneBounds bounds;
    placeTerrain(grid, "UTM", geometry, bounds);
    const osg::ref_ptr<osg::Node> terrain = buildTerrainNode(grid, geometry.dataHeightScale, 1);
    const double peer = PeerViewer(terrain.get(), startOpening()).run().framesPerSecond;
    if (peer <= 0) {
        state.SkipWithError("osgviewer (Debian package openscenegraph) did not run");
        return;
    }
    // The picture osgviewer draws from its start camera leaves most pixels empty and every
    // triangle below a pixel; from the viewer's start view (62 degrees, close above) the
    // kit's own viewer draws the same mesh some 2 to 4 times slower, as the viewer does.
    const Camera home = peerStartCamera(terrain->getBound());
    const double ours = framesPerSecond(terrain.get(), home, state, false, home.focalLength);
    state.counters["fps"] = ours;
    state.counters["osgviewer_fps"] = peer;
    // Goal: at most 1.5.
    state.counters["time_ratio"] = peer / std::max(ours, 1e-9);
}
BENCHMARK(BM_FramesTerrain1000AgainstOsgviewer)->Unit(benchmark::kMillisecond)->Iterations(10);

// The terrain geode of a drawn scene, as the window built it.
struct TerrainFinder : osg::NodeVisitor {
    TerrainFinder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Geode& geode) override {
        if (geode.getName() == "Terrain" && !found)
            found = &geode;
        traverse(geode);
    }
    osg::Geode* found = nullptr;
};

double ownCpuSeconds() {
    return cpuSeconds(RUSAGE_SELF);
}

// The program's own window on a terrain grid of 708 x 707 cells (1,001,112 triangles, one
// sample a cell) with its view at 1024 x 768, as osgviewer's window. Every frame is one
// navigation step as a held key gives it: the camera placed, the on-screen controls, the
// status texts and the tool lines brought up to date, and the window drawn and shown.
class TerrainWindow {
public:
    std::string open() {
        qputenv("XDG_CONFIG_HOME", m_project.filePath(QStringLiteral("config")).toLocal8Bit());
        const QString gridFile = m_project.filePath(QStringLiteral("terrain.asc"));
        const int columns = 708, rows = 707;
        QByteArray text = "ncols " + QByteArray::number(columns) + "\r\nnrows " +
                          QByteArray::number(rows) +
                          "\r\nxllcorner 575000\r\nyllcorner 6223000\r\ncellsize 1\r\n"
                          "NODATA_value -9999\r\n";
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                text +=
                    QByteArray::number(30 + 10 * std::sin(r / 60.0) * std::cos(c / 45.0), 'f', 2) +
                    ' ';
            text += "\r\n";
        }
        QFile grid(gridFile);
        if (!grid.open(QIODevice::WriteOnly) || grid.write(text) != text.size())
            return "the grid file could not be written";
        grid.close();
        // The project's parameter and administration files, from the demo project.
        const QString source = QString::fromLocal8Bit(
            std::getenv("ZOV_SOURCE_DIR") ? std::getenv("ZOV_SOURCE_DIR") : ZOV_SOURCE);
        for (const QString& name : {QStringLiteral("kelu.par"), QStringLiteral("kelu.adm")})
            if (!QFile::copy(source + QStringLiteral("/data/demo/") + name,
                             m_project.filePath(name)))
                return "the demo project's files could not be copied";
        m_port.answerConfirm(zov::platform::ConfirmAnswer::No);
        m_window = std::make_unique<TfrmMain>(std::vector<std::string>{
            m_project.path().toStdString(), gridFile.toStdString(), "-", "-"});
        m_window->resize(1400, 900);
        if (!m_window->FormCreate())
            return "the window did not start";
        m_window->show();
        QApplication::processEvents();
        m_window->resize(m_window->size() + QSize(1024, 768) - m_window->view()->size());
        QElapsedTimer settle;
        settle.start();
        while (m_window->view()->size() != QSize(1024, 768) && settle.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (m_window->view()->size() != QSize(1024, 768))
            return "the view did not take the size of osgviewer's window";
        // The camera stays where it is put.
        m_window->cameraTab().zSnap()->setChecked(false);
        m_window->cameraTab().zLock()->setChecked(false);
        m_before = m_window->view()->afterFrame;
        m_window->view()->afterFrame = [this] {
            ++m_painted;
            if (m_before)
                m_before();
        };
        TerrainFinder finder;
        if (osg::Node* scene = m_window->view()->viewer()->getSceneData())
            scene->accept(finder);
        m_terrain = finder.found;
        if (m_terrain == nullptr)
            return "the window drew no terrain";
        return {};
    }

    ~TerrainWindow() {
        if (m_window) {
            m_window->view()->afterFrame = m_before;
            m_window->close();
        }
    }

    TfrmMain& window() { return *m_window; }
    osg::Geode* terrain() const { return m_terrain; }

    void nextFrame() {
        const int seen = m_painted;
        m_window->navigateUpdate();
        QElapsedTimer wait;
        wait.start();
        while (m_painted == seen && wait.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Frames a second and CPU seconds a frame over `count` frames.
    std::pair<double, double> frames(int count) {
        const double cpu = ownCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i)
            nextFrame();
        const double seconds = std::max(timer.elapsed() / 1000.0, 1e-9);
        return {count / seconds, (ownCpuSeconds() - cpu) / std::max(count, 1)};
    }

private:
    QTemporaryDir m_project;
    zov::platform::FakeUiPort m_port;
    zov::platform::ScopedUiPort m_scoped{m_port};
    std::unique_ptr<TfrmMain> m_window;
    std::function<void()> m_before;
    osg::Geode* m_terrain = nullptr;
    int m_painted = 0;
};

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The share of pixels that one picture covers with the mesh and the other leaves to the
// background, outside the window's on-screen controls (the bottom left 240 x 240 pixels):
// the two sides drew the same mesh from the same camera when it is small. Their lights
// differ, so coverage is compared, not colour.
double coverageUnlike(const QImage& ours, const QImage& theirs) {
    if (ours.size() != theirs.size() || ours.isNull())
        return 1;
    const QColor background(108, 146, 180);
    auto covered = [&](QRgb p) {
        const QColor c(p);
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                   std::abs(c.blue() - background.blue()) >
               30;
    };
    long unlike = 0, counted = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            if (x < 240 && y >= ours.height() - 240)
                continue;
            ++counted;
            unlike += covered(ours.pixel(x, y)) != covered(theirs.pixel(x, y)) ? 1 : 0;
        }
    return double(unlike) / double(std::max(counted, 1L));
}

// osgviewer and the window in turn, a round each iteration (osgviewer's two runs, then
// ten frames of the window); each side's median round counts. Then both pictures of the
// camera, which must cover the same pixels.
void framesAgainstPeer(benchmark::State& state, TerrainWindow& w, const PeerViewer& peer,
                       const QString& pictures) {
    w.nextFrame();
    w.nextFrame();
    std::vector<double> peerFps, peerCpu, ourFps, ourCpu;
    for (auto _ : state) {
        const PeerRun p = peer.run();
        if (p.framesPerSecond <= 0) {
            state.SkipWithError("osgviewer (Debian package openscenegraph) did not run");
            return;
        }
        peerFps.push_back(p.framesPerSecond);
        peerCpu.push_back(p.cpuSecondsPerFrame);
        const auto [fps, cpu] = w.frames(10);
        ourFps.push_back(fps);
        ourCpu.push_back(cpu);
    }
    const double ours = median(ourFps), theirs = median(peerFps);
    state.counters["fps"] = ours;
    state.counters["osgviewer_fps"] = theirs;
    state.counters["triangles"] =
        double(w.terrain()->getDrawable(0)->asGeometry()->getPrimitiveSet(0)->getNumIndices() / 3);
    // Goal: at most 1.5.
    state.counters["time_ratio"] = theirs / std::max(ours, 1e-9);
    // The CPU time a frame of both (the renderer's threads included, the X server's not),
    // steadier than the wall clock on a loaded machine.
    state.counters["cpu_ms"] = median(ourCpu) * 1000;
    state.counters["osgviewer_cpu_ms"] = median(peerCpu) * 1000;
    state.counters["cpu_ratio"] = median(ourCpu) / std::max(median(peerCpu), 1e-9);
    // Like for like: both pictures, and the share of pixels where they disagree on the mesh.
    const QImage ourPicture =
        w.window().view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QImage peerPicture = peer.picture();
    const QString folder = qEnvironmentVariable("ZOV_BUILD_DIR", QStringLiteral("."));
    ourPicture.save(folder + QStringLiteral("/%1_zov3d.png").arg(pictures));
    peerPicture.save(folder + QStringLiteral("/%1_osgviewer.png").arg(pictures));
    const double unlike = coverageUnlike(ourPicture, peerPicture);
    state.counters["coverage_unlike"] = unlike;
    // A ratio of two different pictures says nothing.
    if (peerPicture.isNull())
        state.SkipWithError("osgviewer's picture could not be read back (ffmpeg's x11grab)");
    else if (unlike > 0.01)
        state.SkipWithError("the two pictures differ: see the pictures in ZOV_BUILD_DIR");
}

// From osgviewer's start camera (peerStartCamera).
void BM_FramesWindowTerrainAgainstOsgviewer(benchmark::State& state) {
    if (!g_openGl) {
        state.SkipWithError("no OpenGL display; run under xvfb-run");
        return;
    }
    TerrainWindow w;
    if (const std::string problem = w.open(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    const PeerViewer peer(w.terrain(), startOpening());
    const Camera home = peerStartCamera(w.terrain()->getBound());
    w.window().camera().eye = home.eye;
    w.window().camera().target = home.target;
    w.window().camera().focalLength = home.focalLength;
    framesAgainstPeer(state, w, peer, QStringLiteral("viewer3d_frames_osgviewers_view"));
}
BENCHMARK(BM_FramesWindowTerrainAgainstOsgviewer)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the window's own start view (close above the terrain, 62 degrees, the near cells
// large and most pixels covered): osgviewer's camera is put at the same eye, target and
// opening.
void BM_FramesWindowStartViewAgainstOsgviewer(benchmark::State& state) {
    if (!g_openGl) {
        state.SkipWithError("no OpenGL display; run under xvfb-run");
        return;
    }
    TerrainWindow w;
    if (const std::string problem = w.open(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    const Camera& c = w.window().camera();
    PeerView view;
    view.eye = osg::Vec3d(c.eye.x, c.eye.y, c.eye.z);
    view.target = osg::Vec3d(c.target.x, c.target.y, c.target.z);
    view.fovY = 2 * std::atan(30 / c.focalLength) * 180 / M_PI;
    framesAgainstPeer(state, w, PeerViewer(w.terrain(), view),
                      QStringLiteral("viewer3d_frames_start_view"));
}
BENCHMARK(BM_FramesWindowStartViewAgainstOsgviewer)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // No display: Qt would abort; the cases skip instead.
    if (std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_openGl = std::getenv("DISPLAY") != nullptr && openGlProblem().isEmpty();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
