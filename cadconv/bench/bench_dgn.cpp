// Design-file conversion speed: 100,000 catalogue points to a design file, and
// a 50 MB design file to a catalogue, both through the exports (ZOV2MST and
// MST2ZOV, files and listing included) and through the core passes alone, each
// beside a bare write or read of the same bytes, so the numbers show what the
// conversion costs over the I/O itself; the export of 100,000 points (lines, texts,
// and every point's number and height as texts) reports its `floor_ratio` against
// the floor the DXF benchmark uses.
// ZOV_BENCH_DGN_MB sets the size of the large design file (default 50).
#include "bench/bench_project.h"
#include "cadconv/dgn_element_decoder.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/zov2mst_element_pass.h"

#include "host/zovdll.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zov::cadconv;

namespace {

std::string benchFile(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid())))
        .string();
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
        r[i].key = 0;
        r[i].row = t.rowFor("SKL");
        r[i].digit = i % 50 == 49 ? 9 : 1;
        r[i].p = {600000000.0 + i * 10.0, 6100000000.0 / 10 + (i % 7) * 100.0, 0};
    }
    return r;
}

DgnWordStream convert(const MstCodeTable& t, const DgnCellLibrary& cells,
                      const std::vector<PassRecord>& records) {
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
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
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
        const char* mb = std::getenv("ZOV_BENCH_DGN_MB");
        const std::size_t megabytes = mb ? std::strtoul(mb, nullptr, 10) : 50;
        while (out.words().size() * 2 < megabytes * 1024 * 1024) {
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = {1000.0 * static_cast<double>(k + i), 5000.0 + static_cast<double>(i % 3),
                        0};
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
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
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
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_BareReadOfTheSameBytes)->Unit(benchmark::kMillisecond);

extern "C" {
void ZOV2MST(std::int32_t*, std::int32_t*, const char*, const char*, const char*, const char*,
             const char*, const char*, const char*, const char*, const char*, const char*, int, int,
             int, int, int, int, int, int, int, int);
void MST2ZOV(std::int32_t*, std::int32_t*, const char*, const char*, const char*, const char*,
             const char*, const char*, const char*, const char*, const char*, int, int, int, int,
             int, int, int, int, int);
}

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

// A project folder with a code table and a catalogue of 100,000 points.
const std::filesystem::path& project() {
    static const std::filesystem::path dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("bench-dgn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "kelu.par").flush();
        std::ofstream kod(d / "bench.kod", std::ios::binary);
        kod << "SKL P  -          0  3   0 0  0   0 -         1.00    1.00 -                   "
               "-\r\n";
        kod << "TXT P  -          0  4   1 0  0   1 -         1.00    1.00 -                   "
               "-\r\n";
        // Every point gets its number and its height as texts.
        kod << "PKT P  -          0  5   2 0  0   1 -         1.00    1.00 -                   "
               "-\r\n";
        kod << "KOT P  -          0  6   3 0  0   1 -         1.00    1.00 -                   "
               "-\r\n";
        // Lines of 50 points and a text after each; coordinates that fit the design
        // plane at 1000 UOR per metre.
        std::ofstream pkt(d / "bench.pkt", std::ios::binary);
        char line[128];
        for (int i = 0; i < 100000; ++i) {
            std::snprintf(line, sizeof line, " 6 %-12d %-10s %12.3f %12.3f %8.3f TEST\r\n", i + 1,
                          i % 50 == 49 ? "SKL9" : "SKL1", 600000.0 + i * 0.01,
                          610000.0 + (i % 7) * 0.1, 10.0);
            pkt << line;
            if (i % 50 == 49) {
                std::snprintf(line, sizeof line, "10 TXT %12.3f %12.3f 0 20 2 Skel %d\r\n",
                              600000.0 + i * 0.01, 610001.0, i / 50);
                pkt << line;
            }
        }
        zovdll_set_handlers(quiet, quiet, nullptr);
        return d;
    }();
    return dir;
}

void callZov2Mst() {
    const auto& d = project();
    const std::string folder = d.string(), pkt = (d / "bench.pkt").string(),
                      dgn = (d / "bench.dgn").string(), kod = (d / "bench.kod").string(),
                      res = (d / "bench.res").string(), cel = "-",
                      seed = "/usr/share/gdal/seed_2d.dgn", zero = "0", filter = "-";
    std::int32_t unused = 0, noFilter = 0;
    auto n = [](const std::string& s) { return static_cast<int>(s.size()); };
    ZOV2MST(&unused, &noFilter, folder.data(), pkt.data(), dgn.data(), kod.data(), res.data(),
            cel.data(), seed.data(), zero.data(), zero.data(), filter.data(), n(folder), n(pkt),
            n(dgn), n(kod), n(res), n(cel), n(seed), n(zero), n(zero), n(filter));
}

// Whether the export gave the design file: a run that fails (its code table refused,
// say) is fast and would be measured as if it converted.
bool exported() {
    std::error_code error;
    return std::filesystem::file_size(project() / "bench.dgn", error) > 10'000'000 && !error;
}

void BM_Zov2MstExport100kPoints(benchmark::State& state) {
    if (!std::filesystem::exists("/usr/share/gdal/seed_2d.dgn")) {
        state.SkipWithError("gdal-data is not installed");
        return;
    }
    // Beside the floor the DXF benchmark uses: the catalogue read line by line and
    // the design file's bytes written, in the same run.
    std::filesystem::remove(project() / "bench.dgn"); // the catalogue is made before the clock runs
    zov::bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([] { callZov2Mst(); });
        ratio.floor((project() / "bench.pkt").string(), (project() / "bench.dgn").string());
    }
    if (!exported()) {
        state.SkipWithError("ZOV2MST wrote no design file");
        return;
    }
    ratio.report(state);
    ratio.reportSides(state);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Zov2MstExport100kPoints)->Unit(benchmark::kMillisecond);

