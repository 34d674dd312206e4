// The construction commands at survey sizes, each next to its floor in the same run:
//   areas of a 100 x 100 parcel grid (20,200 two-point lines) beside writing the same
//   10,000 areas into a model;
//   the union of 10,000 squares with 10,000 others beside writing their vertices back;
//   thinning a line of one million vertices beside one pass of chord distances over it;
//   a 1000 x 1000 cell grid over 100,000 points by inverse distance, and over the
//   triangles of 100,000 points, beside the same grid written with one constant height;
//   "Projicér koter" of 2,000 points and of 2,000 line vertices onto those triangles.

#include "kuz/construct/line_network_areas.h"
#include "kuz/construct/line_strings.h"
#include "kuz/construct/menu_computations.h"
#include "kuz/construct/polygon_clipping.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace zov::kuz;
using namespace zov::kuz::construct;

// Answers nothing and shows nothing: the commands run as a mode handler would run them.
class QuietUi : public zov::platform::ConsoleUiPort {
public:
    void showError(std::string_view) override {}
    void showInfo(std::string_view, std::string_view) override {}
};

QuietUi quiet;
zov::platform::ScopedUiPort quietScope(quiet);

void addPoint(Model& m, double x, double y, char digit, const char* key, double z = 0,
              bool selected = false) {
    m.newPointNr = std::to_string(m.pointCount + 1);
    m.newPointCode = makePointCode(m.codes(), key, digit, '0');
    m.newPointOrigin = "bench";
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
    punkttype* at = m.pointTail;
    m.insertPoint(at);
    if (selected)
        m.setSelected(at, true);
}

void parcelGrid(Model& m, int n, double size) {
    m.activeCode = "101";
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j) {
            addPoint(m, i * size, j * size, '1', "101", 0, true);
            addPoint(m, i * size, (j + 1) * size, '9', "101", 0, true);
            addPoint(m, j * size, i * size, '1', "101", 0, true);
            addPoint(m, (j + 1) * size, i * size, '9', "101", 0, true);
        }
}

void BM_ParcelGridAreas(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Model m;
        parcelGrid(m, 100, 10);
        GeometryWork work(m);
        state.ResumeTiming();
        const int made = areasFromLinesWith(work, 0, {});
        if (made != 10000)
            state.SkipWithError("not every parcel was made");
    }
}

void BM_ParcelGridAreasFloor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Model m;
        parcelGrid(m, 100, 10);
        GeometryWork work(m);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; ++j) {
                const double x = i * 10, y = j * 10;
                const double c[4][2] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
                for (int k = 0; k < 4; ++k)
                    appendPoint(work, numberAfterLastPoint(work),
                                activeCodeWith(work, k == 3 ? '8' : '1'), c[k][0], c[k][1], 0);
            }
    }
}

void squares(Model& m, const char* key, double shift) {
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            const double x = i * 10 + shift, y = j * 10 + shift;
            addPoint(m, x, y, '1', key);
            addPoint(m, x + 7, y, '1', key);
            addPoint(m, x + 7, y + 7, '1', key);
            addPoint(m, x, y + 7, '8', key);
        }
}

void BM_UnionOfTenThousandPolygons(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Model m;
        squares(m, "101", 0);
        squares(m, "102", 3.5);
        GeometryWork work(m);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            polygonOperationByCode(work, "101", "102", "200", AreaOperation::Union, true));
    }
}

void BM_UnionOfTenThousandPolygonsFloor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Model m;
        squares(m, "101", 0);
        squares(m, "102", 3.5);
        GeometryWork work(m);
        std::vector<std::array<double, 2>> vertices;
        for (const punkttype* p = m.pointHead; p; p = p->next)
            vertices.push_back({p->xp, p->yp});
        state.ResumeTiming();
        for (const auto& v : vertices)
            appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '1'), v[0], v[1], 0);
    }
}

Model& millionVertexLine() {
    static Model m;
    if (!m.pointHead) {
        std::mt19937 rng(3);
        std::normal_distribution<double> noise(0, 0.2);
        for (int i = 0; i < 1000000; ++i)
            addPoint(m, i * 0.5, 20 * std::sin(i / 2000.0) + noise(rng), i == 999999 ? '9' : '1',
                     "101");
    }
    return m;
}

void BM_ThinMillionVertexLine(benchmark::State& state) {
    Model& m = millionVertexLine();
    GeometryWork work(m);
    for (auto _ : state)
        benchmark::DoNotOptimize(thinLines(work, 0.5));
}

void BM_ThinMillionVertexLineFloor(benchmark::State& state) {
    Model& m = millionVertexLine();
    for (auto _ : state) {
        const punkttype* a = m.pointHead;
        const punkttype* b = m.pointTail;
        const double dx = b->xp - a->xp, dy = b->yp - a->yp, l = std::hypot(dx, dy);
        double best = 0;
        for (const punkttype* p = a; p; p = p->next)
            best = std::max(best, std::fabs(dx * (p->yp - a->yp) - dy * (p->xp - a->xp)) / l);
        benchmark::DoNotOptimize(best);
    }
}

