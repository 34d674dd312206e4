// POLDET on 1,000 stations of 100 sights each (2 to known points, 98 detail sights),
// catalogue mode "1" with the listing, as the host calls it.

#include "bench/bench_project.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <dlfcn.h>

namespace {

using PoldetFunction = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                const char*, const char*, const char*, const char*, const char*,
                                const char*, const char*, const char*, const char*, int, int, int,
                                int, int, int, int, int, int);

using zov::bench::decimal;

struct Project : zov::bench::BenchProject {
    Project() : BenchProject("bench_poldet", {}, "2 SITE\r\n170 NEJ\r\n") {
        std::ofstream fix(path("fix.fix"), std::ios::binary);
        std::ofstream obs(path("obs.obs"), std::ios::binary);
        for (int s = 0; s < 1000; ++s) {
            const double Y = 10000.0 + 100.0 * (s % 40), X = 20000.0 + 100.0 * (s / 40);
            fix << " 6 S" << s << " ST " << decimal(Y, 3) << " " << decimal(X, 3) << " 50.000\r\n";
            fix << " 6 A" << s << " FP " << decimal(Y + 30.0, 3) << " " << decimal(X, 3)
                << " 50.000\r\n";
            fix << " 6 B" << s << " FP " << decimal(Y, 3) << " " << decimal(X + 40.0, 3)
                << " 50.000\r\n";
            obs << " 2 S" << s << " ST 1.500 1 1\r\n";
            obs << " 4 A" << s << " FP 100.000000 100.000000 1.500 30.00000\r\n";
            obs << " 4 B" << s << " FP 0.000000 100.000000 1.500 40.00000\r\n";
            for (int k = 0; k < 98; ++k) {
                const double direction = std::fmod(k * 4.07, 400.0);
                obs << " 4 P" << s << "_" << k << " K " << decimal(direction, 6)
                    << " 99.500000 1.600 " << decimal(5.0 + 0.3 * k, 5) << "\r\n";
            }
        }
        write("styr.txt", "fix.fix\r\n");
    }
};

void BM_Poldet1000Stations(benchmark::State& state) {
    void* library = zov::bench::loadComputationLibrary("libzovprog.so");
    auto poldet = reinterpret_cast<PoldetFunction>(dlsym(library, "POLDET"));
    Project project;
    const std::string folder = project.folder().string();
    for (auto _ : state) {
        state.PauseTiming();
        project.write("styr.txt", "fix.fix\r\n");
        state.ResumeTiming();
        int32_t one = 1, zero = 0, mode = -1;
        const std::string control = "styr.txt", listing = "res.res", out = "ny.pkt",
                          obs = "obs.obs", none = "-", blank = " ";
        poldet(&one, &zero, &mode, &zero, &zero, &zero, folder.c_str(), control.c_str(),
               listing.c_str(), out.c_str(), obs.c_str(), none.c_str(), none.c_str(), blank.c_str(),
               blank.c_str(), static_cast<int>(folder.size()), static_cast<int>(control.size()),
               static_cast<int>(listing.size()), static_cast<int>(out.size()),
               static_cast<int>(obs.size()), 1, 1, 1, 1);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Poldet1000Stations)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
