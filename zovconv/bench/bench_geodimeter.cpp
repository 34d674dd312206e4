// Geodimeter and free-format import speed beside the bare floor of the same files in
// the same run (bench_floor.h): GEO2ZOV and FRI2ZOV each on a 200,000-line file.
#include "bench/bench_project.h"
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "zovconv/free_format.h"
#include "zovconv/geodimeter_import.h"
#include "zovconv/geodimeter_labels.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace zov;
using bench::openChannel;

struct Project : bench::BenchProject {
    Project() : BenchProject("zovconv_bench_geo", bench::kConverterAdm) {
        // A station every 40 lines, then detail observations of six label lines each.
        std::ofstream raw(path("raw.geo"), std::ios::binary);
        int lines = 0;
        for (int i = 0; lines < 200000; ++i) {
            if (i % 7 == 0) {
                raw << "2=S" << i << "\r\n3=1.550\r\n";
                lines += 2;
            }
            raw << "5=" << (100000 + i)
                << "\r\n4=KANT\r\n6=1.300\r\n7=123.4567\r\n8=99.8765\r\n9=" << (i % 500)
                << ".123\r\n";
            lines += 6;
        }
        std::ofstream free(path("free.txt"), std::ios::binary);
        for (int i = 0; i < 200000; ++i)
            free << (100000 + i) << " K1 6123456.789 512345.678 12.346\r\n";
    }
};

const Project& project() {
    static Project p;
    return p;
}

void BM_Geo2Zov(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            complib::_getpar_(p.folder().string());
            zovconv::geodimeter::ConversionTable table;
            const char* rows[] = {"2 2 3",     "4 4 5 6 7 8 9",  "4 5 6 7 8 9",
                                  "4 5 7 8 9", "6 4 5 38 37 39", "10 0 1"};
            int n = 0;
            for (const char* row : rows)
                table.readRowLine(row, ++n);
            zovconv::geodimeter::LabelTexts texts;
            openChannel(31, p.path("raw.geo"), complib::kModeExisting);
            openChannel(32, p.path("out.obs"), complib::kModeOpenOrCreate);
            {
                zovconv::geodimeter::GeoImport import(32, table, texts);
                import.writeHeader("raw.geo");
                import.convert(31);
                import.finish();
                benchmark::DoNotOptimize(import.count());
            }
            complib::closeAllChannels();
        });
        ratio.floor(p.path("raw.geo"), p.path("out.obs"));
    }
    ratio.report(state);
}
BENCHMARK(BM_Geo2Zov)->Unit(benchmark::kMillisecond);

void BM_Fri2Zov(benchmark::State& state) {
    const Project& p = project();
    bench::FloorRatio ratio;
    for (auto _ : state) {
        ratio.convert([&] {
            complib::_getpar_(p.folder().string());
            openChannel(31, p.path("free.txt"), complib::kModeExisting);
            openChannel(32, p.path("out.pkt"), complib::kModeOpenOrCreate);
            zovconv::freeformat::FreeFormatImport import(32);
            import.parseLayout("PKT KOD K1 K2 K3", false);
            std::string line;
            for (int number = 1; complib::readLine(31, line) == complib::kLineRead; ++number)
                import.convertLine(line, number, "free.txt");
            benchmark::DoNotOptimize(import.count());
            complib::closeAllChannels();
        });
        ratio.floor(p.path("free.txt"), p.path("out.pkt"));
    }
    ratio.report(state);
}
BENCHMARK(BM_Fri2Zov)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
