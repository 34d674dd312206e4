// Throughput of the stationing programs through their exports, as the host calls them:
// SUB9C ordering 5,000 points into a chain and stationing them along 50 legs, SUB9D
// stationing 5,000 points against an alignment of 51 points; every point looks its
// type text up in a code table of 300 codes.

#include "bench/bench_project.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <dlfcn.h>

namespace {

using StationingFunction = void (*)(int32_t*, int32_t*, const char*, const char*, const char*,
                                    const char*, const char*, const char*, int, int, int, int, int,
                                    int);

using zov::bench::decimal;

struct Project : zov::bench::BenchProject {
    void* library;
    Project()
        : BenchProject("zovprog_bench_stationing"),
          library(zov::bench::loadComputationLibrary("libzovprog.so")) {
        writeInputs();
    }

    // A gently curving line: the fixed points every 100 m, the points every 1 m beside it.
    static double lineX(double along) { return 2000.0 + 30.0 * std::sin(along / 800.0); }

    void writeInputs() const {
        {
            std::ofstream codes(path("bench.kod"), std::ios::binary);
            codes << "999 kodetabel\r\n";
            for (int c = 100; c < 400; ++c)
                codes << c << std::string(56, ' ') << "Kode nummer " << c << "\r\n";
        }
        {
            std::ofstream fixed(path("linje.fix"), std::ios::binary);
            for (int t = 0; t <= 50; ++t) {
                const double along = t * 100.0;
                fixed << " 6 T" << t << "          900        " << decimal(1000.0 + along, 3)
                      << "  " << decimal(lineX(along), 3) << "  10.000\r\n";
            }
        }
        {
            std::ofstream points(path("mange.pkt"), std::ios::binary);
            for (int k = 0; k < 5000; ++k) {
                const double along = k + 0.5;
                const double offset = (k % 7) * 0.3 - 0.9;
                points << " 6 P" << k << "         " << (100 + k % 300) << "        "
                       << decimal(1000.0 + along, 3) << "  " << decimal(lineX(along) + offset, 3)
                       << "  11.000\r\n";
            }
        }
        std::ofstream(path("navne.txt"), std::ios::binary) << path("linje.fix") << "\r\n";
        // SUB9C: chain order (line 6 blank), offset limit 5 m; SUB9D: offset limit 5 m.
        std::ofstream(path("styr9c.txt"), std::ios::binary)
            << "1000\r\n\r\n\r\n\r\n0.0\r\n\r\n5.0\r\n";
        std::ofstream(path("styr9d.txt"), std::ios::binary) << "1000\r\n\r\n\r\n\r\n0.0\r\n5.0\r\n";
    }
};

Project& project() {
    static Project p;
    return p;
}

void runStationing(benchmark::State& state, const char* name, const char* controlName) {
    Project& p = project();
    auto stationing = reinterpret_cast<StationingFunction>(dlsym(p.library, name));
    if (!stationing) {
        state.SkipWithError("export missing");
        return;
    }
    const std::string control = p.path(controlName), names = p.path("navne.txt"),
                      points = p.path("mange.pkt"), codes = p.path("bench.kod"),
                      listing = p.path("stationering.res"), folder = p.folder().string();
    for (auto _ : state) {
        int32_t unused = 0, one = 1;
        stationing(&unused, &one, control.data(), names.data(), points.data(), codes.data(),
                   listing.data(), folder.data(), static_cast<int>(control.size()),
                   static_cast<int>(names.size()), static_cast<int>(points.size()),
                   static_cast<int>(codes.size()), static_cast<int>(listing.size()),
                   static_cast<int>(folder.size()));
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}

void BM_Sub9cChainOfFiveThousandPoints(benchmark::State& state) {
    runStationing(state, "SUB9C", "styr9c.txt");
}
BENCHMARK(BM_Sub9cChainOfFiveThousandPoints)->Unit(benchmark::kMillisecond);

void BM_Sub9dAlignmentWithFiveThousandPoints(benchmark::State& state) {
    runStationing(state, "SUB9D", "styr9d.txt");
}
BENCHMARK(BM_Sub9dAlignmentWithFiveThousandPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