void BM_BareWriteOfTheExportsBytes(benchmark::State& state) {
    callZov2Mst();
    const auto bytes = DgnReader::loadFile((project() / "bench.dgn").string())
                           .value_or(std::vector<std::uint8_t>{});
    const std::string path = (project() / "bare.dgn").string();
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        benchmark::DoNotOptimize(out.good());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BareWriteOfTheExportsBytes)->Unit(benchmark::kMillisecond);

// A program run to its end, in microseconds of wall time; -1 when it could not run or
// failed.
// `output` names the file the program's standard output goes to (/dev/null unless given).
double runProgram(const std::vector<std::string>& argv, const std::string& output = "/dev/null") {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// ZOV2MST as the host runs it, a process from start to end (100,000 points with their
// number and height texts), beside a process that writes the same output bytes: `cat`
// of the design file into a file. The two run in turn, five times; `whole_ratio` is the
// median of the five pairs' ratios.
void BM_Zov2MstWholeRun100kPoints(benchmark::State& state) {
    const std::filesystem::path bin =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    const std::filesystem::path host = bin / "bin" / "zovhost";
    if (!std::filesystem::exists("/usr/share/gdal/seed_2d.dgn") || !std::filesystem::exists(host)) {
        state.SkipWithError("gdal-data or zovhost is not there");
        return;
    }
    const auto& d = project();
    const std::vector<std::string> run{host.string(),
                                       "--lib-dir",
                                       (bin / "lib").string(),
                                       "ZOV2MST",
                                       "0",
                                       "0",
                                       d.string(),
                                       "bench.pkt",
                                       "bench.dgn",
                                       "bench.kod",
                                       "bench.res",
                                       "-",
                                       "/usr/share/gdal/seed_2d.dgn",
                                       "0",
                                       "0",
                                       "-"};
    const std::vector<std::string> copy{"/bin/cat", (d / "bench.dgn").string()};
    const std::string copied = (d / "kopi.dgn").string();
    std::vector<double> ratios, runs, copies;
    for (auto _ : state) {
        const double r = runProgram(run), c = runProgram(copy, copied);
        if (r < 0 || c <= 0) {
            state.SkipWithError("the run or the copy failed");
            return;
        }
        runs.push_back(r);
        copies.push_back(c);
        ratios.push_back(r / c);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["run_ms"] = median(runs) / 1000.0;
    state.counters["copy_ms"] = median(copies) / 1000.0;
    state.counters["whole_ratio"] = median(ratios);
}
BENCHMARK(BM_Zov2MstWholeRun100kPoints)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_Mst2ZovExportLargeFile(benchmark::State& state) {
    const auto& d = project();
    const std::string design = largeDesignFile();
    const std::string folder = d.string(), prefix = "-", pkt = (d / "large.pkt").string(),
                      kod = (d / "large.kod").string(), res = (d / "large.res").string(),
                      zero = "0";
    auto n = [](const std::string& s) { return static_cast<int>(s.size()); };
    for (auto _ : state) {
        std::int32_t first = 1, build = 1;
        MST2ZOV(&first, &build, prefix.data(), folder.data(), design.data(), pkt.data(), kod.data(),
                res.data(), zero.data(), zero.data(), zero.data(), n(prefix), n(folder), n(design),
                n(pkt), n(kod), n(res), n(zero), n(zero), n(zero));
    }
    std::filesystem::remove(d / "large.pkt");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(design)));
}
BENCHMARK(BM_Mst2ZovExportLargeFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(largeDesignFile());
    std::filesystem::remove_all(project());
    return 0;
}
