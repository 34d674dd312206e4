// The map redraw of a one-million-point catalogue at 1920 x 1080, with block culling on
// and off and with point-number labels, beside the machine's limit measured in the same
// run: the same image filled by as many plain pixel writes as it has pixels.

#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/selection.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <random>

namespace {

using namespace zov::kuz;

Model& catalogue() {
    static Model m;
    static bool made = false;
    if (!made) {
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(0, 10000);
        punkttype* at = nullptr;
        for (int i = 0; i < 1000000; ++i) {
            // Two of three points are vertices of short lines, the rest single points.
            const int k = i % 3;
            const double x = -u(rng), y = u(rng);
            m.newPointNr = std::to_string(i + 1);
            m.newPointCode = makePointCode(m.codes(), "100",
                                           k == 0   ? '0'
                                           : k == 1 ? '1'
                                                    : '9',
                                           '0');
            m.newXp = k == 2 ? at->xp - 3 : x;
            m.newYp = k == 2 ? at->yp + 2 : y;
            m.newZp = undefinedReal;
            m.insertPoint(at);
            m.dataExtents.extend(m.newXp, m.newYp, undefinedReal);
        }
        m.dataBox = DataBox::fromExtents(m.dataExtents);
        m.blocksStale = true;
        made = true;
    }
    return m;
}

void BM_Redraw(benchmark::State& state) {
    Model& m = catalogue();
    render::RedrawSettings s;
    s.blockCulling = state.range(0) != 0;
    s.antiAlias = state.range(1) != 0;
    // Priority display: the extra walk that sorts the points into their passes.
    s.priorityDisplay = state.range(3) != 0;
    s.priorityOfCode = [](int) { return 0; };
    // Point labels: their numbers, or none.
    if (state.range(4) != 0)
        s.labelKind.assign(1, 'P');
    // The whole catalogue, or a tenth of it across inside one quarter of the data box,
    // where culling has three quarters to skip.
    m.view.views[1] =
        state.range(2) ? view_type{-9000, 1000, -8000, 2000, 0} : view_type{-10000, 0, 0, 10000, 0};
    QImage image(1920, 1080, QImage::Format_RGB32);
    long drawn = 0;
    for (auto _ : state)
        drawn = render::plotpunkter(m, image, s).drawnPoints;
    state.counters["drawn_points"] = static_cast<double>(drawn);
}

// "Vælg alle" as the command runs it: every point selected, then the redraw with the
// selection's marks; against the plain redraw of the whole catalogue in the same run.
double plainRedrawMs = 0;

void BM_RedrawWhole(benchmark::State& state) {
    Model& m = catalogue();
    render::RedrawSettings s;
    m.view.views[1] = view_type{-10000, 0, 0, 10000, 0};
    QImage image(1920, 1080, QImage::Format_RGB32);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        render::plotpunkter(m, image, s);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    plainRedrawMs = total / static_cast<double>(state.iterations());
}

void BM_SelectAllAndRedraw(benchmark::State& state) {
    Model& m = catalogue();
    render::RedrawSettings s;
    s.selectionMarks = true;
    m.view.views[1] = view_type{-10000, 0, 0, 10000, 0};
    QImage image(1920, 1080, QImage::Format_RGB32);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        selectAll(m, true, true);
        render::plotpunkter(m, image, s);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    selectAll(m, false, true);
    // The goal: selecting and marking cost no more than one redraw more (x_redraw <= 2).
    if (plainRedrawMs > 0)
        state.counters["x_redraw"] =
            total / static_cast<double>(state.iterations()) / plainRedrawMs;
}

// One text record of ten megabytes in the middle of the map: the redraw draws what can
// be seen of it (before, a redraw of it took 15 s).
void BM_RedrawTenMegabyteText(benchmark::State& state) {
    static Model m;
    if (!m.textHead) {
        m.textTemplate = txt_type{};
        m.textTemplate.xp = -50;
        m.textTemplate.yp = 50;
        m.textTemplate.size = 300;
        m.textTemplate.rot = 180;
        m.textTemplate.txt.reserve(10000000);
        while (m.textTemplate.txt.size() < 10000000)
            m.textTemplate.txt += "Skel genfundet ved hegn 0123456789 ";
        m.addText();
    }
    m.view.views[1] = view_type{-100, 0, 0, 100, 0};
    render::RedrawSettings s;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state)
        render::plotpunkter(m, image, s);
}

// The limit: one plain write per pixel of the same image.
void BM_PlainPixelWrites(benchmark::State& state) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    QRgb colour = 0xFF102030;
    for (auto _ : state) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = colour;
        }
        colour ^= 0x00010101;
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_PlainPixelWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectAllAndRedraw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawTenMegabyteText)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arguments: culling, anti-aliasing, zoomed in, priorities, point-number labels.
BENCHMARK(BM_Redraw)
    ->Args({0, 1, 0, 0, 0})
    ->Args({1, 1, 0, 0, 0})
    ->Args({0, 1, 1, 0, 0})
    ->Args({1, 1, 1, 0, 0})
    ->Args({0, 0, 0, 0, 0})
    ->Args({0, 1, 0, 1, 0})
    ->Args({1, 1, 1, 1, 0})
    ->Args({0, 1, 0, 0, 1})
    ->Args({1, 1, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
