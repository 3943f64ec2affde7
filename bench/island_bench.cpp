// The island's one-second tick over 100 and 1 000 placed objects with slot 0 running and the
// selected object's bar labels live (and again with every object's bar shown), beside a floor of five counter
// decrements per object (the goal: 1 000 objects in under 1 % of a 16.7 ms frame); the island build of 100
// and 1 000 objects with footprints up to 6 x 6; and one drag step of a 20 x 20 object being moved.
// Also the build of a new player's 116 obstacles and 6 island locks, and taking the first of 1 000
// obstacles out of its three lists (every later one renumbered) beside erasing from a plain list.
// The farm house's one-second harvest-all refresh over 200 farm objects, and the breeding lab's
// offspring rule over 20 and 200 unlocked dragons beside one SELECT of the same catalogue rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/event.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "island/GameNode.h"
#include "island/IsLandUnlock.h"
#include "island/Objects.h"
#include "island/OuterDecor.h"
#include "island/VELKTiledMap.h"
#include "testing/harness.h"
#include "ui/VELKMenu.h"

namespace {

// An object that answers no code: what is measured is the base's own work.
class BenchObject : public Objects {
  public:
    static BenchObject* make(engine::Vec2 tile, engine::Size size) {
        auto* object = new BenchObject();
        std::vector<Objects*>& list = GameApplication::sharedApplication()->otherObjects;
        object->init(static_cast<int>(list.size()));
        object->autorelease();
        object->objectType = 0;
        object->tileRect = engine::Rect(tile.x, tile.y, size.width, size.height);
        object->setContentSize(engine::Size(60, 64));
        GameApplication::sharedApplication()->currentGameNode->addChild(object);
        object->makeRed();
        object->setObjectPosition();
        object->setPreMoveComponent();
        object->setObjectZOrder();
        list.push_back(object);
        return object;
    }
};

class Island {
  public:
    Island() {
        run_ = std::make_unique<harness::Harness>(harness::Options{},
                                                  [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
    }
    ~Island() { run_->shutdown(true); }
    // n objects spread over the first island's rows, footprints 1 x 1 to 6 x 6.
    static std::vector<BenchObject*> place(int n) {
        std::vector<BenchObject*> objects;
        for (int i = 0; i < n; ++i) {
            const float side = static_cast<float>(1 + i % 6);
            objects.push_back(BenchObject::make(
                engine::Vec2(static_cast<float>(118 + (i * 7) % 36), static_cast<float>(118 + (i / 5) % 30)),
                engine::Size(side, side)));
        }
        return objects;
    }
    static void clear() {
        std::vector<Objects*>& list = GameApplication::sharedApplication()->otherObjects;
        for (Objects* o : list) {
            o->makeGreen();
            o->removeFromParentAndCleanup(true);
        }
        list.clear();
    }

  private:
    std::unique_ptr<harness::Harness> run_;
};

void BM_IslandTick(benchmark::State& state) {
    Island island;
    std::vector<BenchObject*> objects = Island::place(static_cast<int>(state.range(0)));
    const int now = static_cast<int>(GameApplication::getTime());
    const bool bars = state.range(1) != 0;
    for (BenchObject* o : objects)
        o->setProgressBar(now, 1000000, 0, bars);
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create("Images/Button/btn-collect-coin", "instant-level"));
    VELKMenu::create(items);
    objects.front()->setSelectedObjectSelf();
    objects.front()->loadProgressBarMenuItemInfo(0, 0, true);
    GameNode* layer = GameApplication::sharedApplication()->currentGameNode;
    for (auto _ : state)
        layer->updateProgressBar(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Second argument 1: every object also shows its bar over it (fill and time label each tick).
BENCHMARK(BM_IslandTick)->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1});

// Five countdowns per object, each taken down by one: the least a tick of five slots can do.
void BM_IslandTickFloor(benchmark::State& state) {
    std::vector<std::array<int, 5>> counters(static_cast<size_t>(state.range(0)), {1 << 30, 0, 0, 0, 0});
    for (auto _ : state) {
        for (auto& slots : counters)
            for (int& left : slots)
                --left;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IslandTickFloor)->Arg(100)->Arg(1000);

void BM_IslandBuild(benchmark::State& state) {
    Island island;
    for (auto _ : state) {
        Island::place(static_cast<int>(state.range(0)));
        state.PauseTiming();
        Island::clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IslandBuild)->Arg(100)->Arg(1000);

void BM_DragStep20x20(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    BenchObject* o = BenchObject::make(engine::Vec2(145, 145), engine::Size(20, 20));
    o->setMoveComponent();
    app->objectTouchTaken = true;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    auto pointOf = [map](float x, float y) {
        return map->getParent()->convertToWorldSpace(map->positionForTileLocation(engine::Vec2(x, y)) +
                                                     engine::Vec2(0, map->tileHeight / 2));
    };
    const engine::Vec2 a = pointOf(145, 145);
    const engine::Vec2 b = pointOf(146, 145);
    engine::Touch touch;
    touch.setTouchInfo(1, a);
    bool flip = false;
    for (auto _ : state) {
        touch.setTouchInfo(1, flip ? a : b);
        flip = !flip;
        o->onTouchMoved(&touch, nullptr);
    }
    app->objectTouchTaken = false;
}
BENCHMARK(BM_DragStep20x20);

// Clears the obstacles and the locks off the island, their tiles freed, as a new build finds it.
void clearObstaclesAndLocks() {
    GameApplication* app = GameApplication::sharedApplication();
    for (std::vector<Objects*>* list : {&app->obstacleObjects, &app->islandLockObjects}) {
        const std::vector<Objects*> objects = *list;
        list->clear();
        for (Objects* o : objects) {
            if (o->objectType == 9) o->makeGreen();
            o->removeFromParentAndCleanup(true);
        }
    }
}

// What the island build does for a new player's obstacles and locked islands.
void BM_IslandBuildObstaclesAndLocks(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    GameNode* layer = app->currentGameNode;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    for (auto _ : state) {
        state.PauseTiming();
        clearObstaclesAndLocks();
        state.ResumeTiming();
        map->setIsLandExpansion();
        for (size_t i = 0; i < app->obstacleProducts.size(); ++i)
            if (OuterDecor* obstacle = OuterDecor::create(static_cast<int>(i))) layer->addChild(obstacle);
    }
    state.counters["obstacles"] = static_cast<double>(app->obstacleObjects.size());
    state.counters["locks"] = static_cast<double>(app->islandLockObjects.size());
}
BENCHMARK(BM_IslandBuildObstaclesAndLocks);

// The list work of a removed obstacle: out of the live list with every later index renumbered,
// and out of the record and catalogue lists; put back between the steps, untimed.
void BM_RemoveFirstOf1000Obstacles(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    clearObstaclesAndLocks();
    std::vector<Objects*>& list = app->obstacleObjects;
    app->obstacleProducts.resize(1000);
    app->obstacleProductInfos.resize(1000);
    for (int i = 0; i < 1000; ++i) {
        auto* o = new BenchObject();
        o->init(i);
        o->autorelease();
        o->retain();
        o->objectType = 9;
        list.push_back(o);
        app->obstacleProducts[static_cast<size_t>(i)] = std::make_shared<DBMyProduct>();
        app->obstacleProductInfos[static_cast<size_t>(i)] = std::make_shared<DBProduct>();
    }
    for (auto _ : state) {
        Objects* first = list.front();
        std::shared_ptr<DBMyProduct> record = app->obstacleProducts.front();
        std::shared_ptr<DBProduct> product = app->obstacleProductInfos.front();
        first->removeFromObjectList();
        app->obstacleProducts.erase(app->obstacleProducts.begin());
        app->obstacleProductInfos.erase(app->obstacleProductInfos.begin());
        state.PauseTiming();
        list.insert(list.begin(), first);
        app->obstacleProducts.insert(app->obstacleProducts.begin(), record);
        app->obstacleProductInfos.insert(app->obstacleProductInfos.begin(), product);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->updateObjectAtIndex(static_cast<int>(i));
        state.ResumeTiming();
    }
    for (Objects* o : list)
        o->release();
    list.clear();
    app->obstacleProducts.clear();
    app->obstacleProductInfos.clear();
}
BENCHMARK(BM_RemoveFirstOf1000Obstacles);

// The floor: the first of 1 000 numbers erased from a plain list.
void BM_EraseFirstOf1000Plain(benchmark::State& state) {
    std::vector<int> plain(1000);
    for (auto _ : state) {
        plain.erase(plain.begin());
        benchmark::ClobberMemory();
        state.PauseTiming();
        plain.insert(plain.begin(), 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EraseFirstOf1000Plain);
// The farm house's refresh while 199 plots grow.
void BM_HarvestAllRefresh200(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    app->farmObjects.clear();
    app->farmProducts.clear();
    app->farmProductInfos.clear();
    const int64_t now = GameApplication::getTime();
    for (int i = 0; i < 200; ++i) {
        auto row = std::make_shared<DBMyProduct>();
        row->productid = i == 0 ? Farm::kFarmHouseId : Farm::kPlotId;
        row->my_level = 4;
        row->tileposx = 118 + (i * 3) % 36;
        row->tileposy = 118 + (i / 12) * 3 % 30;
        row->my_product_id = i == 0 ? "0" : "1102";
        row->time_stamp = i == 0 ? 0 : now - i;
        app->farmProducts.push_back(row);
        app->farmProductInfos.push_back(DBProduct::getProductInfo(row->productid));
        if (Farm* farm = Farm::create(i)) app->currentGameNode->addChild(farm);
    }
    auto* house = dynamic_cast<Farm*>(app->farmObjects.front());
    house->setObjectSelected();
    for (auto _ : state)
        house->updateHarvestAll(1.0f);
}
BENCHMARK(BM_HarvestAllRefresh200);

// A copy of the sample package whose catalogue holds `extra` more dragons unlocked at level 1.
std::string packageWithDragons(int extra) {
    namespace fs = std::filesystem;
    const fs::path source = harness::Harness::defaultAssets();
    const fs::path copy = fs::temp_directory_path() / ("velk-bench-dragons-" + std::to_string(extra));
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() == "database.sqlite")
            fs::copy_file(entry.path(), copy / "database.sqlite");
        else
            fs::create_directory_symlink(fs::absolute(entry.path()), copy / entry.path().filename());
    sqlite3* db = nullptr;
    sqlite3_open((copy / "database.sqlite").string().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < extra; ++i) {
        const std::string id = std::to_string(4000 + i);
        const std::string element = std::to_string(1 + i % 6);
        const std::string sql =
            "CREATE TEMP TABLE p AS SELECT * FROM products WHERE productid=3001;"
            "UPDATE p SET productid=" +
            id + ", elementid=" + element +
            ";"
            "INSERT INTO products SELECT * FROM p; DROP TABLE p;"
            "CREATE TEMP TABLE f AS SELECT * FROM fighter_attributes WHERE productid=3001;"
            "UPDATE f SET productid=" +
            id + "; INSERT INTO fighter_attributes SELECT * FROM f; DROP TABLE f;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return copy.string();
}

// The island of a new player on a package with the sample's two dragons of level 1 and `n` - 2
// more: n candidates for the offspring rule.
class DragonIsland {
  public:
    explicit DragonIsland(int n) : assets_(packageWithDragons(n - 2)) {
        harness::Options options;
        options.assets = assets_;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
    }
    ~DragonIsland() {
        run_->shutdown(true);
        std::filesystem::remove_all(assets_);
    }

  private:
    std::string assets_;
    std::unique_ptr<harness::Harness> run_;
};

void BM_PosibleBreedProducts(benchmark::State& state) {
    DragonIsland island(static_cast<int>(state.range(0)));
    auto earth = DBProduct::getProductInfo(3001);
    auto fire = DBProduct::getProductInfo(3002);
    state.counters["candidates"] = static_cast<double>(DBFighterAttributes::loadBreedProduct().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(BreedLab::posibleBreedProducts(earth.get(), fire.get()));
}
BENCHMARK(BM_PosibleBreedProducts)->Arg(20)->Arg(200);

// What the rule reads, in one statement.
void BM_BreedCandidatesSelect(benchmark::State& state) {
    DragonIsland island(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        db::Statement rows(
            db::referenceDatabase(),
            "SELECT p.* FROM products p JOIN fighter_attributes f ON f.productid = p.productid");
        int n = 0;
        while (rows.stepRow())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BreedCandidatesSelect)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
