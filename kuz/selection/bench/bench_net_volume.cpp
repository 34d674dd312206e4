// "Volumen&beregning" between two nets of n x n cells at the national grid (the partner
// search was quadratic: 200 x 200 cells took minutes). The floor beside it: the plain sum
// of the same cells' mean height differences over arrays, without the model.
#include "kuz/construct/geometry_work.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/selection/net_volume.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace zov::kuz;

double height1(double x, double y) {
    return 10 + 0.3 * std::sin(x / 37) + 0.2 * std::cos(y / 23);
}

void addNet(Model& m, const char* key, long n, double dz) {
    const double ox = -712373, oy = 6212295;
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
            const double x = ox + 2.0 * double(i), y = oy + 2.0 * double(j);
            const double c[4][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
            for (int k = 0; k < 4; ++k)
                addCodedPoint(m, k == 3 ? '8' : '1', key, height1(c[k][0], c[k][1]) + dz, c[k][1],
                              c[k][0]);
        }
}

void BM_VolumeBetweenNets(benchmark::State& state) {
    const long n = state.range(0);
    zov::platform::FakeUiPort ui;
    zov::platform::ScopedUiPort scope{ui};
    for (auto _ : state) {
        state.PauseTiming();
        Model m;
        m.activeCode = "100";
        addNet(m, "201", n, 0.5);
        addNet(m, "202", n, 0);
        construct::GeometryWork work{m};
        SnapState snap;
        snap.snapDistance = 0.01 * 0.01;
        state.ResumeTiming();
        const auto s = selection::computeVolume(work, snap, "201", "202", "301", "302");
        benchmark::DoNotOptimize(s.volume);
        state.counters["cells"] = double(s.cells);
    }
}
BENCHMARK(BM_VolumeBetweenNets)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VolumeFloor(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<double> dz(std::size_t(4 * n * n), 0.5);
    for (auto _ : state) {
        double v = 0;
        for (std::size_t k = 0; k < dz.size(); k += 4)
            v += 4 * (dz[k] + dz[k + 1] + dz[k + 2] + dz[k + 3]) / 4;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_VolumeFloor)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
