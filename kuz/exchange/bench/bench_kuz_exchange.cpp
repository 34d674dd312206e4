// The exchange formats against their floors, in the same run:
// - KML out of one million point records: the catalogue loaded and written as KML
//   (`writeKmlFile`, a linear stand-in for the transformation library) beside
//   `ogr2ogr -f KML` of the same points from CSV (`ogr2ogr_ratio`: ogr2ogr's time / ours, the
//   target at least 5) and beside a bare read of the catalogue's bytes and write of the
//   document's (`floor_ratio`);
// - a shapefile of one million vertices (10,000 lines of 100) read into the model
//   (`readShapeFile`) beside `ogr2ogr` turning it into CSV records with WKT geometry, and the
//   model written as a shapefile (`writeShapeFile`) beside `ogr2ogr` making the shapefile
//   from that CSV; each beside the bare read or write of the shapefile's bytes.
#include "base/core/record_lines.h"
#include "bench/bench_floor.h"
#include "bench/bench_scratch.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/exchange/shape_files.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/selection.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "tests/support/program_run.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zov::bench::secondsSince;

const fs::path& folder() {
    static const zov::bench::ScratchFolder f("zov_bench_exchange");
    return f.path();
}

// Plane metres to degrees by a fixed scale, about as cheap as a library call can be.
class LinearTransform : public zov::kuz::GeoTransform {
public:
    bool bind() override { return true; }
    int initialise(const std::string&) override { return 0; }
    int transform(const std::string&, const std::string&, double x, double y, double z, double& xo,
                  double& yo, double& zo) override {
        constexpr double deg = std::numbers::pi / 180;
        xo = (x / 100000) * deg;
        yo = (y / 100000) * deg;
        zo = z;
        return 0;
    }
    void terminate() override {}
};

// One million points as a catalogue and as the same points in a CSV for ogr2ogr.
struct PointFiles {
    std::string catalogue, csv;
};
const PointFiles& millionPoints() {
    static const PointFiles files = [] {
        PointFiles f{(folder() / "punkter.pkt").string(), (folder() / "punkter.csv").string()};
        std::string cat, csv = "nr,x,y,z\n";
        zov::base::PointRecord p;
        for (int i = 0; i < 1000000; ++i) {
            p.number = std::to_string(i + 1);
            p.code = "1000";
            p.first = 1000000.0 + (i % 1000) * 1.25;
            p.second = 5600000.0 + (i / 1000) * 1.5;
            p.height = 10.0 + (i % 37) * 0.125;
            cat += zov::base::formatPointRecord(p).line + "\r\n";
            char line[96];
            std::snprintf(line, sizeof line, "%d,%.6f,%.6f,%.3f\n", i + 1, p.second / 100000,
                          p.first / 100000, p.height);
            csv += line;
        }
        std::ofstream(f.catalogue, std::ios::binary) << cat;
        std::ofstream(f.csv, std::ios::binary) << csv;
        return f;
    }();
    return files;
}

