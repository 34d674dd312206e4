// Design-file conversion speed: 100,000 catalogue points through the element
// pass into a design file, and a 50 MB design file through the element reader
// and decoder, each beside a bare write or read of the same bytes, so the
// numbers show what the conversion costs over the I/O itself.
#include "cadconv/dgn_element_decoder.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/zov2mst_element_pass.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zov::cadconv;

namespace {

std::string benchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
}

MstCodeTable table() {
    MstCodeTable t({});
    CodeTableLine l;
    l.code = "SKL";
    l.level = 3;
    l.font = 0;
    t.addLine(l, nullptr);
    t.finish();
    return t;
}

// 100,000 points: strings of 50 vertices (digit 1, the last 9).
std::vector<PassRecord> points(const MstCodeTable& t) {
    std::vector<PassRecord> r(100000);
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i].key = "SKL";
        r[i].row = t.rowFor("SKL");
        r[i].digit = i % 50 == 49 ? 9 : 1;
        r[i].p = {600000000.0 + i * 10.0, 6100000000.0 / 10 + (i % 7) * 100.0, 0};
    }
    return r;
}

DgnWordStream convert(const MstCodeTable& t, const DgnCellLibrary& cells, const std::vector<PassRecord>& records) {
    DgnWordStream out;
    DgnElementCounts counts;
    std::vector<bool> used(1);
    Zov2MstElementPass pass({}, t, cells, {&out}, used, counts, [](const std::string&) {});
    pass.run(records);
    out.endDesign();
    return out;
}

void BM_PointsToDesignFile(benchmark::State& state) {
    const MstCodeTable t = table();
    const DgnCellLibrary cells;
    const auto records = points(t);
    const std::string path = benchFile("bench-points.dgn");
    for (auto _ : state) {
        DgnWordStream out = convert(t, cells, records);
        benchmark::DoNotOptimize(out.save(path));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_PointsToDesignFile)->Unit(benchmark::kMillisecond);

void BM_BareWriteOfTheSameBytes(benchmark::State& state) {
    const MstCodeTable t = table();
    const DgnCellLibrary cells;
    const auto bytes = convert(t, cells, points(t)).bytes();
    const std::string path = benchFile("bench-bare.dgn");
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        benchmark::DoNotOptimize(out.good());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BareWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

// A 50 MB design file of line strings of 40 vertices, written to disk once.
const std::string& largeDesignFile() {
    static const std::string path = [] {
        DgnWordStream out;
        std::vector<Word> header(768, 0); // a design-file header element first
        header[0] = 9 * 256 + 8;
        header[1] = 766;
        out.append(header);
        DgnElementCounts counts;
        DgnElementWriter w({}, out, counts);
        std::vector<Point3> v(40);
        std::size_t k = 0;
        while (out.words().size() * 2 < 50u * 1024 * 1024) {
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = {1000.0 * static_cast<double>(k + i), 5000.0 + static_cast<double>(i % 3), 0};
            w.symbology.level = 1 + static_cast<int>(k % 60);
            w.lineString(v);
            ++k;
        }
        out.endDesign();
        const std::string p = benchFile("bench-large.dgn");
        out.save(p);
        return p;
    }();
    return path;
}

struct CountingSink : DgnElementSink {
    std::size_t points = 0;
    double sum = 0;
    void point(const DgnElement&, const DgnPointOut& p) override {
        ++points;
        sum += p.x;
    }
    void text(const DgnElement&, const DgnTextOut&) override {}
    void listing(const std::string&) override {}
};

void BM_LargeDesignFileRead(benchmark::State& state) {
    const std::string& path = largeDesignFile();
    for (auto _ : state) {
        auto bytes = DgnReader::loadFile(path);
        DgnReader reader(std::move(*bytes));
        CountingSink sink;
        DgnElementDecoder decoder({}, sink, nullptr);
        DgnElement e;
        while (reader.next(e) == ReadStatus::Element)
            decoder.decode(e);
        benchmark::DoNotOptimize(sink.sum);
        state.counters["points"] = static_cast<double>(sink.points);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LargeDesignFileRead)->Unit(benchmark::kMillisecond);

void BM_BareReadOfTheSameBytes(benchmark::State& state) {
    const std::string& path = largeDesignFile();
    for (auto _ : state) {
        auto bytes = DgnReader::loadFile(path);
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i + 1 < bytes->size(); i += 2)
            sum += static_cast<std::uint64_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_BareReadOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(largeDesignFile());
    return 0;
}
