// The cost of KMSTR_Transform per point against PROJ alone: the same points through the same
// pipeline with proj_trans_generic. The library's own work (the lock, the cached pair, the
// plausibility checks) should keep it within 1.2 times PROJ's time. And zovkms's whole file
// run on a catalogue of the same million points (read, transformed, written): within 1.5
// times PROJ's time, with at most twice the file's size in memory. On a loaded machine count
// instructions instead of time: valgrind --tool=callgrind with
// --toggle-collect='zov::transform::kmsRunFile*' for a file run,
// --toggle-collect=proj_trans_generic for its floor.
#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/transform_binding.h"
#include "transform/core/kms_run.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1000000;

struct Points {
    std::vector<double> east, north, height;
};

// A regular grid of UTM32 points over the given box.
Points grid(double east0, double east1, double north0, double north1) {
    Points p;
    const std::size_t side = 1000;
    p.east.reserve(kPoints);
    p.north.reserve(kPoints);
    p.height.assign(kPoints, 40.0);
    for (std::size_t i = 0; i < side; ++i)
        for (std::size_t j = 0; j < side; ++j) {
            p.east.push_back(east0 + (east1 - east0) * static_cast<double>(j) / side);
            p.north.push_back(north0 + (north1 - north0) * static_cast<double>(i) / side);
        }
    return p;
}

const Points& zealand() {
    static const Points p = grid(650000, 720000, 6100000, 6200000);
    return p;
}
const Points& jutland() {
    static const Points p = grid(480000, 580000, 6200000, 6340000);
    return p;
}

zov::base::TransformLibrary& library() {
    static const bool bound = [] {
        int status = -1;
        std::string error;
        zov::base::bindTransformLibrary(status, &error, {ZOV_TRF_LIB_DIR});
        if (status != 0) {
            std::fprintf(stderr, "libzovtrf.so: %s\n", error.c_str());
            std::exit(1);
        }
        zov::base::transformLibrary().initLibrary2("");
        return true;
    }();
    (void)bound;
    return zov::base::transformLibrary();
}

void kmstr(benchmark::State& state, const char* to, const Points& points) {
    auto& trf = library();
    std::vector<double> x(kPoints), y(kPoints), z(kPoints);
    std::size_t failed = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i)
            failed += trf.transform("utm32Eeuref89", to, points.east[i], points.north[i],
                                    points.height[i], &x[i], &y[i], &z[i]) != 0;
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["failed"] = static_cast<double>(failed);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

void projGeneric(benchmark::State& state, const char* system, const Points& points) {
    PJ_CONTEXT* context = proj_context_create();
    // The shipped definitions, then PROJ's own data, as the library has them.
    std::vector<std::string> folders{ZOV_PROJ_DATA_DIR};
    std::string own = proj_info().searchpath ? proj_info().searchpath : "";
    for (std::size_t start = 0, end; start < own.size(); start = end + 1) {
        end = own.find(':', start);
        if (end == std::string::npos)
            end = own.size();
        if (end > start)
            folders.push_back(own.substr(start, end - start));
    }
    std::vector<const char*> paths;
    for (const std::string& f : folders)
        paths.push_back(f.c_str());
    proj_context_set_search_paths(context, static_cast<int>(paths.size()), paths.data());
    const std::string definition =
        std::string("proj=pipeline step proj=push v_3 step inv proj=utm zone=32 ellps=GRS80 "
                    "step init=DK:") +
        system + " step proj=pop v_3";
    PJ* pipeline = proj_create(context, definition.c_str());
    if (!pipeline) {
        state.SkipWithError("PROJ cannot build the pipeline");
        proj_context_destroy(context);
        return;
    }
    std::vector<double> x, y, z;
    for (auto _ : state) {
        x = points.east;
        y = points.north;
        z = points.height;
        proj_trans_generic(pipeline, PJ_FWD, x.data(), sizeof(double), kPoints, y.data(),
                           sizeof(double), kPoints, z.data(), sizeof(double), kPoints, nullptr, 0,
                           0);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
    proj_destroy(pipeline);
    proj_context_destroy(context);
}

void BM_Kmstr_Kp2000S(benchmark::State& s) {
    kmstr(s, "kp2000sE", zealand());
}
void BM_ProjTransGeneric_Kp2000S(benchmark::State& s) {
    projGeneric(s, "KP2000S", zealand());
}
void BM_Kmstr_S34J(benchmark::State& s) {
    kmstr(s, "s34jE", jutland());
}
void BM_ProjTransGeneric_S34J(benchmark::State& s) {
    projGeneric(s, "S34J", jutland());
}

// The peak resident memory of the process, and its reset (Linux keeps both per process).
std::int64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::int64_t kilobytes = 0;
    while (status >> key)
        if (key == "VmHWM:") {
            status >> kilobytes;
            break;
        }
    return kilobytes * 1024;
}
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
std::int64_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::int64_t kilobytes = 0;
    while (status >> key)
        if (key == "VmRSS:") {
            status >> kilobytes;
            break;
        }
    return kilobytes * 1024;
}

// The points as a catalogue of a million record 6 lines (some 70 MB), written once.
std::string catalogueOf(const Points& points, const char* name) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zov_bench_" + std::string(name) + ".pkt"))
            .string();
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < kPoints; ++i)
        out << " 6 " << i << " FIKS " << zov::base::formatCoordinate(points.north[i]) << "  "
            << zov::base::formatCoordinate(points.east[i]) << "  "
            << zov::base::formatHeight(points.height[i]) << "  GPS\r\n";
    return path;
}

// What the file run costs beside the transformation: the same catalogue through a stand-in
// that only copies the coordinates.
std::int32_t copyOnly(const char*, const char*, double x, double y, double z, double* xo,
                      double* yo, double* zo) {
    *xo = x;
    *yo = y;
    *zo = z;
    return 0;
}

void fileRun(benchmark::State& state, const char* system, const char* to, const Points& points,
             bool transformed = true) {
    auto& trf = library();
    const std::string input = catalogueOf(points, system);
    zov::transform::KmsFileRun run;
    run.sides = {"utm32", system, "utm32Eeuref89", to, "G"};
    run.inputPath = input;
    run.outputPath = input + ".out";
    const zov::transform::PointTransform transform =
        transformed ? zov::transform::PointTransform(trf.transform) : copyOnly;
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t before = residentBytes();
        resetPeakResident();
        const zov::transform::KmsFileResult result = zov::transform::kmsRunFile(run, transform);
        peak = std::max(peak, peakResidentBytes() - before);
        if (result.outcome != zov::transform::KmsFileResult::Outcome::Done || result.failed) {
            state.SkipWithError("the file run failed");
            break;
        }
    }
    const double size = static_cast<double>(std::filesystem::file_size(input));
    state.counters["file_MB"] = size / 1e6;
    state.counters["memory_per_file_size"] = static_cast<double>(peak) / size;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
    std::filesystem::remove(input);
    std::filesystem::remove(run.outputPath);
}

void BM_FileRun_Kp2000S(benchmark::State& s) {
    fileRun(s, "kp2000s", "kp2000sE", zealand());
}
void BM_FileRun_S34J(benchmark::State& s) {
    fileRun(s, "s34j", "s34jE", jutland());
}
void BM_FileRun_WithoutTransformation(benchmark::State& s) {
    fileRun(s, "s34j", "s34jE", jutland(), false);
}

} // namespace

BENCHMARK(BM_FileRun_Kp2000S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRun_S34J)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRun_WithoutTransformation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kmstr_Kp2000S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransGeneric_Kp2000S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kmstr_S34J)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransGeneric_S34J)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
