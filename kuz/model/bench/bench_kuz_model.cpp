// The editor model at one million points: loading and saving a catalogue against the
// bare line read and the bare write of the same bytes in the same run, the memory a
// loaded point costs, and picking through the list-order grid index.

#include "base/core/text.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/snapping.h"
#include "platform/atomic_file.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace zov::kuz;

constexpr int pointTotal = 1000000;

const std::string& cataloguePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() /
                               ("bench_kuz_model_" + std::to_string(::getpid()) + ".pkt"))
                                  .string();
        Model m;
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(0, 10000);
        punkttype* at = nullptr;
        for (int i = 0; i < pointTotal; ++i) {
            m.newPointNr = std::to_string(i + 1);
            m.newPointCode = i % 10 == 9 ? "1019" : "1011";
            m.newPointOrigin = "GPS";
            m.newXp = std::round(u(rng) * 1000) / 1000;
            m.newYp = std::round(u(rng) * 1000) / 1000;
            m.newZp = i % 2 ? 12.345 : undefinedReal;
            m.insertPoint(at);
        }
        zov::platform::writeFileAtomically(p, formatCatalogue(m, false));
        return p;
    }();
    return path;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove(cataloguePath(), ec);
    }
};

// Mean time of one bare read in this run: the limit the load is measured against.
double bareReadMs = 0;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The limit: std::getline and std::from_chars of the three coordinates of every line.
void BM_BareLineRead(benchmark::State& state) {
    const std::string& path = cataloguePath();
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(path, std::ios::binary);
        std::string line;
        double sum = 0;
        while (std::getline(in, line)) {
            if (line.size() < 67 || line[1] != '6')
                continue;
            double v[3] = {0, 0, 0};
            const std::size_t at[3] = {27, 41, 55};
            for (int k = 0; k < 3; ++k) {
                std::size_t b = at[k];
                while (b < line.size() && line[b] == ' ')
                    ++b;
                std::from_chars(line.data() + b, line.data() + std::min(line.size(), at[k] + 12),
                                v[k]);
            }
            sum += v[0] + v[1] + v[2];
        }
        benchmark::DoNotOptimize(sum);
        totalMs += msSince(start);
    }
    bareReadMs = totalMs / static_cast<double>(state.iterations());
}

std::size_t inUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) {
            long value = 0;
            std::size_t i = n;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            std::from_chars(line.data() + i, line.data() + line.size(), value);
            return value;
        }
    return 0;
}

long peakResidentKb() {
    return statusKb("VmHWM:");
}

// Starts a new peak of the resident memory (Linux 4.0 and later).
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_LoadCatalogue(benchmark::State& state) {
    const std::string& path = cataloguePath();
    LoadOptions o;
    o.showWait = false;
    // The editor holds one model for its life; each open replaces the catalogue in it.
    // The first load of the process also pays for memory the system hands out for the
    // first time (in a virtual machine the host's faults as well); it is reported on its
    // own, and the timed loads are those that replace a loaded catalogue.
    const std::size_t before = inUseBytes();
    const bool peakReset = resetPeakResident();
    const long residentBeforeKb = statusKb("VmRSS:");
    Model m;
    auto start = std::chrono::steady_clock::now();
    loadCatalogue(m, path, o);
    const double firstLoadMs = msSince(start);
    // What the first load raised the resident memory to, file buffer included.
    const long loadPeakKb = peakReset ? peakResidentKb() - residentBeforeKb : 0;
    // The heap the load left in use plus the mapped chunks of the record pools.
    const std::size_t inUse = inUseBytes() - before + m.bytesReserved();
    double totalMs = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        loadCatalogue(m, path, o);
        benchmark::DoNotOptimize(m.pointCount);
        totalMs += msSince(start);
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["bytes_per_point"] = static_cast<double>(inUse) / pointTotal;
    state.counters["record_bytes"] = sizeof(punkttype);
    state.counters["peak_rss_MB"] = peakResidentKb() / 1024.0;
    if (peakReset)
        state.counters["load_peak_bytes_per_point"] =
            static_cast<double>(loadPeakKb) * 1024.0 / pointTotal;
    state.counters["first_load_ms"] = firstLoadMs;
    if (bareReadMs > 0) {
        state.counters["x_bare_read"] = meanMs / bareReadMs;
        state.counters["first_x_bare_read"] = firstLoadMs / bareReadMs;
    }
}

