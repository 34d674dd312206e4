// The companion programs against their floors, in the same run:
// - shp2zov on a shapefile of one million vertices (10,000 lines of 100 vertices, with a
//   code and a name in the table) beside `ogr2ogr -f CSV -lco GEOMETRY=AS_WKT` of the same
//   file (`ogr2ogr_ratio`: ogr2ogr's time / ours, the target at least 5), and beside a
//   bare read of the shapefile's bytes and write of the catalogue's (`floor_ratio`);
// - zovexcel's transfer of 100,000 points into an .xlsx beside the bare read of the
//   catalogue and write of the workbook's bytes (`floor_ratio`).
#include "bench/bench_floor.h"
#include "bench/bench_scratch.h"
#include "companions/core/catalogue_transfer.h"
#include "companions/core/shape_catalogue.h"
#include "companions/core/xlsx_sink.h"
#include "tests/support/program_run.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zov::bench::secondsSince;

const fs::path& folder() {
    static const zov::bench::ScratchFolder f("zov_bench_companions");
    return f.path();
}

// 10,000 polylines of 100 vertices, written through shapelib.
const std::string& millionVertexShapefile() {
    static const std::string base = zov::bench::writeMillionVertexShapefile(folder(), true);
    return base;
}

void Shp2ZovMillionVertices(benchmark::State& state) {
    const std::string base = millionVertexShapefile();
    const std::string catalogue = (folder() / "linjer.pkt").string();
    const std::string csv = (folder() / "linjer.csv").string();
    double ours = 0, ogr = 0, floor = 0;
    for (auto _ : state) {
        fs::remove(catalogue);
        auto start = std::chrono::steady_clock::now();
        zov::companions::ShapeConversionOptions options;
        options.shapeBase = base;
        options.catalogue = catalogue;
        options.kode = "KODE";
        const auto result = zov::companions::convertShapefile(options, std::tm{});
        ours += secondsSince(start);
        if (result.exitCode != 0 || result.vertices != 1000000) {
            state.SkipWithError("the conversion failed");
            return;
        }
        fs::remove(csv);
        start = std::chrono::steady_clock::now();
        const auto run = zov::test_support::runProgram(
            {"ogr2ogr", "-f", "CSV", "-lco", "GEOMETRY=AS_WKT", csv, base + ".shp"});
        ogr += secondsSince(start);
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError("ogr2ogr is not installed (gdal-bin) or failed");
            return;
        }
        floor += zov::bench::bareLineRead(base + ".shp") + zov::bench::bareWrite(catalogue);
    }
    state.counters["ogr2ogr_ratio"] = ogr / ours;
    state.counters["floor_ratio"] = ours / floor;
    state.counters["convert_ms"] =
        benchmark::Counter(1000 * ours, benchmark::Counter::kAvgIterations);
    state.counters["ogr2ogr_ms"] =
        benchmark::Counter(1000 * ogr, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(Shp2ZovMillionVertices)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::string& pointCatalogue() {
    static const std::string file = [] {
        const std::string f = (folder() / "punkter.pkt").string();
        std::ofstream out(f, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << " 6 " << i + 1 << " K" << i % 50 << " " << 6223000 + i * 0.125 << " "
                << 575000 + (i % 1000) * 0.5 << " 12.345 GPS\r\n";
        return f;
    }();
    return file;
}

void ZovExcel100kPoints(benchmark::State& state) {
    const std::string catalogue = pointCatalogue();
    const std::string workbook = (folder() / "punkter.xlsx").string();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        zov::companions::XlsxSink sink;
        sink.connect();
        zov::companions::TransferOptions options;
        options.catalogue = catalogue;
        options.catalogueText = "punkter.pkt";
        const auto start = std::chrono::steady_clock::now();
        const auto result = zov::companions::transferCatalogue(options, sink);
        ours += secondsSince(start);
        if (!result.transferred || result.points != 100000) {
            state.SkipWithError("the transfer failed");
            return;
        }
        floor += zov::bench::conversionFloor(catalogue, workbook);
    }
    state.counters["floor_ratio"] = ours / floor;
    state.counters["convert_ms"] =
        benchmark::Counter(1000 * ours, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ZovExcel100kPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
