// Import speed of the Sokkia SDR, Zeiss REC and Leica SKI converters beside the bare
// floor of the same files in the same run (bench_floor.h), each on a 200,000-line file.
#include "bench/bench_project.h"
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "zovconv/sdr_import.h"
#include "zovconv/ski_import.h"
#include "zovconv/zeiss_import.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace zov;
using bench::openChannel;

constexpr int kLines = 200000;

std::string at(std::string line, std::size_t column, const std::string& text) {
    if (line.size() < column - 1 + text.size())
        line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
    return line;
}

struct Project : bench::BenchProject {
    Project() : BenchProject("zovconv_bench_instr", bench::kConverterAdm) {
        std::ofstream sdr(path("raw.sdr"), std::ios::binary);
        sdr << "00NMSDR33  V04-04.030000                211121\r\n";
        std::ofstream rec(path("raw.rec"), std::ios::binary);
        std::ofstream ski(path("raw.ski"), std::ios::binary);
        ski << "@%Unit:                m\r\n@%Coordinate type:     Grid\r\n";
        for (int i = 1; i < kLines; ++i) {
            const std::string n = std::to_string(100000 + i);
            if (i % 50 == 1) {
                sdr << at(at(at("02TP", 5, n), 69, "1.650"), 85, "ST") << "\r\n";
                rec << at("      1", 9, n + " ST IH=1.550") << "\r\n";
            } else {
                sdr << at(at(at(at(at(at("09F1", 5, "1"), 21, n), 37, "25.000"), 53, "99.0000"), 69,
                             "10.0000"),
                          85, "K1")
                    << "\r\n";
                rec << at(at(at(at(at(at(at("      1", 9, n + " K1"), 37, "D "), 39, "25.000"), 52,
                                   "Hz "),
                                55, "50.0000"),
                             68, "V"),
                          70, "99.5000")
                    << "\r\n";
            }
            ski << at(at(at(at(at("@#", 3, n), 22, "6123456.7890"), 37, "512345.6789"), 56,
                         "12.3456"),
                      77, "35")
                << "\r\n";
        }
    }
};

const Project& project() {
    static Project p;
    return p;
}

// Runs `convert(input channel, output channel)` against the floor of its files.
template <class Convert> void measure(benchmark::State& state, const char* raw, Convert&& convert) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            complib::_getpar_(p.folder().string());
            openChannel(31, p.path(raw), complib::kModeExisting);
            openChannel(32, p.path("out.obs"), complib::kModeOpenOrCreate);
            convert(31, 32);
            complib::closeAllChannels();
        });
        ratio.floor(p.path(raw), p.path("out.obs"));
    }
    ratio.report(state);
}

void BM_Sokkia2Zov(benchmark::State& state) {
    measure(state, "raw.sdr", [](int in, int out) {
        zovconv::sdr::SdrImport import(out, false);
        import.writeHeader("raw.sdr");
        import.convert(in);
        import.finish();
        benchmark::DoNotOptimize(import.count());
    });
}
BENCHMARK(BM_Sokkia2Zov)->Unit(benchmark::kMillisecond);

void BM_Zeiss2Zov(benchmark::State& state) {
    measure(state, "raw.rec", [](int in, int out) {
        zovconv::zeiss::ZeissImport import(out, zovconv::zeiss::Content::Observations);
        import.writeHeader();
        import.convert(in);
        import.finish();
        benchmark::DoNotOptimize(import.count());
    });
}
BENCHMARK(BM_Zeiss2Zov)->Unit(benchmark::kMillisecond);

void BM_Sub3SkiA(benchmark::State& state) {
    measure(state, "raw.ski", [](int in, int out) {
        zovconv::ski::SkiImport import(out, zovconv::ski::FileKind::Coordinates);
        import.writeHeader();
        import.convert(in);
        import.finish();
        benchmark::DoNotOptimize(import.count());
    });
}
BENCHMARK(BM_Sub3SkiA)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