void KmlMillionRecords(benchmark::State& state) {
    const PointFiles& files = millionPoints();
    const std::string kml = (folder() / "punkter.kml").string();
    const std::string ogrKml = (folder() / "ogr.kml").string();
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    LinearTransform transform;
    double ours = 0, ogr = 0, floor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        zov::kuz::Model model;
        zov::kuz::LoadOptions load;
        load.showWait = false;
        if (!zov::kuz::loadCatalogue(model, files.catalogue, load)) {
            state.SkipWithError("the catalogue did not load");
            return;
        }
        zov::kuz::selectAll(model, true);
        zov::kuz::KmlOptions options;
        options.dataType = 1;
        options.tooltip = 1;
        if (!zov::kuz::writeKmlFile(model, kml, "Punkter", "utm32nEwgs84", options, transform)) {
            state.SkipWithError("the KML export failed");
            return;
        }
        ours += secondsSince(start);
        fs::remove(ogrKml);
        start = std::chrono::steady_clock::now();
        const auto run = zov::test_support::runProgram(
            {"ogr2ogr", "-f", "KML", ogrKml, files.csv, "-oo", "X_POSSIBLE_NAMES=x", "-oo",
             "Y_POSSIBLE_NAMES=y", "-oo", "Z_POSSIBLE_NAMES=z", "-a_srs", "EPSG:4326"});
        ogr += secondsSince(start);
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError("ogr2ogr is not installed (gdal-bin) or failed");
            return;
        }
        floor += zov::bench::conversionFloor(files.catalogue, kml);
    }
    state.counters["ogr2ogr_ratio"] = ogr / ours;
    state.counters["floor_ratio"] = ours / floor;
    state.counters["export_ms"] =
        benchmark::Counter(1000 * ours, benchmark::Counter::kAvgIterations);
    state.counters["ogr2ogr_ms"] =
        benchmark::Counter(1000 * ogr, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(KmlMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 polylines of 100 vertices, written through shapelib.
const std::string& millionVertexShapefile() {
    static const std::string base = zov::bench::writeMillionVertexShapefile(folder(), false);
    return base;
}

// The lines as ogr2ogr's CSV with WKT geometry: the text form of the same records.
const std::string& millionVertexCsv() {
    static const std::string csv = [] {
        const std::string c = (folder() / "linjer.csv").string();
        zov::test_support::runProgram({"ogr2ogr", "-f", "CSV", "-lco", "GEOMETRY=AS_WKT", c,
                                       millionVertexShapefile() + ".shp"});
        return c;
    }();
    return csv;
}

void ShapefileMillionVerticesIn(benchmark::State& state) {
    const std::string base = millionVertexShapefile();
    const std::string csv = (folder() / "ind.csv").string();
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    double ours = 0, ogr = 0, floor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        zov::kuz::Model model;
        if (!zov::kuz::readShapeFile(model, base + ".shp", "100", {}) ||
            model.pointCount != 1000000) {
            state.SkipWithError("the shapefile did not read");
            return;
        }
        ours += secondsSince(start);
        fs::remove(csv);
        start = std::chrono::steady_clock::now();
        const auto run = zov::test_support::runProgram(
            {"ogr2ogr", "-f", "CSV", "-lco", "GEOMETRY=AS_WKT", csv, base + ".shp"});
        ogr += secondsSince(start);
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError("ogr2ogr is not installed (gdal-bin) or failed");
            return;
        }
        floor += zov::bench::bareLineRead(base + ".shp");
    }
    state.counters["ogr2ogr_ratio"] = ogr / ours;
    state.counters["floor_ratio"] = ours / floor;
    state.counters["read_ms"] = benchmark::Counter(1000 * ours, benchmark::Counter::kAvgIterations);
    state.counters["ogr2ogr_ms"] =
        benchmark::Counter(1000 * ogr, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ShapefileMillionVerticesIn)->Unit(benchmark::kMillisecond)->Iterations(3);

void ShapefileMillionVerticesOut(benchmark::State& state) {
    const std::string csv = millionVertexCsv();
    const std::string out = (folder() / "ud.shp").string();
    const std::string ogrOut = (folder() / "ogr.shp").string();
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    zov::kuz::Model model;
    if (!zov::kuz::readShapeFile(model, millionVertexShapefile() + ".shp", "100", {})) {
        state.SkipWithError("the shapefile did not read");
        return;
    }
    zov::kuz::selectAll(model, true);
    double ours = 0, ogr = 0, floor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        zov::kuz::ShapeExportOptions options;
        options.kind = 7;
        if (!zov::kuz::writeShapeFile(model, out, options)) {
            state.SkipWithError("the shapefile export failed");
            return;
        }
        ours += secondsSince(start);
        fs::remove(ogrOut);
        start = std::chrono::steady_clock::now();
        const auto run =
            zov::test_support::runProgram({"ogr2ogr", "-f", "ESRI Shapefile", ogrOut, csv});
        ogr += secondsSince(start);
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError("ogr2ogr is not installed (gdal-bin) or failed");
            return;
        }
        floor += zov::bench::bareWrite(out);
    }
    state.counters["ogr2ogr_ratio"] = ogr / ours;
    state.counters["floor_ratio"] = ours / floor;
    state.counters["write_ms"] =
        benchmark::Counter(1000 * ours, benchmark::Counter::kAvgIterations);
    state.counters["ogr2ogr_ms"] =
        benchmark::Counter(1000 * ogr, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ShapefileMillionVerticesOut)->Unit(benchmark::kMillisecond)->Iterations(3);

// The user's road, once: the catalogue loaded from its file, everything selected and
// exported as a shapefile with its table; false when a step fails. Its own function, so
// that callgrind can count it alone (road_instructions.sh).
[[gnu::noinline]] bool shapefileRoadOnce(const std::string& catalogue, const std::string& out,
                                         const zov::kuz::ShapeExportOptions& options,
                                         double& loaded) {
    const auto start = std::chrono::steady_clock::now();
    zov::kuz::Model model;
    zov::kuz::LoadOptions load;
    if (!zov::kuz::loadCatalogue(model, catalogue, load) || model.pointCount != 1000000)
        return false;
    loaded += secondsSince(start);
    zov::kuz::selectAll(model, true);
    return zov::kuz::writeShapeFile(model, out, options);
}