struct ConstantGrid : TerrainGrid {
    double getTerrainZ(double, double) const override { return 12.5; }
};

std::string benchFile() {
    return (std::filesystem::temp_directory_path() /
            ("bench_kuz_construct_" + std::to_string(::getpid()) + ".asc"))
        .string();
}

void gridRun(benchmark::State& state, bool idw) {
    Model m;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < 100000; ++i)
        addPoint(m, -u(rng), u(rng), '0', "101", u(rng) / 10);
    ConstantGrid constant;
    if (!idw) {
        m.terrainGrid = &constant;
        m.terrainGridActive = true;
    }
    GeometryWork work(m);
    const auto layout = idwGridLayout({-1000, 0}, {0, 1000}, 1);
    const std::string file = benchFile();
    for (auto _ : state) {
        long cells = 0;
        writeHeightGrid(work, file, *layout,
                        idw ? GridHeights::InverseDistance : GridHeights::Terrain, 3, cells);
        benchmark::DoNotOptimize(cells);
    }
    std::filesystem::remove(file);
}

void BM_GridExportInverseDistance(benchmark::State& state) {
    gridRun(state, true);
}
void BM_GridExportFloor(benchmark::State& state) {
    gridRun(state, false);
}

// A terrain of 316 x 316 points (100,000) over 1 km at the national grid, a little off a
// square grid, two triangles a square, selected as "&Dan trekanter" leaves them.
void addTerrain(Model& m) {
    const int n = 316;
    const double ox = -712000, oy = 6212000, step = 1000.0 / (n - 1);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> wobble(-0.2, 0.2);
    std::vector<std::array<double, 3>> p;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = ox + i * step + (i % (n - 1) ? wobble(rng) : 0);
            const double y = oy + j * step + (j % (n - 1) ? wobble(rng) : 0);
            p.push_back({x, y, 40 + 8 * std::sin((x - ox) / 90) * std::cos((y - oy) / 70)});
        }
    const auto corner = [&](int i, int j, char digit) {
        const auto& q = p[std::size_t(j) * n + i];
        addPoint(m, q[0], q[1], digit, "TRK", q[2], true);
    };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            corner(i, j, '1');
            corner(i + 1, j, '1');
            corner(i + 1, j + 1, '1');
            corner(i, j, '8');
            corner(i, j, '1');
            corner(i + 1, j + 1, '1');
            corner(i, j + 1, '1');
            corner(i, j, '8');
        }
}

void BM_GridExportOverTriangles(benchmark::State& state) {
    Model m;
    addTerrain(m);
    GeometryWork work(m);
    const auto layout = idwGridLayout({-712000, 6212000}, {-711000, 6213000}, 1);
    const std::string file = benchFile();
    for (auto _ : state) {
        long cells = 0;
        writeHeightGrid(work, file, *layout, GridHeights::Terrain, 0, cells);
        benchmark::DoNotOptimize(cells);
    }
    std::filesystem::remove(file);
}

// 2,000 points of code "500" spread over the terrain: single points, or the vertices of 200
// lines of ten vertices 10 m apart (each segment's crossings with the triangles' sides are
// added as well).
void projectionRun(benchmark::State& state, bool lines) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Model>();
        addTerrain(*m);
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 900), turn(0, 6.28);
        double x = 0, y = 0, direction = 0;
        for (int k = 0; k < 2000; ++k) {
            if (!lines || k % 10 == 0) {
                x = -712000 + u(rng);
                y = 6212000 + u(rng);
                direction = turn(rng);
            } else {
                x += 10 * std::cos(direction);
                y += 10 * std::sin(direction);
            }
            const char digit = !lines ? '0' : (k % 10 == 9 ? '9' : '1');
            addPoint(*m, x, y, digit, "500");
        }
        auto work = std::make_unique<GeometryWork>(*m);
        zov::platform::FakeUiPort ui;
        zov::platform::ScopedUiPort scope(ui);
        ui.answerText("500").answerText("501");
        state.ResumeTiming();
        state.counters["made"] = projectHeightsOnPoints(*work);
        state.PauseTiming();
        work.reset();
        m.reset();
        state.ResumeTiming();
    }
}
void BM_ProjectHeightsOfPoints(benchmark::State& state) {
    projectionRun(state, false);
}
void BM_ProjectHeightsOfLines(benchmark::State& state) {
    projectionRun(state, true);
}

} // namespace

BENCHMARK(BM_ParcelGridAreas)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ParcelGridAreasFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UnionOfTenThousandPolygons)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UnionOfTenThousandPolygonsFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ThinMillionVertexLine)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ThinMillionVertexLineFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridExportInverseDistance)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridExportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
// Target: within 5 s.
BENCHMARK(BM_GridExportOverTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectHeightsOfPoints)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectHeightsOfLines)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
