// Frames per second of the viewer's OpenGL view: the demo project's scene and a terrain
// of 1000 x 1000 cells, drawn by whatever OpenGL the display gives (under Xvfb Mesa's
// software renderer; the real figure needs a GPU). Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/benchmarks/bench_viewer3d_frames
// Without one the cases are skipped.

#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/terrain_grid.h"
#include "base/core/text_file.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/scene_builder.h"
#include "viewer3d/core/scene_startup.h"
#include "viewer3d/ui/opengl_probe.h"
#include "viewer3d/ui/scene_graph.h"
#include "viewer3d/ui/scene_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <osgDB/WriteFile>

#include <cmath>
#include <cstdlib>
#include <memory>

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
double peerFramesPerSecond(osg::Node* scene) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("osgviewer"));
    if (program.isEmpty())
        return 0;
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("terrain.osgb")).toStdString();
    if (!osgDB::writeNodeFile(*scene, file))
        return 0;
    auto run = [&](int frames) {
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OSG_RUN_FRAME_COUNT"), QString::number(frames));
        environment.insert(QStringLiteral("OSG_WINDOW"), QStringLiteral("0 0 1024 768"));
        environment.insert(QStringLiteral("OSG_THREADING"), QStringLiteral("SingleThreaded"));
        viewer.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        viewer.start(program, {QString::fromStdString(file)});
        if (!viewer.waitForFinished(600000) || viewer.exitCode() != 0)
            return -1.0;
        return timer.elapsed() / 1000.0;
    };
    const double shortRun = run(5), longRun = run(45);
    if (shortRun < 0 || longRun <= shortRun)
        return 0;
    return 40 / (longRun - shortRun);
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
    const double peer = peerFramesPerSecond(terrain.get());
    if (peer <= 0) {
        state.SkipWithError("osgviewer (Debian package openscenegraph) did not run");
        return;
    }
    // The picture osgviewer draws: its start view looks at the middle of the mesh's bounding
    // sphere from 3.5 radii away along the kit's y axis (here the height axis, so from
    // below) with an opening of 30 degrees, which leaves most pixels empty and every
    // triangle below a pixel; from the viewer's start view (62 degrees, close above) the
    // kit's own viewer draws the same mesh some 2 to 4 times slower, as the viewer does.
    const osg::BoundingSphere sphere = terrain->getBound();
    Camera home;
    home.target = {sphere.center().x(), sphere.center().y(), sphere.center().z()};
    home.eye = {home.target.x, home.target.y - 3.5 * sphere.radius(), home.target.z};
    const double ours =
        framesPerSecond(terrain.get(), home, state, false, 30.0 / std::tan(15.0 * M_PI / 180.0));
    state.counters["fps"] = ours;
    state.counters["osgviewer_fps"] = peer;
    // Goal: at most 1.5.
    state.counters["time_ratio"] = peer / std::max(ours, 1e-9);
}
BENCHMARK(BM_FramesTerrain1000AgainstOsgviewer)->Unit(benchmark::kMillisecond)->Iterations(10);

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
