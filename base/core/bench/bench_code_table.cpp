// Per-object code-table look-ups of catalogue loading and redraw: the key of a point code
// under its code system, then the binary search for it. One iteration is 5 million look-ups.
#include "base/core/code_table.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zov::base;

CodeTable makeTable() {
    CodeTable table;
    for (int i = 0; i < maxCodeTableEntries; ++i) {
        table_type e = codeTableTemplate();
        e.kode = std::to_string(1000 + 7 * i);
        insertCodeEntry(e, table);
    }
    return table;
}

std::vector<std::string> makeCodes() {
    std::vector<std::string> codes;
    for (int i = 0; i < 4096; ++i)
        codes.push_back(std::to_string(1000 + 3 * i) + "." + std::to_string(i % 10)); // some miss
    return codes;
}

void BM_CodeTableKeyAndFindCode(benchmark::State& state) {
    const CodeTable table = makeTable();
    const std::vector<std::string> codes = makeCodes();
    constexpr int lookups = 5'000'000;
    for (auto _ : state) {
        long hits = 0;
        for (int i = 0; i < lookups; ++i) {
            const std::string key = codeTableKey(codes[i & 4095], 3, 3);
            bool found = false;
            hits += findCode(key, found, table);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * lookups);
}
BENCHMARK(BM_CodeTableKeyAndFindCode)->Unit(benchmark::kMillisecond);

void BM_SplitCodeSuffix(benchmark::State& state) {
    const std::vector<std::string> codes = makeCodes();
    constexpr int calls = 5'000'000;
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < calls; ++i)
            sum += splitCodeSuffix(codes[i & 4095], 4, 3).geometryDigit;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_SplitCodeSuffix)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
