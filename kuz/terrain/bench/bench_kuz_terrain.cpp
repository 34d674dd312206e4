// The terrain commands at size: the triangulation of 1,000, 5,000 and 20,000 random points
// with a limit that never cuts (it should grow near n log n with the cell index), and a
// square net of 1000 x 1000 cells over a loaded grid.
#include "base/core/terrain_grid.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/terrain.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/terrain/square_net.h"
#include "kuz/terrain/triangulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace zov::kuz;

void BM_Triangulate(benchmark::State& state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 10000);
    std::vector<TrianglePoint> points;
    for (long i = 0; i < state.range(0); ++i) {
        const double x = coordinate(random), y = coordinate(random);
        points.push_back({x, y, 0, x, y});
    }
    TriangulationOptions options;
    options.maxSide = 1e7;
    std::size_t triangles = 0;
    for (auto _ : state)
        triangles = triangulate(points, options).triangles.size();
    state.counters["triangles"] = double(triangles);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Triangulate)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// A million points once, beside scipy's Delaunay of a million below (target: within 1.2x).
BENCHMARK(BM_Triangulate)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SquareNet1000(benchmark::State& state) {
    const zov::base::TGrd grid = zov::base::TGrd::CreateBase(1100, 1100, -1050, -50, 1, 25);
    TerrainGridAdapter adapter(grid);
    SquareNetRequest request;
    request.xmin = 0;
    request.xmax = 998;
    request.ymin = 0;
    request.ymax = 998;
    request.spacing = 1;
    request.level = 20;
    long cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model>();
        model->activeCode = "100";
        model->terrainGrid = &adapter;
        model->terrainGridActive = true;
        state.ResumeTiming();
        cells = makeSquareNet(*model, request, [&](double x, double y) {
                    return terrainHeightAt(*model, x, y);
                }).cells;
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_SquareNet1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The faces of a triangulated random terrain of `n` points over 10 km (heights a smooth
// surface), as the selection of "Dan net" and "Højdekurver" holds them.
std::vector<TriangleFace> randomTerrain(long n, std::vector<TrianglePoint>& points) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0, 10000);
    for (long i = 0; i < n; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        points.push_back({x, y, 50 + 20 * std::sin(x / 900) * std::cos(y / 700), x, y});
    }
    TriangulationOptions options;
    options.maxSide = 1e7;
    const TriangulationResult t = triangulate(points, options);
    std::vector<TriangleFace> faces;
    for (const TriangleCorners& c : t.triangles) {
        const TrianglePoint &a = points[c.a], &b = points[c.b], &d = points[c.c];
        faces.push_back({{a.x, a.y}, {b.x, b.y}, {d.x, d.y}, a.z, b.z, d.z});
    }
    return faces;
}

