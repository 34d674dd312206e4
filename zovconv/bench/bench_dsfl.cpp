// DSFL conversion speed beside the bare floor of the same files in the same run
// (bench_floor.h): ZOV2DSFL on a catalogue of 100,000 objects (single points, lines
// and areas), and DSFL2ZOV on the DSFL file it gives.
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/dsfl_export.h"
#include "zovconv/dsfl_import.h"
#include "bench/bench_floor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace zov;

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

struct Project {
    fs::path dir;
    Project() {
        dir = fs::temp_directory_path() / ("zovconv_dsfl_bench_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "kelu.par") << "";
        std::ofstream(dir / "kelu.adm") << " 8\r\n 8\r\n 8\r\n 8\r\n 8\r\n 8  BENCH\r\n 8\r\n 8\r\n";
        std::ofstream(dir / "tab.kod", std::ios::binary)
            << "VEJ VE 12         0  1   0 0  0   0 -         1.00    1.00 Vejkant             -\r\n"
               "BYG BY 1          2  1   0 0  0   0 -         1.00    1.00 -                   -\r\n"
               "TRE TR 5          0  1   0 0  0   0 -         1.00    1.00 -                   -\r\n";
        zovdll_set_handlers(&quiet, &quiet, nullptr);
        std::ofstream points(dir / "in.pkt", std::ios::binary);
        int number = 1;
        const auto point = [&](const char* code, double x, double y) {
            points << " 6 " << number++ << "      " << code << "      " << std::to_string(6100000.0 + x) << "   "
                   << std::to_string(500000.0 + y) << "      12.346\r\n";
        };
        for (int i = 0; i < 100000; ++i) {
            const double x = i * 0.5;
            switch (i % 3) {
            case 0: point("TRE0", x, 1.0); break;
            case 1: point("VEJ1", x, 0.0); point("VEJ1", x + 1, 1.0); point("VEJ9", x + 2, 0.0); break;
            default: point("BYG1", x, 0.0); point("BYG1", x + 1, 0.0); point("BYG8", x + 1, 1.0); break;
            }
        }
    }
    ~Project() {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};

const Project& project() {
    static Project p;
    return p;
}

using bench::secondsSince;

void BM_Zov2Dsfl(benchmark::State& state) {
    const Project& p = project();
    double converted = 0, bare = 0;
    for (auto _ : state) {
        complib::_getpar_(p.dir.string());
        const auto start = std::chrono::steady_clock::now();
        zovconv::dsfl::ExportOptions options;
        options.h1 = "Bench";
        options.h3 = "YX";
        options.dsflFile = "out.dsf";
        options.catalogue = "in.pkt";
        options.codeTable = "tab.kod";
        options.answerFile = "-";
        options.listing = "out.res";
        options.filterCatalogue = "-";
        benchmark::DoNotOptimize(zovconv::dsfl::exportDsfl(options));
        complib::closeAllChannels();
        converted += secondsSince(start);
        bare += bench::conversionFloor(p.path("in.pkt"), p.path("out.dsf"));
    }
    state.counters["floor_ratio"] = converted / bare;
    state.counters["converted_s"] = converted / static_cast<double>(state.iterations());
    state.counters["floor_s"] = bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Zov2Dsfl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Dsfl2Zov(benchmark::State& state) {
    const Project& p = project();
    double converted = 0, bare = 0;
    for (auto _ : state) {
        complib::_getpar_(p.dir.string());
        if (!fs::exists(p.dir / "out.dsf")) {
            zovconv::dsfl::ExportOptions options;
            options.h3 = "YX";
            options.dsflFile = "out.dsf";
            options.catalogue = "in.pkt";
            options.codeTable = "tab.kod";
            options.answerFile = "-";
            options.listing = "-";
            options.filterCatalogue = "-";
            zovconv::dsfl::exportDsfl(options);
            complib::closeAllChannels();
            complib::_getpar_(p.dir.string());
        }
        const auto start = std::chrono::steady_clock::now();
        zovconv::dsfl::ImportOptions options;
        options.dsflFile = "out.dsf";
        options.codeTable = "tab.kod";
        options.catalogue = "back.pkt";
        options.listing = "back.res";
        options.prefix = "-";
        zovconv::dsfl::importDsfl(options);
        complib::closeAllChannels();
        converted += secondsSince(start);
        bare += bench::conversionFloor(p.path("out.dsf"), p.path("back.pkt"));
    }
    state.counters["floor_ratio"] = converted / bare;
    state.counters["converted_s"] = converted / static_cast<double>(state.iterations());
    state.counters["floor_s"] = bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Dsfl2Zov)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
