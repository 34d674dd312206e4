// Terrain tools on large grids, each beside its floor, a plain loop over the same cells:
// the brush over a 2000 x 2000 grid (floor: adding to every cell once), a profile along
// 10 km (floor: reading the cells under the samples), visibility over 1000 x 1000 cells
// (floor: reading the cells along each sight line). floor_ratio = tool / floor.

#include "bench/bench_floor.h"
#include "viewer3d/core/terrain_analysis.h"
#include "viewer3d/core/terrain_editing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using namespace zov::viewer3d;
using zov::base::TGrd;

// Hills between 10 and 30 high, the same on every run because a height depends on row and column
// alone: row 0 gives 20, row 121 at column 0 about 30. No cell comes near the null value, so the
// whole grid is terrain. maxz can start at 0 because every height lies above it.
TGrd hillyGrid(int n, float cellSize) {
    TGrd grid = TGrd::CreateBase(n, n, 500000, 6200000, cellSize, 0);
    grid.null = -9999;
    float maxz = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float z = 20 + 10 * std::sin(r * 0.013f) * std::cos(c * 0.011f);
            grid.pts[r][c] = z;
            maxz = std::max(maxz, z);
        }
    grid.maxz = maxz;
    return grid;
}

void BM_BrushOver2000x2000(benchmark::State& state) {
    TGrd grid = hillyGrid(2000, 1);
    double tool = 0, floor = 0;
    for (auto _ : state) {
        // The editor is made before the clock starts. The brush centres run from -950 to 950 in
        // steps of 100 on both axes, which spreads the 400 brushes evenly over the 2000 units
        // around the grid's centre.
        TerrainEditor editor(&grid, true);
        auto start = std::chrono::steady_clock::now();
        // Brushes of 100 cells side by side over the whole grid, 20 x 20 of them.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                editor.setTerrainZ(-1000 + 50 + i * 100, -1000 + 50 + j * 100, 0.5f, 100,
                                   ActionAdd);
        tool += zov::bench::secondsSince(start);
        start = std::chrono::steady_clock::now();
        // Four million cells, each raised by the same 0.5 as the brushes use. Tool and floor work
        // on one grid, so its heights carry over from one iteration to the next.
        for (int r = 0; r < 2000; ++r) {
            float* row = grid.pts[r];
            for (int c = 0; c < 2000; ++c)
                row[c] += 0.5f;
        }
        benchmark::DoNotOptimize(grid.pts[1000][1000]);
        floor += zov::bench::secondsSince(start);
    }
    state.counters["tool_s"] = tool / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["floor_ratio"] = tool / floor;
}
BENCHMARK(BM_BrushOver2000x2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Profile10km(benchmark::State& state) {
    TGrd grid = hillyGrid(2000, 5); // 10 km a side
    const SceneTerrain terrain{&grid, true, 1.0 / 5, 0, {}};
    // One scene unit is a cell of 5 m here. The diagonal is 2826 units and the side 1998, together
    // 4824 units or about 24.1 km, so a sample for each 0.5 m gives about 48,000. The nodes stop
    // at 999, just inside the 1000 units on each side of the centre.
    const std::vector<Vec3> nodes = {{-999, 0, -999}, {999, 0, 999}, {999, 0, -999}};
    double tool = 0, floor = 0;
    std::size_t samples = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const auto profile = profileSamples(terrain, nodes, 0.5, 5); // 0.5 m along ~24 km
        tool += zov::bench::secondsSince(start);
        samples = profile.size();
        start = std::chrono::steady_clock::now();
        double sum = 0;
        // The floor looks up the positions the tool has just produced, so both cover the same
        // samples and the floor pays nothing for stepping along the path.
        for (const ProfileSample& s : profile) {
            int row = 0, col = 0;
            terrain.cellOf(s.scene.x, s.scene.z, row, col);
            sum += grid.pts[row][col];
        }
        benchmark::DoNotOptimize(sum);
        floor += zov::bench::secondsSince(start);
    }
    state.counters["samples"] = double(samples);
    state.counters["tool_s"] = tool / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["floor_ratio"] = tool / floor;
}
BENCHMARK(BM_Profile10km)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VisibilityOver1000x1000(benchmark::State& state) {
    TGrd grid = hillyGrid(1000, 1);
    const SceneTerrain terrain{&grid, true, 1, 0, {}};
    CellColours colours;
    colours.assign(1001, 1001);
    // The hills reach 30, so the target stands 5 above the highest of them.
    const Vec3 target{0.5, 35, 0.5}; // cell (501, 501), above the hills
    double tool = 0, floor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        visibilityFromTarget(terrain, colours, target, 500);
        tool += zov::bench::secondsSince(start);
        // The floor walks the same sight lines and only reads their cells.
        start = std::chrono::steady_clock::now();
        double sum = 0;
        const int n = 500, r0 = 501, c0 = 501;
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j) {
                // Only offsets strictly inside the circle count, about 785,000 sight lines (pi x
                // 500 x 500).
                if (std::sqrt(double(i) * i + double(j) * j) >= n)
                    continue;
                // One step per cell along the longer axis, from the far cell (k = 0) to the target
                // (k = steps). For i = 4, j = 2, steps is 4 and k = 2 reads row 501 + 4 - 2 = 503,
                // column 501 + 2 - 1 = 502. At i = j = 0 steps is 0, and the conditional avoids
                // the division.
                const int steps = std::max(std::abs(i), std::abs(j));
                for (int k = 0; k <= steps; ++k) {
                    const int r = r0 + i - (steps ? i * k / steps : 0);
                    const int c = c0 + j - (steps ? j * k / steps : 0);
                    // Needed because i = 499 gives row 1000, one past the last; columns do the
                    // same.
                    if (r >= 0 && r < 1000 && c >= 0 && c < 1000)
                        sum += grid.pts[r][c];
                }
            }
        benchmark::DoNotOptimize(sum);
        floor += zov::bench::secondsSince(start);
    }
    // A colour value other than 0 counts as hidden.
    int hidden = 0;
    for (std::uint32_t v : colours.values)
        hidden += v != 0;
    state.counters["hidden_cells"] = hidden;
    state.counters["tool_s"] = tool / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["floor_ratio"] = tool / floor;
}
BENCHMARK(BM_VisibilityOver1000x1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
