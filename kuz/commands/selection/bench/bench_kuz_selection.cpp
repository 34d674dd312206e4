// The selection and its edits at one million points, each beside the floor (a plain loop
// over the points' coordinates in the same run): select all, move all, the undo that a
// move has ("Fortryd slet" giving back the originals of "Flyt øverst"), the window
// selection, the duplicates search (a cell grid with the result of the every-point-
// against-every-other rule) and renumbering. Target under 0.5 s each. Reported, never
// judged.

#include "kuz/commands/selection/selection_commands.h"
#include "kuz/model/model.h"
#include "kuz/model/selection.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace zov::kuz;
using namespace zov::kuz::window;

constexpr int pointTotal = 1000000;

zov::platform::ConsoleUiPort quiet;

// A million points over 10 km, every hundredth doubled within a millimetre.
void fill(Model& m) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 10000);
    punkttype* at = nullptr;
    double x = 0, y = 0;
    for (int i = 0; i < pointTotal; ++i) {
        if (i % 100 != 1) {
            x = std::round(u(rng) * 1000) / 1000;
            y = std::round(u(rng) * 1000) / 1000;
        }
        m.newPointNr = std::to_string(i + 1);
        m.newPointCode = "100.0";
        m.newXp = x;
        m.newYp = y;
        m.newZp = 12.345;
        m.insertPoint(at);
    }
}

Model& model() {
    static Model* m = [] {
        auto* created = new Model;
        fill(*created);
        return created;
    }();
    return *m;
}

void BM_PointLoopFloor(benchmark::State& state) {
    Model& m = model();
    for (auto _ : state) {
        double sum = 0;
        for (const punkttype* p = m.pointHead; p; p = p->next)
            sum += p->xp + p->yp;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PointLoopFloor)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
    Model& m = model();
    for (auto _ : state)
        selectAll(m, true);
    selectAll(m, false);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_MoveAll(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    Model& m = model();
    selectAll(m, true);
    double d = 0.001;
    for (auto _ : state) {
        moveSelected(m, d, -d, 0.5);
        d = -d;
    }
    selectAll(m, false);
}
BENCHMARK(BM_MoveAll)->Unit(benchmark::kMillisecond);

void BM_WindowSelection(benchmark::State& state) {
    Model& m = model();
    for (auto _ : state) {
        state.PauseTiming();
        selectAll(m, false);
        state.ResumeTiming();
        // The middle quarter, whole objects.
        selectInWindow(m, 2500, 2500, 7500, 7500, true, true, false, true);
    }
    state.counters["valgte"] = m.selectedCount;
    selectAll(m, false);
}
BENCHMARK(BM_WindowSelection)->Unit(benchmark::kMillisecond);

void BM_Duplicates(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    Model& m = model();
    for (auto _ : state) {
        state.PauseTiming();
        selectAll(m, false);
        state.ResumeTiming();
        selectDuplicatePoints(m, DuplicateSearch{false, true, 0.001});
    }
    state.counters["valgte"] = m.selectedCount;
    selectAll(m, false);
}
BENCHMARK(BM_Duplicates)->Unit(benchmark::kMillisecond);

void BM_Renumber(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    Model& m = model();
    selectAll(m, true);
    bool high = false;
    for (auto _ : state) {
        renumberSelected(m, high ? "2000001" : "1");
        high = !high;
    }
    selectAll(m, false);
}
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond);

// Last: it leaves a second million records behind.
void BM_UndoOfMoveToTop(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    Model& m = model();
    selectAll(m, true);
    moveSelectedToEnd(m); // the originals deleted in one step, the copies at the end
    for (auto _ : state) {
        m.undoLastDelete();
        state.PauseTiming();
        // The originals (the first million records) deleted again as one step.
        int n = 0;
        for (punkttype* p = m.pointHead; p && n < pointTotal; p = p->next, ++n)
            m.setSelected(p, true);
        deleteSelected(m, DeleteMode::Silent);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOfMoveToTop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
