// The quadratic and linear parts of the network and reference tables at their
// limit of 5000 points: 100 000 look-ups by number, and the listing-order sort.
#include <benchmark/benchmark.h>

#include <string>

#include "complib/network_tables.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"

using namespace zov::complib;

namespace {

std::string number(int i) {
    std::string s = std::to_string(i);
    s.resize(12, ' ');
    return s;
}

void fillReferenceTable(int count) {
    ReferencePoints& t = referencePoints();
    for (int i = 0; i < count; ++i) {
        t.pointNumbers[static_cast<std::size_t>(i)] = number(i + 1);
        t.first[static_cast<std::size_t>(i)] = i;
    }
}

void BM_ReferenceLookups(benchmark::State& state) {
    fillReferenceTable(kReferenceCapacity);
    std::vector<std::string> wanted;
    for (int i = 0; i < 100000; ++i)
        wanted.push_back(number(1 + (i * 7919) % kReferenceCapacity));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& n : wanted) {
            std::int32_t index = 0;
            _findit_(n, kReferenceCapacity, index);
            sum += index;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReferenceLookups)->Unit(benchmark::kMillisecond);

void BM_SortNetworkPoints(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ReferencePoints& t = referencePoints();
        NetworkTables& net = networkTables();
        // Numbers in scrambled order and of mixed lengths, a tenth of them marked.
        for (int i = 0; i < 5000; ++i) {
            const int n = 1 + (i * 2654435761u) % 100000;
            t.pointNumbers[static_cast<std::size_t>(i)] = number(n);
            net.marker[static_cast<std::size_t>(i)] = i % 10 == 0 ? 1 : 0;
        }
        net.pointCount() = 5000;
        net.firstGroupSize() = 2500;
        state.ResumeTiming();
        _sortp_(1);
    }
}
BENCHMARK(BM_SortNetworkPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
