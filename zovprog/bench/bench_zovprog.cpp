// Throughput of the survey programs through their exports, as the host calls them:
// HORUD on 100 stations of 10 sets, PLANTRANS fitting 2,500 common points and moving
// 100,000 points.

#include "bench/bench_project.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <dlfcn.h>

namespace {

using HorudFunction = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, const char*, const char*,
                               const char*, const char*, int, int, int, int);
using PlantransFunction = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, const char*, const char*,
                                   int, int);

struct Project : zov::bench::BenchProject {
    void* library;
    Project()
        : BenchProject("zovprog_bench"),
          library(zov::bench::loadComputationLibrary("libzovprog.so")) {}
};

Project& project() {
    static Project p;
    return p;
}

using zov::bench::decimal;

void BM_HorudHundredStationsTenSets(benchmark::State& state) {
    Project& p = project();
    {
        std::ofstream out(p.path("net.obs"), std::ios::binary);
        for (int s = 0; s < 100; ++s) {
            out << " 2 S" << s << "          ST          1.500\r\n";
            for (int set = 0; set < 10; ++set) {
                const double orientation = 17.3 * set + s;
                for (int face = 0; face < 2; ++face)
                    for (int k = 0; k < 8; ++k) {
                        const int t = face == 0 ? k : 7 - k;
                        const double direction =
                            std::fmod(orientation + 45.1 * t + 200.0 * face, 400.0);
                        out << " 3 T" << t << "          P     " << decimal(direction, 4) << " "
                            << decimal(face == 0 ? 100.0 : 300.0, 4) << " 1.600 "
                            << decimal(100.0 + t, 3) << "\r\n";
                    }
            }
        }
    }
    const std::string folder = p.folder().string(), in = p.path("net.obs"),
                      out = p.path("net_ud.obs"), listing = p.path("net.res");
    auto horud = reinterpret_cast<HorudFunction>(dlsym(p.library, "HORUD"));
    for (auto _ : state) {
        int32_t zero = 0, one = 1;
        horud(&zero, &one, &zero, &zero, folder.data(), in.data(), out.data(), listing.data(),
              static_cast<int>(folder.size()), static_cast<int>(in.size()),
              static_cast<int>(out.size()), static_cast<int>(listing.size()));
    }
    state.SetItemsProcessed(state.iterations() * 100 * 10 * 16);
}
BENCHMARK(BM_HorudHundredStationsTenSets)->Unit(benchmark::kMillisecond);

void BM_PlantransCommonAndMovedPoints(benchmark::State& state) {
    Project& p = project();
    const double a = 0.9998, b = 0.0123;
    {
        std::ofstream points(p.path("mange.pkt"), std::ios::binary);
        std::ofstream fixed(p.path("mange.fix"), std::ios::binary);
        for (int k = 0; k < 100000; ++k) {
            const double A = 1000.0 + (k % 317) * 3.1, B = 2000.0 + (k / 317) * 2.7;
            points << " 6 " << (100000 + k) << "       K " << decimal(A, 3) << " " << decimal(B, 3)
                   << " 10.000\r\n";
            if (k % 40 == 0)
                fixed << " 6 " << (100000 + k) << "       F " << decimal(a * A + b * B + 500.0, 4)
                      << " " << decimal(a * B - b * A + 800.0, 4) << " 20.000\r\n";
        }
        std::ofstream control(p.path("mange.txt"), std::ios::binary);
        control << p.path("mange.pkt") << "\r\n"
                << p.path("mange.fix") << "\r\n"
                << p.path("mange_ny.pkt") << "\r\n"
                << p.path("mange.res") << "\r\n";
    }
    const std::string folder = p.folder().string(), control = p.path("mange.txt");
    auto plantrans = reinterpret_cast<PlantransFunction>(dlsym(p.library, "PLANTRANS"));
    for (auto _ : state) {
        int32_t one = 1, mode = 0, scale = 0;
        plantrans(&one, &one, &mode, &scale, folder.data(), control.data(),
                  static_cast<int>(folder.size()), static_cast<int>(control.size()));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PlantransCommonAndMovedPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