// The export dialog's fields: none (its default, 0) or all five (1).
zov::kuz::ShapeExportOptions roadOptions(int fields) {
    zov::kuz::ShapeExportOptions options;
    options.kind = 7;
    options.codeField = options.codeTextField = options.originField = options.heightField =
        options.infoField = fields == 1;
    return options;
}

// The road's catalogue, and the CSV ogr2ogr makes the same shapefile from: the text form of
// our own export with the same fields.
struct RoadFiles {
    std::string catalogue, csv;
};
std::optional<RoadFiles> roadFiles(int fields) {
    RoadFiles f{(folder() / "linjer.kat").string(),
                (folder() / ("vej" + std::to_string(fields) + ".csv")).string()};
    zov::kuz::Model model;
    if (!zov::kuz::readShapeFile(model, millionVertexShapefile() + ".shp", "100", {}))
        return std::nullopt;
    std::ofstream(f.catalogue, std::ios::binary) << zov::kuz::formatCatalogue(model, false);
    const std::string first = (folder() / "foerste.shp").string();
    zov::kuz::selectAll(model, true);
    if (!zov::kuz::writeShapeFile(model, first, roadOptions(fields)))
        return std::nullopt;
    fs::remove(f.csv);
    const auto run = zov::test_support::runProgram(
        {"ogr2ogr", "-f", "CSV", "-lco", "GEOMETRY=AS_WKT", f.csv, first});
    if (!run.started || run.exitCode != 0)
        return std::nullopt;
    // road_instructions.sh counts ogr2ogr on the same CSV after the benchmark has ended.
    if (const char* keep = std::getenv("ZOV_BENCH_ROAD_CSV"))
        fs::copy_file(f.csv, keep, fs::copy_options::overwrite_existing);
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The user's road as whole runs beside ogr2ogr making the same shapefile (the same fields)
// from its CSV, a process of its own, start-up included. The two take turns, five times,
// so a change in the machine's load falls on both: the median of the five pairs' ratios is
// the figure, with the lowest and highest pair and the ratio of the sums.
void ShapefileUsersRoad(benchmark::State& state) {
    const int fields = static_cast<int>(state.range(0));
    const std::string out = (folder() / "vej.shp").string();
    const std::string ogrOut = (folder() / "ogrvej.shp").string();
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    const auto files = roadFiles(fields);
    if (!files) {
        state.SkipWithError("the road's files could not be made (ogr2ogr from gdal-bin?)");
        return;
    }
    const zov::kuz::ShapeExportOptions options = roadOptions(fields);
    double ours = 0, ogr = 0, loaded = 0;
    std::vector<double> ratios, roads;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!shapefileRoadOnce(files->catalogue, out, options, loaded)) {
            state.SkipWithError("the road failed");
            return;
        }
        const double road = secondsSince(start);
        ours += road;
        fs::remove(ogrOut);
        start = std::chrono::steady_clock::now();
        const auto run =
            zov::test_support::runProgram({"ogr2ogr", "-f", "ESRI Shapefile", ogrOut, files->csv});
        const double theirs = secondsSince(start);
        ogr += theirs;
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError("ogr2ogr is not installed (gdal-bin) or failed");
            return;
        }
        ratios.push_back(theirs / road);
        roads.push_back(road);
    }
    state.counters["ogr2ogr_median_ratio"] = median(ratios);
    state.counters["ogr2ogr_ratio"] = ogr / ours;
    state.counters["lowest_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["highest_ratio"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["road_median_ms"] = 1000 * median(roads);
    state.counters["load_ms"] =
        benchmark::Counter(1000 * loaded, benchmark::Counter::kAvgIterations);
    state.counters["ogr2ogr_ms"] =
        benchmark::Counter(1000 * ogr, benchmark::Counter::kAvgIterations);
}
// Five turns; road_instructions.sh asks for one (ZOV_BENCH_TURNS=1).
int roadTurns() {
    const char* turns = std::getenv("ZOV_BENCH_TURNS");
    return turns && std::atoi(turns) > 0 ? std::atoi(turns) : 5;
}
BENCHMARK(ShapefileUsersRoad)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(roadTurns());

} // namespace

BENCHMARK_MAIN();
