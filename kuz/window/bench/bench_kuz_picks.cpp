// The map picks of the pick modes at one million points, each beside the machine's floor
// in the same run (a plain loop over the points' coordinates): a point pick, a line pick
// (a click beside every vertex, on the last segment of the list), a polygon pick (one
// vertex of "Vælg i polygon" with its snap), each a whole click of its mode (target under
// 30 ms); and the outline trace of the raster-to-vector mode by the list walk (/0,
// quadratic in the outline) and through the pixel grid (/1), on the same outline.
// Reported, never judged.

#include "kuz/model/magic_wand.h"
#include "kuz/model/model.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/pick_modes.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace zov::kuz;
using namespace zov::kuz::window;

constexpr int pointTotal = 1000000;

zov::platform::ConsoleUiPort quiet;

// A million points as lines of ten vertices over 10 km, shown whole on a 1200 x 850 map.
HeadlessEditor& loaded() {
    static HeadlessEditor* run = [] {
        auto* r = new HeadlessEditor(1200, 850);
        Model& m = r->model();
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(0, 10000);
        punkttype* at = nullptr;
        double x = 0, y = 0;
        for (int i = 0; i < pointTotal; ++i) {
            const int k = i % 10;
            if (k == 0) {
                x = u(rng);
                y = u(rng);
            } else {
                x += 3;
                y += 1;
            }
            m.newPointNr = std::to_string(i + 1);
            m.newPointCode = k == 9 ? "200.9" : "200.1";
            m.newXp = x;
            m.newYp = y;
            m.newZp = 12.345;
            m.insertPoint(at);
        }
        r->editor().autoAccept = true;
        r->editor().plotpunkter();
        return r;
    }();
    return *run;
}

double coordinateFloor(const Model& model) {
    double sum = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        sum += p->xp + p->yp;
    return sum;
}

void enter(HeadlessEditor& run, int state, int substate) {
    run.editor().setState(state, substate);
    run.editor().clickStep = 1;
}

void BM_PointPick(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    const punkttype* target = run.model().pointTail;
    enter(run, 917, 0);
    for (auto _ : state) {
        run.click(target->xp, target->yp);
        benchmark::DoNotOptimize(run.model().activeGroup);
    }
}
BENCHMARK(BM_PointPick)->Unit(benchmark::kMillisecond);

void BM_LinePick(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    const punkttype* b = run.model().pointTail;
    const punkttype* a = b->prev;
    enter(run, 917, 0);
    for (auto _ : state) {
        run.click((a->xp + b->xp) / 2, (a->yp + b->yp) / 2);
        benchmark::DoNotOptimize(run.model().pickedObjectNo);
    }
}
BENCHMARK(BM_LinePick)->Unit(benchmark::kMillisecond);

void BM_PolygonPick(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    const punkttype* target = run.model().pointTail;
    enter(run, 201, 1);
    for (auto _ : state) {
        run.click(target->xp + 0.5, target->yp);
        benchmark::DoNotOptimize(run.model().drawCount);
        state.PauseTiming();
        run.model().clearDrawVertices();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PolygonPick)->Unit(benchmark::kMillisecond);

void BM_PickFloor(benchmark::State& state) {
    const HeadlessEditor& run = loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(coordinateFloor(const_cast<HeadlessEditor&>(run).model()));
}
BENCHMARK(BM_PickFloor)->Unit(benchmark::kMillisecond);

// A ragged region of a 1200 x 850 map picture: tens of thousands of outline pixels.
const std::vector<PixelPoint>& outline() {
    static const std::vector<PixelPoint> pixels = [] {
        RegionMask mask(1200, 850);
        std::mt19937 rng(3);
        for (int y = 100; y < 750; ++y)
            for (int x = 200; x < 1000; ++x)
                mask.marked[static_cast<std::size_t>(y) * 1200 + x] =
                    std::hypot(x - 600.0, y - 425.0) < 300 + 40 * std::sin(x * 0.05) &&
                    rng() % 5 != 0;
        return picks::regionOutline(mask);
    }();
    return pixels;
}

void BM_OutlineTrace(benchmark::State& state) {
    const std::vector<PixelPoint>& pixels = outline();
    const bool indexed = state.range(0) != 0;
    for (auto _ : state) {
        const std::vector<std::size_t> order =
            indexed ? picks::traceOutline(pixels) : picks::traceOutlineByList(pixels);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["outline"] = static_cast<double>(pixels.size());
}
BENCHMARK(BM_OutlineTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OutlineFloor(benchmark::State& state) {
    const std::vector<PixelPoint>& pixels = outline();
    for (auto _ : state) {
        long sum = 0;
        for (const PixelPoint& p : pixels)
            sum += p.x + p.y;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OutlineFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
