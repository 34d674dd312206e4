// GSI conversion speed beside the bare floor of the same files in the same run
// (bench_floor.h): LEICA2ZOV on 200,000 GSI-16 lines, ZOV2LEICA on 100,000 points.
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/gsi_export.h"
#include "zovconv/gsi_import.h"
#include "zovconv/gsi_labels.h"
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
        dir = fs::temp_directory_path() / ("zovconv_bench_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "kelu.par") << "";
        std::ofstream(dir / "kelu.adm") << " 8\r\n 8\r\n 8\r\n 8\r\n 8\r\n 8  BENCH\r\n 8\r\n 8\r\n";
        zovdll_set_handlers(&quiet, &quiet, nullptr);
        std::ofstream raw(dir / "raw.gsi", std::ios::binary);
        for (int i = 0; i < 200000; ++i) {
            const std::string n = std::to_string(100000 + i);
            if (i % 50 == 0)
                raw << "*110001+0000000000" << n << " 84..10+0000000000001000 85..10+0000000000002000 "
                    << "86..10+0000000000000010 88..10+0000000000001550 \r\n";
            else
                raw << "*110002+0000000000" << n << " 21.324+0000000012345670 22.324+0000000009987650 "
                    << "31..00+0000000000123456 87..10+0000000000001300 \r\n";
        }
        std::ofstream points(dir / "in.pkt", std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            points << " 6 " << (100000 + i) << "      K1           6123456.789   512345.678      12.346\r\n";
    }
    ~Project() {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    void open(int channel, const std::string& name, int mode) const {
        int status = 0;
        complib::_opfile_(channel, name, mode, status);
    }
};

const Project& project() {
    static Project p;
    return p;
}

void BM_Leica2Zov(benchmark::State& state) {
    const Project& p = project();
    double converted = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        complib::_getpar_(p.dir.string());
        zovconv::gsi::LabelTable labels;
        labels.readLabelsLine("2 11 84 85 86 88", 1);
        labels.readLabelsLine("3 11 21 22 31 87", 2);
        p.open(31, p.path("raw.gsi"), complib::kModeExisting);
        p.open(32, p.path("out.obs"), complib::kModeOpenOrCreate);
        {
            zovconv::gsi::GsiImport import(32, labels);
            import.writeHeader("raw.gsi");
            import.convert(31);
            import.finish();
            benchmark::DoNotOptimize(import.count());
        }
        complib::closeAllChannels();
        converted += bench::secondsSince(start);
        bare += bench::conversionFloor(p.path("raw.gsi"), p.path("out.obs"));
    }
    state.counters["floor_ratio"] = converted / bare;
    // The two sides apart, per iteration, to tell a slower conversion from a slower disk.
    state.counters["convert_ms"] = benchmark::Counter(1000 * converted, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(1000 * bare, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Leica2Zov)->Unit(benchmark::kMillisecond);

void BM_Zov2Leica(benchmark::State& state) {
    const Project& p = project();
    double converted = 0;
    double bare = 0;
    for (auto _ : state) {
        complib::_getpar_(p.dir.string());
        const auto start = std::chrono::steady_clock::now();
        p.open(31, p.path("in.pkt"), complib::kModeExisting);
        p.open(32, p.path("out.gsi"), complib::kModeOpenOrCreate);
        benchmark::DoNotOptimize(zovconv::gsi::exportPoints(31, 32, zovconv::gsi::WordForm::Gsi8));
        complib::closeAllChannels();
        converted += bench::secondsSince(start);
        bare += bench::conversionFloor(p.path("in.pkt"), p.path("out.gsi"));
    }
    state.counters["floor_ratio"] = converted / bare;
    // The two sides apart, per iteration, to tell a slower conversion from a slower disk.
    state.counters["convert_ms"] = benchmark::Counter(1000 * converted, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(1000 * bare, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Zov2Leica)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
