// An idle island: one second (60 frames) with no touch, on the big account of BenchAccount.h
// (1 000 objects), its half (500) and an account twice its size (2 000 objects: 200 habitats, 600
// dragons), each started to the island with the start-up queue closed as a player closes it. The
// figure is the CPU time of the engine thread for one second of frames; the growth from 1 000 to
// 2 000 objects is printed at the end. No floor: an idle second should cost what is due in it (a
// timer a second per object at most) and what is seen, whatever the island holds.
//
// Under callgrind the idle seconds alone (the account is made in a child process):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*idleSecond*'
//       --callgrind-out-file=idle.%p build-release/bench/idle_bench --benchmark_filter='IdleSecond/1000'
// (one command line). Each run of the benchmark makes its account in a child process, whose file
// holds what was collected before it was made: the file with one call of `idleSecond` gives the
// first second after the start; the cost over the calls in the benchmark's own process, a mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchAccount.h"
#include "BenchTimes.h"
#include "core/GameApplication.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "testing/harness.h"
#include "ui/StorePanel.h"

namespace {

using bench_account::Size;

// The account of `objects` objects: the half, the whole, or twice the whole.
Size sizeOf(int objects) {
    if (objects <= 500) return bench_account::kHalf;
    if (objects <= 1000) return bench_account::kWhole;
    return Size{200, 600, 2000, 300, 1000};
}

std::map<int, double>& secondsByObjects() {
    static std::map<int, double> seconds;
    return seconds;
}

// Apart, so that a call profiler can collect the idle seconds alone.
[[gnu::noinline]] void idleSecond(harness::Harness& run) {
    run.advance(1.0);
}

void BM_IdleSecond(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    auto folders = bench_account::AccountFolders::madeApart(sizeOf(objects));
    if (!folders) {
        state.SkipWithError("the account could not be made");
        return;
    }
    auto run = folders->launch();
    engine::Log::setSink([](const std::string&) {});
    run->advance(3);
    bench_account::closeStartUpQueue(*run);
    run->advance(2);
    double best = 1e9;
    for (auto _ : state) {
        const double start = threadSeconds();
        idleSecond(*run);
        const double spent = threadSeconds() - start;
        best = std::min(best, spent);
        state.SetIterationTime(spent);
    }
    auto [it, added] = secondsByObjects().try_emplace(objects, best);
    if (!added) it->second = std::min(it->second, best);
    size_t nodes = 0;
    engine::Director::getInstance()->getRunningScene()->visitInDrawOrder([&](engine::Node*) { ++nodes; });
    state.counters["nodes"] = static_cast<double>(nodes);
    engine::Log::setSink(nullptr);
    run->shutdown(true);
}

}  // namespace

BENCHMARK(BM_IdleSecond)->Arg(500)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    const auto& seconds = secondsByObjects();
    const auto whole = seconds.find(1000), twice = seconds.find(2000);
    if (whole != seconds.end() && twice != seconds.end() && whole->second > 0)
        std::printf(
            "idle second, fastest: 1 000 objects %.1f us, 2 000 objects %.1f us; 2 000 / 1 000 = %.2fx\n",
            whole->second * 1e6, twice->second * 1e6, twice->second / whole->second);
    return 0;
}
