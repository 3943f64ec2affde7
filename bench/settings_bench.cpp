// The settings store: a set (written and renamed, as a killed game must keep it) against a flush
// (which also waits for the disk), on a store of 50 keys as the game keeps.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/settings.h"
#include "testing/harness.h"

namespace {

using engine::UserDefault;

std::string prepareStore() {
    std::string dir = harness::makeTempDir("velk-settings-bench");
    auto* ud = UserDefault::getInstance();
    ud->setFilePath(dir + "UserDefault.xml");
    for (int i = 0; i < 50; ++i)
        ud->setIntegerForKey("key" + std::to_string(i), i);
    return dir;
}

void BM_SettingsSet(benchmark::State& state) {
    std::string dir = prepareStore();
    auto* ud = UserDefault::getInstance();
    int n = 0;
    for (auto _ : state)
        ud->setIntegerForKey("coins", ++n);
    harness::removeTree(dir);
}

void BM_SettingsFlush(benchmark::State& state) {
    std::string dir = prepareStore();
    auto* ud = UserDefault::getInstance();
    for (auto _ : state)
        ud->flush();
    harness::removeTree(dir);
}

}  // namespace

BENCHMARK(BM_SettingsSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsFlush)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
