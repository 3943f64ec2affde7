// The merge board with 20, 100 and 500 open dragons: one round of their coin ticks (each dragon
// writes its coin every 5 s, so a minute holds twelve rounds) beside the floor of one coin write
// for the whole round, the merge test of a released dragon
// that finds no partner (it walks the whole page), and the page reload of 500 items beside one
// range SELECT of the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/Statement.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "minigames/MargeProduct.h"
#include "minigames/MargeProductData.h"
#include "testing/harness.h"

namespace {

// A new player's game with `items` open level-0 dragons on page 0 and, unless asked not to, the
// board open on them.
class Board {
  public:
    explicit Board(int items, bool openBoard = true) {
        harness::Options options;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
        run_->advance(0.2);
        sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < items; ++i) {
            db::Statement insert(
                db,
                "INSERT INTO my_marge_products (product_index,is_box,ext1,ext2,ext3,ext4,ext5,ext6,"
                "ext7,ext8,ext9) VALUES(0,2,'0','0','0','0','0','0','0','0','0')");
            insert.stepDone();
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        engine::UserDefault::getInstance()->setBoolForKey("isMargeFirstTime", true);
        MargeManager::sharedManager()->loadMargeProductData(0);
        if (!openBoard) return;
        board_ = MargeGamePlay::create();
        GameApplication::sharedApplication()->currentHud->addChild(board_, 3);
        run_->frame();
    }
    ~Board() { run_->shutdown(true); }
    MargeGamePlay* board() const { return board_; }

  private:
    std::unique_ptr<harness::Harness> run_;
    MargeGamePlay* board_ = nullptr;
};

constexpr int kTicksPerMinute = 12;

void BM_CoinTickRound(benchmark::State& state) {
    Board game(static_cast<int>(state.range(0)));
    MargeGamePlay* board = game.board();
    for (auto _ : state)
        for (MargeProduct* item : board->items) {
            item->loadCoins(MargeProduct::kCoinInterval);
            item->removeChildByName("margeCoin");
        }
    state.counters["writes_per_minute"] = static_cast<double>(kTicksPerMinute * board->items.size());
}
BENCHMARK(BM_CoinTickRound)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_OneCoinWrite(benchmark::State& state) {
    Board game(0, false);
    for (auto _ : state)
        DBResources::addResource(1, 1);
    state.counters["writes_per_minute"] = kTicksPerMinute;
}
BENCHMARK(BM_OneCoinWrite)->Unit(benchmark::kMillisecond);

void BM_ReleaseWithoutAPartner(benchmark::State& state) {
    Board game(static_cast<int>(state.range(0)));
    MargeGamePlay* board = game.board();
    // The last dragon is of another level, so the walk finds no partner and changes nothing.
    MargeProduct* released = board->items.back();
    released->data()->row->product_index = 1;
    for (auto _ : state)
        board->setCollidWithOthers(released);
}
BENCHMARK(BM_ReleaseWithoutAPartner)->Arg(20)->Arg(100)->Arg(500);

void BM_PageReload(benchmark::State& state) {
    Board game(500, false);
    for (auto _ : state)
        MargeProductData::reloadeMargeProductData();
}
BENCHMARK(BM_PageReload)->Unit(benchmark::kMillisecond);

void BM_OneRangeSelect(benchmark::State& state) {
    Board game(500, false);
    sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
    for (auto _ : state) {
        db::Statement select(db,
                             "SELECT * FROM my_marge_products WHERE product_index>=? AND product_index<?");
        select.bind(1, 0);
        select.bind(2, 10);
        int rows = 0;
        while (select.stepRow()) {
            benchmark::DoNotOptimize(select.columnInt(1));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OneRangeSelect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
