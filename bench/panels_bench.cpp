// The cross-breed panel's opening on a player with 300 owned dragons and a catalogue of 100
// breedable ones (the statements it runs and its time), beside its floor: one SELECT of each table
// it reads and the cells it shows built again from their pictures, texts and skeletons
// (cell_floor); and the cross rule's draw over 100 candidates.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchPackage.h"
#include "CellFloor.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/ref.h"
#include "panels/CrossBreedPanel.h"
#include "testing/harness.h"

namespace {

// A copy of the sample package whose fighter_attributes and catalogue hold `extra` more dragons
// unlocked at level 1.
std::string packageWithDragons(int extra) {
    return bench_package::copyWithDragons("velk-bench-panels", extra);
}

int countStatement(unsigned, void* counter, void*, void*) {
    ++*static_cast<long*>(counter);
    return 0;
}

// A new player on that package, with `owned` dragons of level 4 in its my_product.
class BreedingPlayer {
  public:
    BreedingPlayer(int owned, int breedable) : assets_(packageWithDragons(breedable - 2)) {
        harness::Options options;
        options.assets = assets_;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
        db::Statement insert(
            db::userDatabase(),
            "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, "
            "tileposx, tileposy, prd_view, is_rotate, time_stamp, my_product_id, "
            "level_time_stamp, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES "
            "(?, 0, 16, 0, 0, 0, 0, 0, 0, 0, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        for (int i = 0; i < owned; ++i) {
            insert.bind(1, bench_package::kFirstExtraDragon + i % (breedable - 2));
            insert.stepDone();
            insert.reset();
        }
        GameApplication::sharedApplication()->selectedObjectIds = {12, 0};
    }
    ~BreedingPlayer() {
        run_->shutdown(true);
        std::filesystem::remove_all(assets_);
    }

  private:
    std::string assets_;
    std::unique_ptr<harness::Harness> run_;
};

void BM_CrossBreedPanelOpen(benchmark::State& state) {
    BreedingPlayer player(300, 100);
    long statements = 0;
    sqlite3_trace_v2(db::userDatabase(), SQLITE_TRACE_STMT, countStatement, &statements);
    sqlite3_trace_v2(db::referenceDatabase(), SQLITE_TRACE_STMT, countStatement, &statements);
    long opened = 0;
    for (auto _ : state) {
        CrossBreedPanel* panel = CrossBreedPanel::create();
        benchmark::DoNotOptimize(panel);
        if (panel) {
            panel->retain();
            panel->removeFromParentAndCleanup(true);
            panel->release();
        }
        ++opened;
    }
    sqlite3_trace_v2(db::userDatabase(), 0, nullptr, nullptr);
    sqlite3_trace_v2(db::referenceDatabase(), 0, nullptr, nullptr);
    state.counters["statements"] = opened ? static_cast<double>(statements) / static_cast<double>(opened) : 0;
}
BENCHMARK(BM_CrossBreedPanelOpen);

// The floor: one SELECT of each table the opening reads, and the cells it shows built again.
void BM_CrossBreedPanelFloor(benchmark::State& state) {
    BreedingPlayer player(300, 100);
    std::vector<cell_floor::Shape> cells;
    if (CrossBreedPanel* panel = CrossBreedPanel::create()) {
        cell_floor::collectCells(panel, cells);
        panel->retain();
        panel->removeFromParentAndCleanup(true);
        panel->release();
    }
    for (auto _ : state) {
        const int n = bench_package::countRows(db::userDatabase(), "SELECT * FROM my_product") +
                      bench_package::countRows(db::referenceDatabase(), "SELECT * FROM fighter_attributes");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(cell_floor::buildCells(cells));
        // The opening leaves its panel to the pool too: freeing is not timed on either side.
        state.PauseTiming();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["nodes"] = static_cast<double>(cell_floor::countNodes(cells));
}
BENCHMARK(BM_CrossBreedPanelFloor);

void BM_CrossRuleDraw(benchmark::State& state) {
    std::vector<DBProduct> rows(100);
    std::vector<const DBProduct*> candidates;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].productid = 4000 + static_cast<int>(i);
        rows[i].breedWeight = 1 + static_cast<int>(i % 10);
        candidates.push_back(&rows[i]);
    }
    uint32_t r = 12345;
    for (auto _ : state) {
        r = r * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(CrossBreedPanel::drawChild(candidates, r, 0));
    }
}
BENCHMARK(BM_CrossRuleDraw);

}  // namespace

BENCHMARK_MAIN();
