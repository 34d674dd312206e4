// The terrain grid: loading an ESRI ASCII grid of n x n cells against its floor in the
// same run (the file's bytes read in the same buffer size and every number parsed with
// std::from_chars, nothing stored), and bilinear height queries. The load should stay
// within 3x of its floor ("floor_ratio") and allocate nothing per value.
#include "base/core/terrain_grid.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zov::base::TGrd;

std::string gridFile(int n) {
    static std::map<int, std::string> files;
    auto it = files.find(n);
    if (it != files.end())
        return it->second;
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("bench_terrain_grid_" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".asc"))
            .string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f,
                 "ncols %d\nnrows %d\nxllcorner 600000\nyllcorner 6100000\ncellsize "
                 "0.4\nNODATA_value -9999\n",
                 n, n);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> height(0, 99999);
    std::string line;
    for (int r = 0; r < n; ++r) {
        line.clear();
        for (int c = 0; c < n; ++c) {
            char buffer[16];
            const int h = height(random);
            const int len = std::snprintf(buffer, sizeof buffer, " %d.%03d", h / 1000, h % 1000);
            line.append(buffer, std::size_t(len));
        }
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    files[n] = path;
    return path;
}

struct Cleanup {
    ~Cleanup() {
        for (int n : {1000, 5000}) {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::temp_directory_path() /
                                        ("bench_terrain_grid_" + std::to_string(::getpid()) + "_" +
                                         std::to_string(n) + ".asc"),
                                    ec);
        }
    }
} cleanup;

// The floor: the same bytes read in 1 MB pieces and each number parsed, nothing stored.
double parseFloor(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    std::size_t kept = 0;
    double sum = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, f);
        const std::size_t end = kept + got;
        std::size_t pos = 0, last = 0;
        while (pos < end) {
            while (pos < end && (buffer[pos] == ' ' || buffer[pos] == '\n'))
                ++pos;
            std::size_t stop = pos;
            while (stop < end && buffer[stop] != ' ' && buffer[stop] != '\n')
                ++stop;
            if (stop == end && got > 0)
                break;
            double v = 0;
            std::from_chars(buffer.data() + pos, buffer.data() + stop, v);
            sum += v;
            pos = last = stop;
        }
        if (got == 0)
            break;
        kept = end - last;
        std::copy(buffer.begin() + long(last), buffer.begin() + long(end), buffer.begin());
    }
    std::fclose(f);
    return sum;
}

void BM_LoadAsciiGrid(benchmark::State& state) {
    const std::string path = gridFile(int(state.range(0)));
    double loadSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TGrd grid;
        const bool ok = grid.Loadfromfile(path).ok;
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(parseFloor(path));
        auto t2 = std::chrono::steady_clock::now();
        if (!ok)
            state.SkipWithError("load failed");
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["floor_ratio"] = floorSeconds > 0 ? loadSeconds / floorSeconds : 0;
    state.counters["cells"] = double(state.range(0) * state.range(0));
}
BENCHMARK(BM_LoadAsciiGrid)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TerrainHeightQueries(benchmark::State& state) {
    const TGrd grid = TGrd::CreateBase(2000, 2000, 600000, 6100000, 0.4f, 12.5f);
    constexpr int queries = 10'000'000;
    for (auto _ : state) {
        std::uint64_t seed = 88172645463325252ULL;
        double sum = 0;
        for (int i = 0; i < queries; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            const double x = 600000 + double(seed % 800000) / 1000;
            const double y = 6100000 + double((seed >> 20) % 800000) / 1000;
            sum += grid.getTerrainZ(x, y);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["queries"] = queries;
}
BENCHMARK(BM_TerrainHeightQueries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
