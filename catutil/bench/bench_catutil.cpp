// SORT and DIFF of libzovhelp.so on 5000 points, the limit of their tables, called
// as the host calls them (files in a project folder, every argument by reference).
#include <benchmark/benchmark.h>

#include "catutil/zovhelp_exports.h"
#include "host/zovdll.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int32_t quiet(const int32_t*, void*) {
    return 0;
}

struct Project {
    fs::path folder;
    Project() {
        folder = fs::temp_directory_path() / ("zov_bench_catutil_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "kelu.adm", std::ios::binary)
            << " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  Bench\r\n";
        std::ofstream(folder / "kelu.par", std::ios::binary) << "";
        // Numbers in descending order and of mixed lengths: the worst case of the sorts.
        std::ofstream points(folder / "p.pkt", std::ios::binary),
            fixed(folder / "f.pkt", std::ios::binary);
        for (int i = 5000; i >= 1; --i) {
            const std::string n = std::to_string(i * 7 % 10007);
            const std::string xy = std::to_string(575000 + i % 400) + ".123 " +
                                   std::to_string(6224000 + i / 400) + ".456";
            points << " 6 " << n << " SKEL " << xy << " 31.482\r\n";
            fixed << " 6 " << n << " FIKS " << xy << " 31.480\r\n";
        }
        zovdll_set_handlers(quiet, quiet, nullptr);
    }
    ~Project() { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
};

const Project& project() {
    static Project p;
    return p;
}

void BM_Sort(benchmark::State& state) {
    const Project& p = project();
    const std::string folder = p.folder.string(), in = p.path("p.pkt"), out = p.path("s.pkt");
    std::int32_t option = 0, key = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        SORT(&option, &key, folder.data(), in.data(), out.data(), static_cast<int>(folder.size()),
             static_cast<int>(in.size()), static_cast<int>(out.size()));
}
BENCHMARK(BM_Sort)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Diff(benchmark::State& state) {
    const Project& p = project();
    const std::string folder = p.folder.string(), points = p.path("p.pkt"),
                      control = p.path("styr.txt"), differences = p.path("d.pkt"),
                      listing = p.path("d.res"), search = "0.05";
    std::int32_t mode = -1, heights = 1, pairing = static_cast<std::int32_t>(state.range(0)),
                 count = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(control, std::ios::binary) << p.path("f.pkt") << "\r\n";
        state.ResumeTiming();
        DIFF(&mode, &heights, &pairing, &count, search.data(), folder.data(), points.data(),
             control.data(), differences.data(), listing.data(), static_cast<int>(search.size()),
             static_cast<int>(folder.size()), static_cast<int>(points.size()),
             static_cast<int>(control.size()), static_cast<int>(differences.size()),
             static_cast<int>(listing.size()));
    }
}
// Pairing by number (0) and by nearness (1).
BENCHMARK(BM_Diff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
