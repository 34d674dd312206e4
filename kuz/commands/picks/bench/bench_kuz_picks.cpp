// The map picks of the pick modes at one million points, each beside the machine's floor
// in the same run (a plain loop over the points' coordinates): a point pick, a line pick
// (a click beside every vertex, on the last segment of the list), a polygon pick (one
// vertex of "Vælg i polygon" with its snap), each a whole click of its mode (target under
// 30 ms); and the outline trace of the raster-to-vector mode by the list walk (/0,
// quadratic in the outline) and through the pixel grid (/1) on the same outline, and
// through the grid on an outline of about a million pixels (/2).
// Reported, never judged.

#include "kuz/commands/picks/pick_modes.h"
#include "kuz/model/magic_wand.h"
#include "kuz/model/model.h"
#include "kuz/window/headless_editor.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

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

void enter(HeadlessEditor& run, ModePair pair) {
    run.editor().setState(pair);
    run.editor().clickStep = 1;
}

void BM_PointPick(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    const punkttype* target = run.model().pointTail;
    enter(run, mode::activeGroupFromObject);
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
    enter(run, mode::activeGroupFromObject);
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
    enter(run, mode::selectInPolygon);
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

// A comb of a map picture: teeth two pixels wide and two apart, so that the outline is
// one long trace that each step continues within a few pixels.
std::vector<PixelPoint> combOutline(int width, int height) {
    RegionMask mask(width, height);
    for (int y = 10; y < height - 10; ++y)
        for (int x = 10; x < width - 10; ++x)
            mask.marked[static_cast<std::size_t>(y) * width + x] = y < 20 || x % 4 < 2;
    return picks::regionOutline(mask);
}

const std::vector<PixelPoint>& smallComb() {
    static const std::vector<PixelPoint> pixels = combOutline(200, 150);
    return pixels;
}

const std::vector<PixelPoint>& largeComb() {
    static const std::vector<PixelPoint> pixels = combOutline(1600, 1200);
    return pixels;
}

// /0: the list walk, /1: the grid, on the same outline; /2: the grid on an outline of
// about a million pixels.
void BM_OutlineTrace(benchmark::State& state) {
    const std::vector<PixelPoint>& pixels = state.range(0) == 2 ? largeComb() : smallComb();
    std::size_t traced = 0;
    for (auto _ : state) {
        const std::vector<std::size_t> order =
            state.range(0) == 0 ? picks::traceOutlineByList(pixels) : picks::traceOutline(pixels);
        traced = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["outline"] = static_cast<double>(pixels.size());
    state.counters["traced"] = static_cast<double>(traced);
}
BENCHMARK(BM_OutlineTrace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of the large outline: one pass over its pixels.
void BM_OutlineFloor(benchmark::State& state) {
    const std::vector<PixelPoint>& pixels = largeComb();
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
