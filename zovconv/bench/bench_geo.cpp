// Geodimeter and free-format import speed beside the bare floor of the same files in
// the same run (bench_floor.h): GEO2ZOV and FRI2ZOV each on a 200,000-line file.
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/free_format.h"
#include "zovconv/geo_import.h"
#include "zovconv/geo_labels.h"
#include "bench/bench_floor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace zov;

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

struct Project {
    fs::path dir;
    Project() {
        dir = fs::temp_directory_path() / ("zovconv_bench_geo_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "kelu.par") << "";
        std::ofstream(dir / "kelu.adm") << " 8\r\n 8\r\n 8\r\n 8\r\n 8\r\n 8  BENCH\r\n 8\r\n 8\r\n";
        zovdll_set_handlers(&quiet, &quiet, nullptr);
        // A station every 40 lines, then detail observations of six label lines each.
        std::ofstream raw(dir / "raw.geo", std::ios::binary);
        int lines = 0;
        for (int i = 0; lines < 200000; ++i) {
            if (i % 7 == 0) {
                raw << "2=S" << i << "\r\n3=1.550\r\n";
                lines += 2;
            }
            raw << "5=" << (100000 + i) << "\r\n4=KANT\r\n6=1.300\r\n7=123.4567\r\n8=99.8765\r\n9=" << (i % 500)
                << ".123\r\n";
            lines += 6;
        }
        std::ofstream free(dir / "free.txt", std::ios::binary);
        for (int i = 0; i < 200000; ++i)
            free << (100000 + i) << " K1 6123456.789 512345.678 12.346\r\n";
    }
    ~Project() {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    void open(int channel, const std::string& name, int mode) const {
        int status = 0;
        complib::_opfile_(channel, name, mode, status);
    }
};

const Project& project() {
    static Project p;
    return p;
}

void BM_Geo2Zov(benchmark::State& state) {
    const Project& p = project();
    double converted = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        complib::_getpar_(p.dir.string());
        zovconv::geo::ConversionTable table;
        const char* rows[] = {"2 2 3", "4 4 5 6 7 8 9", "4 5 6 7 8 9", "4 5 7 8 9", "6 4 5 38 37 39", "10 0 1"};
        int n = 0;
        for (const char* row : rows)
            table.readRowLine(row, ++n);
        zovconv::geo::LabelTexts texts;
        p.open(31, p.path("raw.geo"), complib::kModeExisting);
        p.open(32, p.path("out.obs"), complib::kModeOpenOrCreate);
        {
            zovconv::geo::GeoImport import(32, table, texts);
            import.writeHeader("raw.geo");
            import.convert(31);
            import.finish();
            benchmark::DoNotOptimize(import.count());
        }
        complib::closeAllChannels();
        converted += bench::secondsSince(start);
        bare += bench::conversionFloor(p.path("raw.geo"), p.path("out.obs"));
    }
    state.counters["floor_ratio"] = converted / bare;
}
BENCHMARK(BM_Geo2Zov)->Unit(benchmark::kMillisecond);

void BM_Fri2Zov(benchmark::State& state) {
    const Project& p = project();
    double converted = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        complib::_getpar_(p.dir.string());
        p.open(31, p.path("free.txt"), complib::kModeExisting);
        p.open(32, p.path("out.pkt"), complib::kModeOpenOrCreate);
        zovconv::freeformat::FreeFormatImport import(32);
        import.parseLayout("PKT KOD K1 K2 K3", false);
        std::string line;
        for (int number = 1; complib::readLine(31, line) == complib::kLineRead; ++number)
            import.convertLine(line, number, "free.txt");
        benchmark::DoNotOptimize(import.count());
        complib::closeAllChannels();
        converted += bench::secondsSince(start);
        bare += bench::conversionFloor(p.path("free.txt"), p.path("out.pkt"));
    }
    state.counters["floor_ratio"] = converted / bare;
}
BENCHMARK(BM_Fri2Zov)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
