// The real-money catalogue as a store panel reads it: its twelve resource units looked up one by
// one, each look-up building the catalogue afresh, beside the same look-ups in a table built once.
// Each run also counts the heap allocations of one panel's look-ups.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bridges/config/Config.h"
#include "store/InAppUnit.h"

namespace {

std::atomic<long> gAllocations{0};

const char* const kSuffixes[] = {"gems.1.99",  "gems.4.99",  "gems.9.99",  "gem.29.99",
                                 "coins.1.99", "coins.4.99", "coins.9.99", "coins.29.99",
                                 "food.1.99",  "food.4.99",  "food.9.99",  "food.29.99"};

std::vector<std::string> panelIds() {
    Config::sharedManager()->applicationId = "org.velk.islands";
    std::vector<std::string> ids;
    for (const char* suffix : kSuffixes)
        ids.push_back(std::string("org.velk.islands.") + suffix);
    return ids;
}

void BM_PanelLookUpsRebuildingTheCatalogue(benchmark::State& state) {
    const auto ids = panelIds();
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        for (const auto& id : ids)
            benchmark::DoNotOptimize(InAppUnit::getInAppUnit(id));
        allocations = gAllocations.load() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_PanelLookUpsInABuiltTable(benchmark::State& state) {
    const auto ids = panelIds();
    const auto table = InAppUnit::getAllInAppUnit();
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        for (const auto& id : ids) {
            for (const auto& unit : table) {
                if (unit.productId != id) continue;
                benchmark::DoNotOptimize(&unit);
                break;
            }
        }
        allocations = gAllocations.load() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

}  // namespace

// Counts every allocation of the program; frees with the matching free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK(BM_PanelLookUpsRebuildingTheCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelLookUpsInABuiltTable)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
