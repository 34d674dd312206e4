// Output speeds beside their floors measured in the same run:
// - print to a 10,000 x 10,000 picture of a one-million-point catalogue (the picture cap
//   allows it: 400 MB of 256 million pixels), beside filling that picture once;
// - the DKTM series for one million points, beside PROJ's proj_trans_generic doing the
//   same Transverse Mercator on the same points (the target: within 1.5 times).

#include "kuz/exchange/picture_size.h"
#include "kuz/exchange/transverse_mercator.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <QGuiApplication>
#include <QImage>

#include <numbers>
#include <random>
#include <vector>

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
            const int k = i % 3;
            m.newPointNr = std::to_string(i + 1);
            m.newPointCode = makePointCode(m.codes(), "100",
                                           k == 0   ? '0'
                                           : k == 1 ? '1'
                                                    : '9',
                                           '0');
            m.newXp = k == 2 ? at->xp - 3 : -u(rng);
            m.newYp = k == 2 ? at->yp + 2 : u(rng);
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

constexpr int pictureSide = 10000;

void BM_PrintToPicture(benchmark::State& state) {
    Model& m = catalogue();
    if (!pictureSizeAllowed(pictureSide, pictureSide, nullptr)) {
        state.SkipWithError("past the picture cap");
        return;
    }
    m.view.views[5] = {-10000, 0, 0, 10000, 0};
    m.view.curView = 5;
    render::RedrawSettings s;
    render::RedrawOutput out;
    out.updateType = 2;
    QImage image(pictureSide, pictureSide, QImage::Format_RGB32);
    for (auto _ : state) {
        render::plotpunkter(m, image, s, out);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = 1000000;
}

// The floor: the picture filled once (what any render of it costs at least).
void BM_PictureFillFloor(benchmark::State& state) {
    QImage image(pictureSide, pictureSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

struct Points {
    std::vector<double> lambda, phi;
};

const Points& geographic() {
    static Points p = [] {
        Points q;
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> lon(8.0, 12.0), lat(54.5, 57.8);
        const double d = std::numbers::pi / 180;
        for (int i = 0; i < 1000000; ++i) {
            q.lambda.push_back(lon(rng) * d);
            q.phi.push_back(lat(rng) * d);
        }
        return q;
    }();
    return p;
}

void BM_DktmForward(benchmark::State& state) {
    const Points& p = geographic();
    const auto zone = dktmZone("DKTM2");
    std::vector<double> e(p.lambda.size()), n(p.lambda.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < p.lambda.size(); ++i)
            zone->geodeticToTransverseMercator(p.lambda[i], p.phi[i], e[i], n[i]);
        benchmark::DoNotOptimize(e.data());
    }
    state.counters["points"] = static_cast<double>(p.lambda.size());
}

// PROJ's batch on the same points with the zone's projection (DKTM2: 10 degrees east).
void BM_ProjTransForward(benchmark::State& state) {
    const Points& p = geographic();
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* tm = proj_create(ctx, "+proj=tmerc +lat_0=0 +lon_0=10 +k=0.99998 +x_0=400000 "
                              "+y_0=-5000000 +ellps=GRS80");
    if (!tm) {
        state.SkipWithError("PROJ cannot make the projection");
        proj_context_destroy(ctx);
        return;
    }
    std::vector<double> x(p.lambda.size()), y(p.lambda.size());
    for (auto _ : state) {
        x = p.lambda;
        y = p.phi;
        proj_trans_generic(tm, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(), sizeof(double),
                           y.size(), nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    proj_destroy(tm);
    proj_context_destroy(ctx);
}

BENCHMARK(BM_PrintToPicture)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PictureFillFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DktmForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransForward)->Unit(benchmark::kMillisecond);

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
