// Catalogue load and save speed: one million point lines parsed and re-formatted, each
// beside the limit of the machine on the same data: a bare std::from_chars loop over
// the same lines, and std::to_chars of the same values. Catalogues hold up to five
// million points, so the record parsers should stay within a small factor of these.
#include "base/core/record_lines.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

using namespace zov::base;

namespace {

constexpr int kLines = 1'000'000;

const std::vector<std::string>& pointLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        out.reserve(kLines);
        std::mt19937 random(1);
        std::uniform_real_distribution<double> east(574000, 577000), north(6222000, 6226000),
            height(20, 60);
        const char* codes[] = {"SKEL", "BYG", "VEJ", "FIKS", "HEGN"};
        for (int i = 0; i < kLines; ++i) {
            PointRecord p;
            p.number = std::to_string(100000 + i);
            p.code = codes[i % 5];
            p.first = east(random);
            p.second = north(random);
            p.height = height(random);
            p.origin = "GPS";
            p.rotation = 0;
            p.group = i % 7;
            out.push_back(formatPointRecord(p).line);
        }
        return out;
    }();
    return lines;
}

const std::vector<PointRecord>& pointRecords() {
    static const std::vector<PointRecord> records = [] {
        std::vector<PointRecord> out(pointLines().size());
        for (std::size_t i = 0; i < out.size(); ++i)
            (void)parsePointRecord(pointLines()[i], out[i]);
        return out;
    }();
    return records;
}

void BM_ParsePointLines(benchmark::State& state) {
    const auto& lines = pointLines();
    PointRecord p;
    for (auto _ : state) {
        for (const auto& line : lines) {
            benchmark::DoNotOptimize(parsePointRecord(line, p));
            benchmark::DoNotOptimize(p.first);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}

// The limit: split each line at blanks and convert its five numbers with from_chars,
// without any of the reader's rules.
void BM_FromCharsLimit(benchmark::State& state) {
    const auto& lines = pointLines();
    for (auto _ : state) {
        for (const auto& line : lines) {
            const char* p = line.data();
            const char* const end = p + line.size();
            double reals[3];
            int ints[3];
            int field = 0;
            while (p < end) {
                while (p < end && *p == ' ')
                    ++p;
                const char* t = p;
                while (p < end && *p != ' ')
                    ++p;
                if (field >= 3 && field <= 5)
                    std::from_chars(t, p, reals[field - 3]);
                else if (field == 0 || field >= 7)
                    std::from_chars(t, p, ints[field == 0 ? 0 : field - 6]);
                ++field;
            }
            benchmark::DoNotOptimize(reals);
            benchmark::DoNotOptimize(ints);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}

void BM_FormatPointLines(benchmark::State& state) {
    const auto& records = pointRecords();
    std::string line;
    line.reserve(128);
    for (auto _ : state) {
        for (const auto& p : records) {
            line.clear();
            benchmark::DoNotOptimize(appendPointRecord(line, p));
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(records.size()));
}

// The limit: the same five numbers through to_chars, nothing else.
void BM_ToCharsLimit(benchmark::State& state) {
    const auto& records = pointRecords();
    char buffer[128];
    for (auto _ : state) {
        for (const auto& p : records) {
            char* out = buffer;
            out = std::to_chars(out, buffer + sizeof buffer, p.first, std::chars_format::fixed, 3)
                      .ptr;
            out = std::to_chars(out, buffer + sizeof buffer, p.second, std::chars_format::fixed, 3)
                      .ptr;
            out = std::to_chars(out, buffer + sizeof buffer, p.height, std::chars_format::fixed, 3)
                      .ptr;
            out = std::to_chars(out, buffer + sizeof buffer, p.rotation).ptr;
            out = std::to_chars(out, buffer + sizeof buffer, p.group).ptr;
            benchmark::DoNotOptimize(out);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(records.size()));
}

void BM_ParseAndFormatPointLines(benchmark::State& state) {
    const auto& lines = pointLines();
    PointRecord p;
    std::string line;
    line.reserve(128);
    for (auto _ : state) {
        for (const auto& in : lines) {
            (void)parsePointRecord(in, p);
            line.clear();
            benchmark::DoNotOptimize(appendPointRecord(line, p));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}

} // namespace

BENCHMARK(BM_ParsePointLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatPointLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndFormatPointLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
