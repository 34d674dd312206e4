// The scene build from a catalogue of one million points against reading the same
// catalogue (the lines read and every point record parsed): floor_ratio = build / read.
// The catalogue is areas of eleven points (90,909 polygons, each point also a snap cube
// up to the cube table's capacity), the largest figure mix the object tables take whole.

#include "base/core/record_lines.h"
#include "base/core/text_file.h"
#include "bench/bench_floor.h"
#include "viewer3d/core/scene_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zov::viewer3d;

namespace {

// Not a multiple of eleven: 90,909 areas use 999,999 points, and the last point opens an area that
// no further point continues.
constexpr int pointCount = 1'000'000;

// Owns the catalogue on disk: the constructor writes it and the destructor removes the folder with
// everything in it. The process id in the folder name keeps two runs at the same time apart.
struct Catalogue {
    std::filesystem::path folder;
    std::string path;
    Catalogue() {
        folder = std::filesystem::temp_directory_path() /
                 ("zov-bench-viewer3d-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "mio.pkt").string();
        // out closes when the constructor returns, so the file is complete before catalogue()
        // hands it out.
        std::ofstream out(path, std::ios::binary);
        zov::base::PointRecord p;
        for (int i = 0; i < pointCount; ++i) {
            // Areas stand 20 apart, 300 to a row, and the points of one zigzag 10 wide and 7.5
            // deep, so no two areas touch. Index 3310 is corner 10 of area 300: number 3311, code
            // BYG.8, first 6224000, second 575000 + 20 + 7.5 = 575027.5, height 41.
            const int corner = i % 11;
            const int area = i / 11;
            p.number = std::to_string(i + 1);
            p.code = corner == 10 ? "BYG.8" : "BYG.1";
            p.first = 6224000.0 + (area % 300) * 20 + (corner % 2) * 10;
            p.second = 575000.0 + (area / 300) * 20 + (corner / 2) * 1.5;
            p.height = 40 + corner * 0.1;
            out << zov::base::formatPointRecord(p).line << "\r\n";
        }
    }
    ~Catalogue() { std::filesystem::remove_all(folder); }
};

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

// The lines go back to the caller, so the build works from memory; a failed read leaves them
// empty.
double readCatalogue(std::vector<std::string>& lines) {
    const auto start = std::chrono::steady_clock::now();
    lines = zov::base::readTextLines(catalogue().path).value_or(std::vector<std::string>{});
    zov::base::PointRecord p;
    std::size_t n = 0;
    for (const std::string& line : lines)
        n += zov::base::parsePointRecord(line, p) ? 1 : 0;
    // Using the count keeps the parsing from being dropped as work without a result.
    benchmark::DoNotOptimize(n);
    return zov::bench::secondsSince(start);
}

void BM_SceneBuildMillionPoints(benchmark::State& state) {
    double buildSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        readSeconds += readCatalogue(lines);
        CodeTable3D table;
        table_data_3d entry = defaultEntry3D(1);
        entry.mat_code = "BYG";
        table.append(entry);
        Materials materials;
        SceneObjects objects;
        SceneGeometry geometry;
        SceneBuilder builder(table, materials, objects, geometry);
        // The table and the builder are set up before the clock starts, so only GetPntFile counts
        // as build time.
        const auto start = std::chrono::steady_clock::now();
        const BuildResult result = builder.GetPntFile(lines);
        buildSeconds += zov::bench::secondsSince(start);
        benchmark::DoNotOptimize(result.linesRead);
        state.counters["polygons"] = objects.count(ObjectKind::Polygon);
    }
    state.counters["read_s"] = readSeconds / double(state.iterations());
    state.counters["build_s"] = buildSeconds / double(state.iterations());
    state.counters["floor_ratio"] = buildSeconds / readSeconds;
}
BENCHMARK(BM_SceneBuildMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
