// "Volumen&beregning" between two nets of n x n cells at the national grid (the partner
// search was quadratic: 200 x 200 cells took minutes), beside two floors: the plain sum
// over arrays, and the model's storage of the 4 n² cell points the command appends.
#include "kuz/construct/geometry_work.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/selection/net_volume.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace zov::kuz;

// Net 1 a smooth surface, net 2 the same surface plus a wave of +-0.5 m, so that cells of
// fill and of cut alternate; net 2 is stored 3 mm off net 1 (inside the 10 mm tolerance).
double height1(double x, double y) {
    return 10 + 0.3 * std::sin(x / 37) + 0.2 * std::cos(y / 23);
}
double height2(double x, double y) {
    return height1(x, y) + 0.5 * std::sin(x / 51 + y / 29);
}

void addNet(Model& m, const char* key, long n, bool second) {
    const double ox = -712373, oy = 6212295;
    const double shift = second ? 0.003 : 0;
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
            const double x = ox + 2.0 * double(i), y = oy + 2.0 * double(j);
            const double c[4][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
            for (int k = 0; k < 4; ++k) {
                const double cx = c[k][0], cy = c[k][1];
                const double z = second ? height2(cx, cy) : height1(cx, cy);
                addCodedPoint(m, k == 3 ? '8' : '1', key, z, cy + shift, cx + shift);
            }
        }
}

// The user and system CPU time of every thread of the process, the command's helpers
// included (the benchmark's own CPU time is its thread's), in ms; and its page faults.
struct ProcessTimes {
    double user = 0, system = 0, faults = 0;
    static ProcessTimes now() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto ms = [](const timeval& t) {
            return 1e3 * double(t.tv_sec) + 1e-3 * double(t.tv_usec);
        };
        return {ms(u.ru_utime), ms(u.ru_stime), double(u.ru_minflt)};
    }
};

void BM_VolumeBetweenNets(benchmark::State& state) {
    const long n = state.range(0);
    zov::platform::FakeUiPort ui;
    zov::platform::ScopedUiPort scope{ui};
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Model>();
        m->activeCode = "100";
        addNet(*m, "201", n, false);
        addNet(*m, "202", n, true);
        auto work = std::make_unique<construct::GeometryWork>(*m);
        SnapState snap;
        snap.snapDistance = 0.01 * 0.01;
        state.ResumeTiming();
        const ProcessTimes before = ProcessTimes::now();
        const auto s = selection::computeVolume(*work, snap, "201", "202", "301", "302");
        benchmark::DoNotOptimize(s.volume);
        const ProcessTimes after = ProcessTimes::now();
        state.PauseTiming();
        state.counters["cells"] = double(s.cells);
        state.counters["userMs"] = after.user - before.user;
        state.counters["systemMs"] = after.system - before.system;
        state.counters["faults"] = after.faults - before.faults;
        work.reset();
        m.reset();
        state.ResumeTiming();
    }
}
// 1000 x 1000 cells: target within 1 s.
BENCHMARK(BM_VolumeBetweenNets)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The floor: the plain sum of the cells' mean height differences over arrays, without
// the model.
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
BENCHMARK(BM_VolumeFloor)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The other floor: the model's storage of the cell points alone, 4 n² copies of one point
// appended behind the two nets, as the command appends them (the memory of millions of
// records, which the system clears page by page: after the nets it is as fresh as the
// command's).
void BM_CellPointsFloor(benchmark::State& state) {
    const long n = state.range(0);
    const std::size_t points = std::size_t(4 * n * n);
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Model>();
        addNet(*m, "201", n, false);
        addNet(*m, "202", n, true);
        punkttype p;
        p.pkode = "3011";
        p.pktnr = "8000001";
        state.ResumeTiming();
        m->preparePointStorage(points, false);
        for (std::size_t k = 0; k < points; ++k) {
            p.xp = double(k);
            m->appendLoadedPoint(p);
        }
        m->releaseSpareRecords();
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CellPointsFloor)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
