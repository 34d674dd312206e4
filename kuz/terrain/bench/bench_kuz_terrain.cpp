// The terrain commands at size: the triangulation of 1,000, 5,000 and 20,000 random points
// with a limit that never cuts (it should grow near n log n with the cell index), and a
// square net of 1000 x 1000 cells over a loaded grid.
#include "base/core/terrain_grid.h"
#include "kuz/model/model.h"
#include "kuz/model/terrain.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/terrain/square_net.h"
#include "kuz/terrain/triangulation.h"

#include <benchmark/benchmark.h>

#include <random>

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
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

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

BENCHMARK_MAIN();
