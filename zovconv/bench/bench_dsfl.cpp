// DSFL conversion speed beside the bare floor of the same files in the same run
// (bench_floor.h): ZOV2DSFL on a catalogue of 100,000 objects (single points, lines
// and areas), and DSFL2ZOV on the DSFL file it gives.
#include "bench/bench_project.h"
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "zovconv/dsfl_export.h"
#include "zovconv/dsfl_import.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace zov;

struct Project : bench::BenchProject {
    Project() : BenchProject("zovconv_dsfl_bench", bench::kConverterAdm) {
        write(
            "tab.kod",
            "VEJ VE 12         0  1   0 0  0   0 -         1.00    1.00 Vejkant             -\r\n"
            "BYG BY 1          2  1   0 0  0   0 -         1.00    1.00 -                   -\r\n"
            "TRE TR 5          0  1   0 0  0   0 -         1.00    1.00 -                   -\r\n");
        std::ofstream points(path("in.pkt"), std::ios::binary);
        int number = 1;
        const auto point = [&](const char* code, double x, double y) {
            points << " 6 " << number++ << "      " << code << "      "
                   << std::to_string(6100000.0 + x) << "   " << std::to_string(500000.0 + y)
                   << "      12.346\r\n";
        };
        for (int i = 0; i < 100000; ++i) {
            const double x = i * 0.5;
            switch (i % 3) {
            case 0:
                point("TRE0", x, 1.0);
                break;
            case 1:
                point("VEJ1", x, 0.0);
                point("VEJ1", x + 1, 1.0);
                point("VEJ9", x + 2, 0.0);
                break;
            default:
                point("BYG1", x, 0.0);
                point("BYG1", x + 1, 0.0);
                point("BYG8", x + 1, 1.0);
                break;
            }
        }
    }
};

const Project& project() {
    static Project p;
    return p;
}

void report(benchmark::State& state, const bench::FloorRatio& ratio) {
    ratio.report(state);
    state.counters["converted_s"] =
        ratio.convertedSeconds() / static_cast<double>(state.iterations());
    state.counters["floor_s"] = ratio.floorSeconds() / static_cast<double>(state.iterations());
}

// The catalogue to out.dsf through the code table, answering nothing and filtering nothing.
zovconv::dsfl::ExportOptions exportOptions(const char* listing) {
    zovconv::dsfl::ExportOptions options;
    options.h3 = "YX";
    options.dsflFile = "out.dsf";
    options.catalogue = "in.pkt";
    options.codeTable = "tab.kod";
    options.answerFile = "-";
    options.listing = listing;
    options.filterCatalogue = "-";
    return options;
}

void BM_Zov2Dsfl(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        complib::_getpar_(p.folder().string());
        ratio.convert([&] {
            zovconv::dsfl::ExportOptions options = exportOptions("out.res");
            options.h1 = "Bench";
            benchmark::DoNotOptimize(zovconv::dsfl::exportDsfl(options));
            complib::closeAllChannels();
        });
        ratio.floor(p.path("in.pkt"), p.path("out.dsf"));
    }
    report(state, ratio);
}
BENCHMARK(BM_Zov2Dsfl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Dsfl2Zov(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        complib::_getpar_(p.folder().string());
        if (!fs::exists(p.folder() / "out.dsf")) {
            zovconv::dsfl::exportDsfl(exportOptions("-"));
            complib::closeAllChannels();
            complib::_getpar_(p.folder().string());
        }
        ratio.convert([&] {
            zovconv::dsfl::ImportOptions options;
            options.dsflFile = "out.dsf";
            options.codeTable = "tab.kod";
            options.catalogue = "back.pkt";
            options.listing = "back.res";
            options.prefix = "-";
            zovconv::dsfl::importDsfl(options);
            complib::closeAllChannels();
        });
        ratio.floor(p.path("out.dsf"), p.path("back.pkt"));
    }
    report(state, ratio);
}
BENCHMARK(BM_Dsfl2Zov)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
