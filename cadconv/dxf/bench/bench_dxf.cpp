// DXF throughput, each beside a bare read and write of the same bytes in the same run:
// 100,000 points to a drawing, and a drawing of about 100 MB to a catalogue. The
// converters should stay within five times that floor (`floor_ratio`).

#include "bench/bench_project.h"
#include "cadconv/dxf/dxf2zov.h"
#include "cadconv/dxf/dxf_entity_reader.h"
#include "cadconv/dxf/zov2dxf.h"
#include "complib/export_frame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace zov::cadconv::dxf;

// Removed, with the drawings made in it, when the run ends.
const fs::path& folder() {
    static const zov::bench::BenchProject project(
        "zov_bench_dxf", " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n");
    return project.folder();
}

const fs::path& pointCatalogue() {
    static const fs::path file = [] {
        const fs::path f = folder() / "punkter.pkt";
        std::ofstream out(f, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << " 6 " << i + 1 << " K" << (i % 10 == 9 ? 9 : 1) << " " << 6100000 + i * 0.5
                << " " << 590000 + (i % 100) << " 12.345\r\n";
        return f;
    }();
    return file;
}

// About 100 MB of POINT and LINE entities as a CAD program writes them.
const fs::path& largeDrawing() {
    static const fs::path file = [] {
        const fs::path f = folder() / "stor.dxf";
        std::FILE* out = std::fopen(f.c_str(), "wb");
        std::fputs("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n", out);
        long written = 0;
        for (int i = 0; written < 100L * 1000 * 1000; ++i) {
            char entity[512];
            const int n = std::snprintf(
                entity, sizeof entity,
                "  0\r\nLINE\r\n  5\r\n%X\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n  8\r\nVEJ\r\n"
                "100\r\nAcDbLine\r\n 10\r\n%d.125\r\n 20\r\n%d.25\r\n 30\r\n0.0\r\n"
                " 11\r\n%d.5\r\n 21\r\n%d.75\r\n 31\r\n0.0\r\n",
                i + 256, 600000 + i % 1000, 6100000 + i / 1000, 600001 + i % 1000,
                6100001 + i / 1000);
            std::fwrite(entity, 1, static_cast<std::size_t>(n), out);
            written += n;
        }
        std::fputs("  0\r\nENDSEC\r\n  0\r\nEOF\r\n", out);
        std::fclose(out);
        return f;
    }();
    return file;
}

void PointsToDxf(benchmark::State& state) {
    const std::string catalogue = pointCatalogue().string();
    const std::string drawing = (folder() / "punkter.dxf").string();
    const std::string project = folder().string();
    zov::bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            zov::complib::runExport([&] {
                Zov2DxfArguments a;
                a.catalogue = catalogue;
                a.dxfFile = drawing;
                a.codeTable = "-";
                a.projectFolder = project;
                a.filterCatalogue = "-";
                a.levelTable = "-";
                a.headerTemplate = "-";
                runZov2dxf(a);
            });
        });
        ratio.floor(catalogue, drawing);
    }
    ratio.report(state);
    ratio.reportSides(state);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(fs::file_size(drawing)));
}
BENCHMARK(PointsToDxf)->Unit(benchmark::kMillisecond);

void BareWrite(benchmark::State& state) {
    const fs::path drawing = folder() / "punkter.dxf";
    if (!fs::exists(drawing)) {
        state.SkipWithError("PointsToDxf runs first");
        return;
    }
    std::ifstream in(drawing, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const fs::path copy = folder() / "kopi.dxf";
    for (auto _ : state) {
        std::FILE* out = std::fopen(copy.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(BareWrite)->Unit(benchmark::kMillisecond);

void DxfToCatalogue(benchmark::State& state) {
    const std::string drawing = largeDrawing().string();
    const std::string catalogue = (folder() / "stor.pkt").string();
    const std::string project = folder().string();
    zov::bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            zov::complib::runExport([&] {
                Dxf2ZovArguments a;
                a.dxfFile = drawing;
                a.catalogue = catalogue;
                a.projectFolder = project;
                runDxf2zov(a);
            });
        });
        ratio.floor(drawing, catalogue);
    }
    ratio.report(state);
    ratio.reportSides(state);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(fs::file_size(drawing)));
}
BENCHMARK(DxfToCatalogue)->Unit(benchmark::kMillisecond);

void BareRead(benchmark::State& state) {
    const fs::path drawing = largeDrawing();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* in = std::fopen(drawing.c_str(), "rb");
        std::size_t total = 0, n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            total += n;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(fs::file_size(drawing)));
}
BENCHMARK(BareRead)->Unit(benchmark::kMillisecond);

// The two layers under DxfToCatalogue, so a slow conversion shows where its time goes.
DxfGroupReader::Source fileSource(std::FILE* in) {
    return [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); };
}

void GroupsOnly(benchmark::State& state) {
    const fs::path drawing = largeDrawing();
    for (auto _ : state) {
        std::FILE* in = std::fopen(drawing.c_str(), "rb");
        DxfGroupReader groups(fileSource(in));
        long n = 0;
        while (groups.next() == DxfGroupReader::Status::Group)
            ++n;
        std::fclose(in);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(fs::file_size(drawing)));
}
BENCHMARK(GroupsOnly)->Unit(benchmark::kMillisecond);

void EntitiesOnly(benchmark::State& state) {
    const fs::path drawing = largeDrawing();
    for (auto _ : state) {
        std::FILE* in = std::fopen(drawing.c_str(), "rb");
        DxfEntityReader entities(fileSource(in));
        long n = 0;
        while (entities.next() == DxfEntityReader::Status::Entity)
            ++n;
        std::fclose(in);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(fs::file_size(drawing)));
}
BENCHMARK(EntitiesOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
