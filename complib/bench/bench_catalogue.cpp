// Catalogue throughput: point records written with `_wpkt_` and read back with
// `_rdrec_` and `_rpkt_`, the loop of nearly every export.

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/records.h"
#include "complib/run_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace zov::complib;

namespace {

std::string benchFile() {
    return (std::filesystem::temp_directory_path() /
            ("zov_bench_" + std::to_string(getpid()) + ".pkt"))
        .string();
}

void WritePoints(benchmark::State& state) {
    runState().startRun();
    const std::string name = benchFile();
    for (auto _ : state) {
        int status = kKindNone;
        _opfile_(12, name, kModeOpenOrCreate, status);
        for (int i = 0; i < state.range(0); ++i) {
            std::string number = std::to_string(i), code = "K1";
            _wpkt_(12, number, code, 6123456.789 + i, 589012.345 - i, 12.3, "GPS");
        }
        closeChannel(12);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(name);
}
BENCHMARK(WritePoints)->Arg(100000);

void ReadPoints(benchmark::State& state) {
    runState().startRun();
    const std::string name = benchFile();
    int status = kKindNone;
    _opfile_(12, name, kModeOpenOrCreate, status);
    for (int i = 0; i < state.range(0); ++i) {
        std::string number = std::to_string(i), code = "K1";
        _wpkt_(12, number, code, 6123456.789 + i, 589012.345 - i, 12.3, "GPS");
    }
    closeChannel(12);
    for (auto _ : state) {
        _opfile_(12, name, kModeExisting, status);
        std::string line, number, code, origin;
        int recordCode = 0, readStatus = 0;
        double a = 0, b = 0, h = 0;
        for (;;) {
            _rdrec_(12, line, recordCode, readStatus, 128);
            if (readStatus != 0)
                break;
            int cursor = 1;
            _rpkt_(line, cursor, number, code, a, b, h, origin);
        }
        benchmark::DoNotOptimize(a);
        closeChannel(12);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(name);
}
BENCHMARK(ReadPoints)->Arg(100000);

void FormatF(benchmark::State& state) {
    double v = 6123456.789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatF(v, 12, 3));
        v += 0.001;
    }
}
BENCHMARK(FormatF);

} // namespace

BENCHMARK_MAIN();
