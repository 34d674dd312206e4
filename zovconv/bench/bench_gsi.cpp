// GSI conversion speed beside the bare floor of the same files in the same run
// (bench_floor.h): LEICA2ZOV on 200,000 GSI-16 lines, ZOV2LEICA on 100,000 points.
#include "bench/bench_project.h"
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "zovconv/gsi_export.h"
#include "zovconv/gsi_import.h"
#include "zovconv/gsi_labels.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace zov;
using bench::openChannel;

struct Project : bench::BenchProject {
    Project() : BenchProject("zovconv_bench", bench::kConverterAdm) {
        std::ofstream raw(path("raw.gsi"), std::ios::binary);
        for (int i = 0; i < 200000; ++i) {
            const std::string n = std::to_string(100000 + i);
            if (i % 50 == 0)
                raw << "*110001+0000000000" << n
                    << " 84..10+0000000000001000 85..10+0000000000002000 "
                    << "86..10+0000000000000010 88..10+0000000000001550 \r\n";
            else
                raw << "*110002+0000000000" << n
                    << " 21.324+0000000012345670 22.324+0000000009987650 "
                    << "31..00+0000000000123456 87..10+0000000000001300 \r\n";
        }
        std::ofstream points(path("in.pkt"), std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            points << " 6 " << (100000 + i)
                   << "      K1           6123456.789   512345.678      12.346\r\n";
    }
};

const Project& project() {
    static Project p;
    return p;
}

void BM_Leica2Zov(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            complib::_getpar_(p.folder().string());
            zovconv::gsi::LabelTable labels;
            labels.readLabelsLine("2 11 84 85 86 88", 1);
            labels.readLabelsLine("3 11 21 22 31 87", 2);
            openChannel(31, p.path("raw.gsi"), complib::kModeExisting);
            openChannel(32, p.path("out.obs"), complib::kModeOpenOrCreate);
            {
                zovconv::gsi::GsiImport import(32, labels);
                import.writeHeader("raw.gsi");
                import.convert(31);
                import.finish();
                benchmark::DoNotOptimize(import.count());
            }
            complib::closeAllChannels();
        });
        ratio.floor(p.path("raw.gsi"), p.path("out.obs"));
    }
    ratio.report(state);
    ratio.reportSides(state);
}
BENCHMARK(BM_Leica2Zov)->Unit(benchmark::kMillisecond);

void BM_Zov2Leica(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        complib::_getpar_(p.folder().string());
        ratio.convert([&] {
            openChannel(31, p.path("in.pkt"), complib::kModeExisting);
            openChannel(32, p.path("out.gsi"), complib::kModeOpenOrCreate);
            benchmark::DoNotOptimize(
                zovconv::gsi::exportPoints(31, 32, zovconv::gsi::WordForm::Gsi8));
            complib::closeAllChannels();
        });
        ratio.floor(p.path("in.pkt"), p.path("out.gsi"));
    }
    ratio.report(state);
    ratio.reportSides(state);
}
BENCHMARK(BM_Zov2Leica)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
