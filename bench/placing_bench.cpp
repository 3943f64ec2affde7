// Placing a new object: the search for the first free place of a 6 x 6 footprint on a new player's
// island (typical) and on a map with no free tile (worst: every square of the search fails); and
// createObject, which stores one row and files it at the end of its list, with 1 000 and 10 000
// rows owned, beside one SELECT of the same rows (what a rebuild of the lists would read).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/VELKTiledMap.h"
#include "testing/harness.h"

namespace {

class Island {
  public:
    Island() {
        run_ = std::make_unique<harness::Harness>(harness::Options{},
                                                  [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
    }
    ~Island() {
        GameNodeHooks::shared() = GameNodeHooks{};
        run_->shutdown(true);
    }
    static GameApplication* app() { return GameApplication::sharedApplication(); }
    // Owned decorations until the player has `total` rows.
    static void own(int total) {
        sqlite3* db = app()->UserDatabase;
        db::Transaction transaction(db);
        int rows = 0;
        {
            db::Statement count(db, "SELECT count(*) FROM my_product");
            if (count.prepared() && count.stepRow()) rows = count.columnInt(0);
        }
        for (; rows < total; ++rows) {
            DBMyProduct row;
            row.productid = 8001 + rows % 6;
            row.tileposx = 100 + rows % 50;
            row.tileposy = 100 + rows / 50 % 50;
            row.my_product_id = "0";
            for (std::string* t : {&row.ext1, &row.ext2, &row.ext3, &row.ext4, &row.ext5, &row.ext6,
                                   &row.ext7, &row.ext8, &row.ext9})
                *t = "0";
            row.insertIntoDatabase();
        }
        transaction.commit();
        app()->reloadObjects();
    }

  private:
    std::unique_ptr<harness::Harness> run_;
};

void BM_BlankPointTypical(benchmark::State& state) {
    Island island;
    GameNode* layer = Island::app()->currentGameNode;
    for (auto _ : state)
        benchmark::DoNotOptimize(layer->getBlankPointForTileSize(engine::Size(6, 6)));
}
BENCHMARK(BM_BlankPointTypical);

void BM_BlankPointFullMap(benchmark::State& state) {
    Island island;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    for (int x = 0; x < map->columns; ++x)
        for (int y = 0; y < map->rows; ++y)
            map->setTileGID(2, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    GameNode* layer = Island::app()->currentGameNode;
    for (auto _ : state)
        benchmark::DoNotOptimize(layer->getBlankPointForTileSize(engine::Size(6, 6)));
}
BENCHMARK(BM_BlankPointFullMap);

// One decoration bought and placed, its row and its list entry taken away again between rounds.
void BM_CreateObject(benchmark::State& state) {
    Island island;
    Island::own(static_cast<int>(state.range(0)));
    GameApplication* app = Island::app();
    GameNode* layer = app->currentGameNode;
    // The decoration's live object is not what is measured.
    GameNodeHooks::shared().createObject = [](int, int) { return nullptr; };
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(8001);
        product->price = "1,0";
        product->experience = 0;
        app->pendingPlacementList = {product};
        app->touchMode = 13;
        layer->createObjectInit();
        app->touchMode = 3;
        layer->ghostTile = engine::Vec2(126, 150);
        state.ResumeTiming();
        layer->createObject();
        state.PauseTiming();
        layer->resetMove();
        {
            db::Statement last(app->UserDatabase,
                               "DELETE FROM my_product WHERE my_productid=(SELECT "
                               "max(my_productid) FROM my_product)");
            if (last.prepared()) last.stepRow();
        }
        if (!app->decorProducts.empty()) {
            app->decorProducts.pop_back();
            app->decorProductInfos.pop_back();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor: the rows alone, read once.
void BM_SelectOwnedRows(benchmark::State& state) {
    Island island;
    Island::own(static_cast<int>(state.range(0)));
    sqlite3* db = Island::app()->UserDatabase;
    for (auto _ : state) {
        db::Statement rows(db, "SELECT * FROM my_product");
        int n = 0;
        while (rows.stepRow())
            n += rows.columnInt(0) != 0;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SelectOwnedRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
