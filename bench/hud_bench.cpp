// The score bar's dragon counter on an island with 200 owned dragons, beside the floor: one
// SELECT COUNT(DISTINCT productid) over the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/Statement.h"
#include "testing/harness.h"
#include "ui/VELKScoreBar.h"

namespace {

constexpr int kDragons = 200;

// A new player's island with 200 dragons more, owned in turns of the catalogue's dragons.
class Island {
  public:
    // Starts the game and waits up to 30 for the player's log line before touching the database,
    // because the rows go in through the running application's own handle.
    Island() {
        harness::Options options;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForLog("GameNode: player", 30);
        std::vector<int> dragons;
        for (const auto& product : DBProduct::loadProductsFromDbWithCatId(3))
            dragons.push_back(product->productid);
        sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
        // One transaction around all the inserts; without it SQLite would commit each row
        // separately and the set-up would be slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // An empty catalogue adds no rows, and the test also keeps the modulo below from dividing
        // by zero.
        for (int i = 0; i < kDragons && !dragons.empty(); ++i) {
            db::Statement insert(db, "INSERT INTO my_product (productid, my_level) VALUES (?, 4)");
            // Ids repeat once the catalogue is used up: with 3 dragons, rows 0 to 5 take entries
            // 0, 1, 2, 0, 1, 2. Distinct ids therefore stay at the catalogue's size however large
            // kDragons is.
            insert.bind(1, dragons[static_cast<size_t>(i) % dragons.size()]);
            insert.stepDone();
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Island() { run_->shutdown(true); }

  private:
    std::unique_ptr<harness::Harness> run_;
};

void BM_UpdateDragonBookHud(benchmark::State& state) {
    // Built before the loop, so launch and inserts stay out of the timing.
    Island island;
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    for (auto _ : state)
        bar->updateDragonBookHud();
}
BENCHMARK(BM_UpdateDragonBookHud);

void BM_CountDistinctOwnedProducts(benchmark::State& state) {
    Island island;
    sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
    for (auto _ : state) {
        // Constructed inside the loop, so the floor includes preparing the statement on each pass.
        // It has no category filter, so any other product the player owns is counted too.
        db::Statement count(db, "SELECT COUNT(DISTINCT productid) FROM my_product");
        count.stepRow();
        benchmark::DoNotOptimize(count.columnInt(0));
    }
}
BENCHMARK(BM_CountDistinctOwnedProducts);

}  // namespace

BENCHMARK_MAIN();
