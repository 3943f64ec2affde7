// Placing a new object: the search for the first free place of a 6 x 6 footprint on a new player's
// island (typical) and on a map with no free tile (worst: every square of the search fails); and
// createObject, which stores one row, files it at the end of its list and builds the decoration's
// node on the island, with 1 000 and 10 000 rows owned, beside its floor. The ratios of createObject to its
// floor are printed at the end. Floor of createObject: one commit holding one INSERT of the new row, and the
// row appended to a list.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchTimes.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"
#include "testing/harness.h"

namespace {

// The newest owned row goes again, so that each round places into the same island.
void deleteNewestRow(sqlite3* db) {
    db::Statement last(
        db, "DELETE FROM my_product WHERE my_productid=(SELECT max(my_productid) FROM my_product)");
    if (last.prepared()) last.stepRow();
}

class Island {
  public:
    Island() {
        run_ = std::make_unique<harness::Harness>(harness::Options{},
                                                  [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
    }
    ~Island() { run_->shutdown(true); }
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
    double total = 0;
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
        const size_t shown = app->decorObjects.size();
        const double start = threadSeconds();
        layer->createObject();
        total += threadSeconds() - start;
        state.PauseTiming();
        if (app->decorObjects.size() != shown + 1) {
            state.SkipWithError("the placed decoration was not built on the island");
            break;
        }
        layer->resetMove();
        app->decorObjects.back()->removeFromParentAndCleanup(true);
        app->decorObjects.pop_back();
        deleteNewestRow(app->UserDatabase);
        if (!app->decorProducts.empty()) {
            app->decorProducts.pop_back();
            app->decorProductInfos.pop_back();
        }
        state.ResumeTiming();
    }
    if (state.error_occurred()) return;
    state.SetItemsProcessed(state.iterations());
    meanTimes()["create/" + std::to_string(state.range(0))] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor: the new row stored in its own commit and appended to a list of the owned rows.
void BM_CreateObjectFloor(benchmark::State& state) {
    Island island;
    Island::own(static_cast<int>(state.range(0)));
    sqlite3* db = Island::app()->UserDatabase;
    std::vector<std::shared_ptr<DBMyProduct>> list(Island::app()->decorProducts.begin(),
                                                   Island::app()->decorProducts.end());
    double total = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        {
            db::Transaction transaction(db, db::Transaction::Kind::AllOrNothing);
            auto row = std::make_shared<DBMyProduct>();
            row->productid = 8001;
            row->tileposx = 126;
            row->tileposy = 150;
            row->my_product_id = "0";
            for (std::string* t : {&row->ext1, &row->ext2, &row->ext3, &row->ext4, &row->ext5, &row->ext6,
                                   &row->ext7, &row->ext8, &row->ext9})
                *t = "0";
            row->insertIntoDatabase();
            transaction.commit();
            list.push_back(std::move(row));
        }
        total += threadSeconds() - start;
        state.PauseTiming();
        deleteNewestRow(db);
        list.pop_back();
        state.ResumeTiming();
    }
    meanTimes()["floor/" + std::to_string(state.range(0))] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateObjectFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    const auto& times = meanTimes();
    for (const auto& [name, seconds] : times) {
        if (name.rfind("create/", 0) != 0) continue;
        const std::string rows = name.substr(7);
        const auto floor = times.find("floor/" + rows);
        if (floor == times.end() || floor->second <= 0) continue;
        printBesideFloor("placing one object with " + rows + " owned", seconds, floor->second);
    }
    return 0;
}
