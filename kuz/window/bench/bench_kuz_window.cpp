// The main window's answers at one million points, each beside the machine's floor for
// the same work in the same run (a plain loop over the points' coordinates):
//   - start-up to the first drawn map: the parameter files, the catalogue load and the
//     first redraw of a 1200 x 850 map (target under 3 s);
//   - the hover list after the 100 ms pause (target under 30 ms);
//   - a map pick of the point under a click, through the pick index and by the list walk
//     (target under 30 ms);
//   - "Vælg alle" through the main form's command, against the form's own redraw of the
//     same map (target: within one redraw, counter x_redraw <= 1).
// Reported, never judged.

#include "kuz/model/catalogue_writer.h"
#include "kuz/model/point_index.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/snapping.h"
#include "kuz/model/view_extents.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/hover_list.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/startup.h"
#include "platform/atomic_file.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

using namespace zov::kuz;
using namespace zov::kuz::window;

constexpr int pointTotal = 1000000;

// A throw-away project with a million points of one code over 10 km.
struct BenchProject {
    std::filesystem::path folder;
    BenchProject() {
        folder = std::filesystem::temp_directory_path() /
                 ("bench_kuz_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "kelu.par") << " 2 LOK\r\n";
        std::ofstream(folder / "kelu.adm") << " 8  Bench\r\n";
        Model m;
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(0, 10000);
        punkttype* at = nullptr;
        for (int i = 0; i < pointTotal; ++i) {
            m.newPointNr = std::to_string(i + 1);
            m.newPointCode = "100.0";
            m.newXp = std::round(u(rng) * 1000) / 1000;
            m.newYp = std::round(u(rng) * 1000) / 1000;
            m.newZp = 12.345;
            m.insertPoint(at);
        }
        // The four stored views show the whole data, as a saved catalogue's do.
        zoomToExtents(m, false);
        for (int i = 2; i <= 4; ++i)
            m.view.views[static_cast<std::size_t>(i)] = m.view.views[1];
        zov::platform::writeFileAtomically((folder / "stor.pkt").string(),
                                           formatCatalogue(m, false));
    }
    ~BenchProject() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

BenchProject& project() {
    static BenchProject p;
    return p;
}

// Messages and questions answered by nobody.
zov::platform::ConsoleUiPort quiet;

// The floor: one pass over the coordinates of every point of the list.
double coordinateFloor(const Model& model) {
    double sum = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        sum += p->xp + p->yp;
    return sum;
}

// The loaded editor the hover and pick cases share.
HeadlessEditor& loaded() {
    static HeadlessEditor* run = [] {
        auto* r = new HeadlessEditor(1200, 850);
        startEditor(r->editor(),
                    {zov::platform::SystemPath(project().folder.string()), "stor.pkt", false});
        r->editor().plotpunkter();
        return r;
    }();
    return *run;
}

void BM_StartupToFirstMap(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    project();
    for (auto _ : state) {
        HeadlessEditor run(1200, 850);
        startEditor(run.editor(),
                    {zov::platform::SystemPath(project().folder.string()), "stor.pkt", false});
        QImage image(1200, 850, QImage::Format_RGB32);
        render::RedrawSettings settings;
        settings.blockCulling = true;
        const auto result = render::plotpunkter(run.model(), image, settings);
        benchmark::DoNotOptimize(result.drawnPoints);
        state.counters["points"] = run.model().pointCount;
    }
}
BENCHMARK(BM_StartupToFirstMap)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StartupFloor(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    const Model& model = loaded().model();
    for (auto _ : state)
        benchmark::DoNotOptimize(coordinateFloor(model));
}
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond);

void BM_HoverList(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    run.editor().autoLabel = true;
    const punkttype* target = run.model().pointHead->next;
    const PixelPoint at = run.pixelOf(target->xp, target->yp);
    int found = 0;
    for (auto _ : state) {
        const HoverResult r = hoverScan(run.editor(), at);
        found = r.found;
        benchmark::DoNotOptimize(r.label.data());
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_HoverList)->Unit(benchmark::kMillisecond);

void BM_HoverFloor(benchmark::State& state) {
    const Model& model = loaded().model();
    for (auto _ : state)
        benchmark::DoNotOptimize(coordinateFloor(model));
}
BENCHMARK(BM_HoverFloor)->Unit(benchmark::kMillisecond);

void BM_MapPick(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    HeadlessEditor& run = loaded();
    const bool indexed = state.range(0) != 0;
    const punkttype* target = run.model().pointTail;
    const PixelPoint at = run.pixelOf(target->xp, target->yp);
    PointIndex index;
    for (auto _ : state) {
        const punkttype* hit = findPointAtPixel(run.model(), run.model().view, 4, at, nullptr,
                                                indexed ? &index : nullptr);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_MapPick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The main form on the million points at 1920 x 1080, as the user has it after the start.
TKuzMainForm& mainForm() {
    static zov::platform::Settings* settings =
        new zov::platform::Settings((project().folder / "bench_settings.ini").string());
    static TKuzMainForm* form = [] {
        auto* f = new TKuzMainForm(*settings);
        f->FormCreate({project().folder.string(), "stor.pkt"});
        f->resize(1920, 1080);
        f->show();
        f->finishStartUp();
        return f;
    }();
    return *form;
}

double formRedrawMs = 0;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The form's redraw of the whole map with nothing selected.
void BM_FormRedraw(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    KuzEditor& e = mainForm().editor();
    e.runCommand("Fravlgalle1Click");
    double total = 0;
    for (auto _ : state)
        total += millisecondsOf([&] { e.plotpunkter(); });
    formRedrawMs = total / static_cast<double>(state.iterations());
    state.counters["points"] = e.model.pointCount;
}
BENCHMARK(BM_FormRedraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Vælg alle" as the menu runs it: the selection, its marks and the one redraw; each
// round starts from nothing selected (not timed).
void BM_FormSelectAll(benchmark::State& state) {
    zov::platform::ScopedUiPort scoped(quiet);
    KuzEditor& e = mainForm().editor();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.runCommand("Fravlgalle1Click");
        state.ResumeTiming();
        total += millisecondsOf([&] { e.runCommand("Vlgalle1Click"); });
    }
    state.counters["selected"] = e.model.selectedCount;
    if (formRedrawMs > 0)
        state.counters["x_redraw"] = total / static_cast<double>(state.iterations()) / formRedrawMs;
    e.runCommand("Fravlgalle1Click");
}
BENCHMARK(BM_FormSelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