// "Dan net" over the triangles of 100,000 points, 1000 x 1000 cells (target: within 5 s).
// The floor beside it: the same number of corner heights from a loaded grid (the net over
// a grid above).
void BM_SquareNetOverTriangles(benchmark::State& state) {
    std::vector<TrianglePoint> points;
    const std::vector<TriangleFace> faces = randomTerrain(100000, points);
    Model model;
    model.activeCode = "100";
    for (const TriangleFace& f : faces) {
        model.setSelected(addCodedPoint(model, '1', "100", f.za, f.a.y, f.a.x), true);
        model.setSelected(addCodedPoint(model, '1', "100", f.zb, f.b.y, f.b.x), true);
        model.setSelected(addCodedPoint(model, '8', "100", f.zc, f.c.y, f.c.x), true);
    }
    SquareNetRequest request;
    request.xmin = 0;
    request.xmax = 9990;
    request.ymin = 0;
    request.ymax = 9990;
    request.spacing = 10;
    request.level = 0;
    for (auto _ : state) {
        Model net;
        const TriangleHeightIndex index(model);
        const SquareNetResult r = makeSquareNet(
            net, request, [&index](double x, double y) { return index.heightAt(x, y); });
        benchmark::DoNotOptimize(r.volume);
        state.counters["cells"] = double(r.cells);
    }
}
BENCHMARK(BM_SquareNetOverTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

// One contour level of a 100,000-point terrain joined into lines (the join was quadratic).
void BM_ContourLevelJoin(benchmark::State& state) {
    std::vector<TrianglePoint> points;
    const std::vector<TriangleFace> faces = randomTerrain(100000, points);
    const std::vector<ContourSegment> segments = contourSegments(faces, 50.5);
    for (auto _ : state) {
        const auto lines = chainContourSegments(segments);
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["segments"] = double(segments.size());
}
BENCHMARK(BM_ContourLevelJoin)->Unit(benchmark::kMillisecond)->Iterations(3);

// The contours of a 1,000,000-point terrain (a 1000 x 1000 grid of points, two triangles
// a square, heights a smooth surface 20-80 m) at every metre: the crossings of the levels
// with the faces (one pass) and their join into lines (target: within 5 s). The floor beside it is
// one pass over the faces per level that only tests the crossing.
std::vector<TriangleFace> gridTerrain() {
    const int n = 1000;
    const auto z = [](double x, double y) {
        return 50 + 25 * std::sin(x / 900) * std::cos(y / 700) + 4 * std::sin(x / 77 + y / 53);
    };
    std::vector<TriangleFace> faces;
    faces.reserve(std::size_t(2) * (n - 1) * (n - 1));
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const double x = 10.0 * i, y = 10.0 * j;
            const WorldPoint a{x, y}, b{x + 10, y}, c{x + 10, y + 10}, d{x, y + 10};
            faces.push_back({a, b, c, z(a.x, a.y), z(b.x, b.y), z(c.x, c.y)});
            faces.push_back({a, c, d, z(a.x, a.y), z(c.x, c.y), z(d.x, d.y)});
        }
    return faces;
}

void BM_ContoursOfAMillionPoints(benchmark::State& state) {
    const std::vector<TriangleFace> faces = gridTerrain();
    for (auto _ : state) {
        std::size_t lines = 0;
        const std::vector<double> levels = contourLevels(20, 80, 1, 0);
        for (std::vector<ContourSegment>& level : contourSegmentsOfLevels(faces, levels))
            lines += chainContourSegments(std::move(level)).size();
        state.counters["lines"] = double(lines);
    }
}
BENCHMARK(BM_ContoursOfAMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ContoursFloor(benchmark::State& state) {
    const std::vector<TriangleFace> faces = gridTerrain();
    for (auto _ : state) {
        std::size_t crossed = 0;
        for (const double level : contourLevels(20, 80, 1, 0))
            for (const TriangleFace& f : faces)
                crossed += (std::min({f.za, f.zb, f.zc}) < level) &&
                           (std::max({f.za, f.zb, f.zc}) > level);
        benchmark::DoNotOptimize(crossed);
    }
}
BENCHMARK(BM_ContoursFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer's time for the same number of points: scipy's Delaunay (qhull) of 100,000 and
// of 1,000,000 uniform points over 10 km, run through python3 (target: the triangulation
// within 1.2 times of it).
void BM_ScipyDelaunayFloor(benchmark::State& state) {
    const std::string program =
        "import numpy as np, time\nfrom scipy.spatial import Delaunay\n"
        "P=np.random.default_rng(7).uniform(0,10000,(" +
        std::to_string(state.range(0)) +
        ",2))\n"
        "t=time.perf_counter(); Delaunay(P); print(time.perf_counter()-t)\n";
    for (auto _ : state) {
        const std::string command = "/usr/bin/python3 -c '" + program + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = -1;
        if (pipe) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                seconds = -1;
            ::pclose(pipe);
        }
        state.SetIterationTime(seconds > 0 ? seconds : 0);
        state.counters["seconds"] = seconds;
    }
}
BENCHMARK(BM_ScipyDelaunayFloor)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
