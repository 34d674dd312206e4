#pragma once
// What the converter and program benchmarks share around the code they measure: a
// throw-away project folder as the host leaves one for a run, the host's handlers
// answering nothing, the computation library loaded as the host loads it, and the
// sums behind `floor_ratio`.
#include "bench/bench_floor.h"
#include "complib/files.h"
#include "host/zovdll.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace zov::bench {

inline std::int32_t quietHandler(const std::int32_t*, void*) {
    return 0;
}

// A project folder of its own per process under the temporary directory, with the
// kelu.par and kelu.adm a run reads; removed again, with the handlers, on destruction.
class BenchProject {
public:
    explicit BenchProject(std::string_view stem, std::string_view adm = {},
                          std::string_view par = {})
        : folder_(std::filesystem::temp_directory_path() /
                  (std::string(stem) + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        write("kelu.par", par);
        write("kelu.adm", adm);
        zovdll_set_handlers(&quietHandler, &quietHandler, nullptr);
    }
    ~BenchProject() {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string path(std::string_view name) const { return (folder_ / name).string(); }
    void write(std::string_view name, std::string_view bytes) const {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path folder_;
};

// The administration file the converter benchmarks run with: eight entries, a title in the sixth.
inline constexpr std::string_view kConverterAdm =
    " 8\r\n 8\r\n 8\r\n 8\r\n 8\r\n 8  BENCH\r\n 8\r\n 8\r\n";

// Opens `path` on `channel` as a program does; the benchmarks' inputs are known to exist.
inline void openChannel(int channel, const std::string& path, int mode) {
    int status = 0;
    complib::_opfile_(channel, path, mode, status);
}

// The computation library `fileName` from the build's lib folder beside benchmarks/.
inline void* loadComputationLibrary(const char* fileName) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    void* library = dlopen((self.parent_path().parent_path() / "lib" / fileName).c_str(), RTLD_NOW);
    if (!library)
        throw std::runtime_error(dlerror());
    return library;
}

// `value` with `decimals` digits after the point, whatever the locale: the numbers of
// the catalogues and observation files the benchmarks write.
inline std::string decimal(double value, int decimals) {
    char buffer[64];
    const double scale = std::pow(10.0, decimals);
    const long long scaled = std::llround(std::fabs(value) * scale);
    std::snprintf(buffer, sizeof buffer, "%s%lld.%0*lld", value < 0 ? "-" : "",
                  scaled / static_cast<long long>(scale), decimals,
                  scaled % static_cast<long long>(scale));
    return buffer;
}

// Sums the conversion's time and the floor of its files over a benchmark's iterations.
// Out of line, `convert` counts under callgrind as the conversion; `bareLineRead` and
// `bareWriteBytes` as the floor.
class FloorRatio {
public:
    template <class Conversion> [[gnu::noinline]] void convert(Conversion&& conversion) {
        const auto start = std::chrono::steady_clock::now();
        conversion();
        converted_ += secondsSince(start);
    }
    void floor(const std::string& input, const std::string& output) {
        floor_ += conversionFloor(input, output);
    }

    double convertedSeconds() const { return converted_; }
    double floorSeconds() const { return floor_; }

    void report(benchmark::State& state) const {
        state.counters["floor_ratio"] = converted_ / floor_;
    }
    // The two sides apart, per iteration, to tell a slower conversion from a slower disk.
    void reportSides(benchmark::State& state) const {
        state.counters["convert_ms"] =
            benchmark::Counter(1000 * converted_, benchmark::Counter::kAvgIterations);
        state.counters["floor_ms"] =
            benchmark::Counter(1000 * floor_, benchmark::Counter::kAvgIterations);
    }

private:
    double converted_ = 0;
    double floor_ = 0;
};

} // namespace zov::bench