// Mean time of one bare write of the catalogue's bytes in this run.
double bareWriteMs = 0;

void BM_WriteSameBytes(benchmark::State& state) {
    const std::string bytes = [] {
        std::ifstream in(cataloguePath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    const std::string target = cataloguePath() + ".raw";
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        zov::platform::writeFileAtomically(target, bytes);
        totalMs += msSince(start);
    }
    bareWriteMs = totalMs / static_cast<double>(state.iterations());
    std::filesystem::remove(target);
}

// "Gem" as the command runs it: over the loaded catalogue, its earlier contents kept as
// the .bak. The goal: within 3 times the bare write of the same bytes (x_bare_write).
void BM_SaveCommand(benchmark::State& state) {
    Model m;
    LoadOptions o;
    o.showWait = false;
    const std::string file = cataloguePath() + ".gem.pkt";
    std::filesystem::copy_file(cataloguePath(), file,
                               std::filesystem::copy_options::overwrite_existing);
    loadCatalogue(m, file, o);
    SaveSession session;
    session.saveMode = SaveMode::Catalogue;
    double totalMs = 0;
    for (auto _ : state) {
        m.dataChanged = true;
        const auto start = std::chrono::steady_clock::now();
        if (!Save_win(m, session, true))
            state.SkipWithError("the save failed");
        totalMs += msSince(start);
    }
    if (bareWriteMs > 0)
        state.counters["x_bare_write"] =
            totalMs / static_cast<double>(state.iterations()) / bareWriteMs;
    std::filesystem::remove(file);
    std::filesystem::remove(backupFileName(file));
}

void BM_SaveCatalogue(benchmark::State& state) {
    Model m;
    LoadOptions o;
    o.showWait = false;
    loadCatalogue(m, cataloguePath(), o);
    m.catalogueFile = zov::platform::SystemPath(cataloguePath() + ".saved");
    SaveSession session;
    for (auto _ : state)
        Save_win(m, session, false);
    std::filesystem::remove(m.catalogueFile.native());
}

void BM_PickPoint(benchmark::State& state) {
    static Model m;
    static bool loaded = false;
    if (!loaded) {
        LoadOptions o;
        o.showWait = false;
        loadCatalogue(m, cataloguePath(), o);
        m.view.current() = {0, 0, 10000, 10000, 0};
        m.view.scaleBasisX = m.view.scaleBasisY = 2000;
        m.view.initTrans();
        loaded = true;
    }
    PointIndex index;
    index.update(m);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> px(0, 1999);
    std::size_t found = 0;
    for (auto _ : state) {
        const PixelPoint p{px(rng), px(rng)};
        found += findPointAtPixel(m, m.view, 5, p, nullptr, &index) != nullptr;
    }
    state.counters["hit_ratio"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

// An edit (an inserted vertex) before every pick: the index is rebuilt each time.
void BM_PickAfterEdit(benchmark::State& state) {
    Model m;
    LoadOptions o;
    o.showWait = false;
    loadCatalogue(m, cataloguePath(), o);
    m.view.current() = {0, 0, 10000, 10000, 0};
    m.view.scaleBasisX = m.view.scaleBasisY = 2000;
    m.view.initTrans();
    PointIndex index;
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> px(0, 1999);
    punkttype* at = m.pointHead;
    for (auto _ : state) {
        m.newPointNr = "ny";
        m.newXp = 5000;
        m.newYp = 5000;
        m.insertPoint(at);
        benchmark::DoNotOptimize(
            findPointAtPixel(m, m.view, 5, PixelPoint{px(rng), px(rng)}, nullptr, &index));
    }
}

BENCHMARK(BM_BareLineRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PickPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    Cleanup cleanup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
