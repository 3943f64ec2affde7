// The island's one-second tick over 100 and 1 000 placed objects with slot 0 running and the
// selected object's bar labels live (and again with every object's bar shown), beside a floor of five counter
// decrements per object (the goal: 1 000 objects in under 1 % of a 16.7 ms frame); the island build of 100
// and 1 000 objects with footprints up to 6 x 6; and one drag step of a 20 x 20 object being moved.
// Also the build of a new player's 116 obstacles and 6 island locks, and taking the first of 1 000
// obstacles out of its three lists (every later one renumbered) beside erasing from a plain list.
// The farm house's one-second harvest-all refresh over 200 farm objects, and the breeding lab's
// offspring rule over 20 and 200 unlocked dragons beside one SELECT of the same catalogue rows.
// Habitats: the tick and the build of 150 habitats with 450 dragons, the dragon lists rebuilt after
// a sale, and the first nursery with a free slot among 20 holding 100 eggs, each beside its floor:
// one pass over the same rows (the build's: each dragon's home looked up once, each footprint
// marked, and the same habitat and dragon nodes built again from their pictures and skeletons;
// the sale's: the dragons bucketed by home; the nursery's: each egg's link read once). The movie theatre's
// scan for the habitats and farms able to carry its offer over 150 habitats and 200 farms, beside a plain
// loop over the same flags.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPackage.h"
#include "CellFloor.h"
#include "battle/DBFighterAttributes.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/event.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/IsLandUnlock.h"
#include "island/Landmarks.h"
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
    return bench_package::copyWithDragons("velk-bench-dragons", extra);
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

// 150 habitats of the Earth kind, three dragons each, in the root's lists (no database rows).
void fillHabitatLists(GameApplication* app) {
    auto habitat = DBProduct::getProductInfo(5001);
    auto dragon = DBProduct::getProductInfo(3001);
    app->habitatProducts.clear();
    app->habitatProductInfos.clear();
    app->dragonProducts.clear();
    app->dragonProductInfos.clear();
    app->dragonFighters.clear();
    app->dragonFighterAttributes.clear();
    for (int h = 0; h < 150; ++h) {
        auto row = std::make_shared<DBMyProduct>();
        row->my_productid = 100000 + h;
        row->productid = 5001;
        row->my_level = 20;
        row->tileposx = 120 + h % 30;
        row->tileposy = 120 + h / 30;
        row->collect_time_stamp = GameApplication::getTime() - 600;
        app->habitatProducts.push_back(row);
        app->habitatProductInfos.push_back(std::make_shared<DBProduct>(*habitat));
        for (int d = 0; d < 3; ++d) {
            auto owned = std::make_shared<DBMyProduct>();
            owned->my_productid = 200000 + 3 * h + d;
            owned->productid = 3001;
            owned->my_level = 4 * (1 + d);
            owned->my_product_id = std::to_string(row->my_productid);
            app->dragonProducts.push_back(owned);
            app->dragonProductInfos.push_back(std::make_shared<DBProduct>(*dragon));
            app->dragonFighters.push_back(nullptr);
            app->dragonFighterAttributes.push_back(nullptr);
        }
    }
}

void clearHabitats(GameApplication* app) {
    for (std::vector<Objects*>* list : {&app->dragonObjects, &app->habitatObjects}) {
        const std::vector<Objects*> objects = *list;
        list->clear();
        for (Objects* o : objects)
            if (o->getParent()) o->removeFromParentAndCleanup(true);
    }
}

// The running game with no habitat or dragon on the island and the 150 habitats of
// fillHabitatLists in its lists: where each habitat benchmark below starts.
GameApplication* withFreshHabitatLists() {
    GameApplication* app = GameApplication::sharedApplication();
    clearHabitats(app);
    fillHabitatLists(app);
    return app;
}

void BM_HabitatTick(benchmark::State& state) {
    Island island;
    GameApplication* app = withFreshHabitatLists();
    Habitat::createAll(app->currentGameNode);
    GameNode* layer = app->currentGameNode;
    for (auto _ : state)
        layer->updateProgressBar(1);
    state.SetItemsProcessed(state.iterations() * 150);
    clearHabitats(app);
}
BENCHMARK(BM_HabitatTick);

// The coins of 150 habitats of three dragons from the rows alone.
void BM_HabitatTickFloor(benchmark::State& state) {
    std::vector<std::array<int, 3>> levels(150, {1, 2, 3});
    for (auto _ : state) {
        int total = 0;
        for (const auto& dragons : levels) {
            int rate = 0;
            for (int level : dragons)
                rate += level * 2;
            total += std::min(static_cast<int>(static_cast<float>(rate) / 60.0f * 600.0), 300);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 150);
}
BENCHMARK(BM_HabitatTickFloor);

void BM_RestoreHabitatsAndDragons(benchmark::State& state) {
    Island island;
    GameApplication* app = withFreshHabitatLists();
    for (auto _ : state) {
        Habitat::createAll(app->currentGameNode);
        state.PauseTiming();
        for (Objects* o : app->habitatObjects)
            o->makeGreen();
        clearHabitats(app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreHabitatsAndDragons)->Unit(benchmark::kMillisecond);

// Its floor, one pass: each dragon's home found among the habitats' keys once, each habitat's
// footprint marked in a plain grid, and the habitats' and dragons' nodes (as the restore leaves
// them, taken from one untimed restore) built again from their pictures, texts and skeletons.
void BM_RestoreHabitatsAndDragonsFloor(benchmark::State& state) {
    Island island;
    GameApplication* app = withFreshHabitatLists();
    Habitat::createAll(app->currentGameNode);
    std::vector<cell_floor::Shape> nodes;
    std::vector<engine::Rect> footprints;
    for (Objects* o : app->habitatObjects) {
        nodes.push_back(cell_floor::shapeOf(o));
        footprints.push_back(o->tileRect);
        o->makeGreen();
    }
    clearHabitats(app);
    std::vector<int> keys;
    for (const auto& row : app->habitatProducts)
        keys.push_back(row->my_productid);
    std::vector<std::string> links;
    for (const auto& row : app->dragonProducts)
        links.push_back(row->my_product_id);
    std::vector<char> grid(400 * 400, 0);
    for (auto _ : state) {
        for (const engine::Rect& r : footprints)
            for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x + r.size.width); ++x)
                for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y + r.size.height);
                     ++y)
                    grid[static_cast<size_t>(x % 400) * 400 + static_cast<size_t>(y % 400)] = 1;
        std::map<int, int> byKey;
        for (size_t h = 0; h < keys.size(); ++h)
            byKey.emplace(keys[h], static_cast<int>(h));
        std::vector<int> homes;
        homes.reserve(links.size());
        for (const std::string& link : links) {
            const auto found = byKey.find(std::atoi(link.c_str()));
            homes.push_back(found == byKey.end() ? -1 : found->second);
        }
        benchmark::DoNotOptimize(homes.data());
        engine::Node* built = cell_floor::buildCells(nodes);
        app->currentGameNode->addChild(built);
        state.PauseTiming();
        built->removeFromParentAndCleanup(true);
        std::fill(grid.begin(), grid.end(), 0);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(cell_floor::countNodes(nodes));
}
BENCHMARK(BM_RestoreHabitatsAndDragonsFloor)->Unit(benchmark::kMillisecond);

// After a sale every habitat rebuilds its dragon list from the dragons' rows, as a sale does it.
void BM_UpdateSellProHabitat(benchmark::State& state) {
    Island island;
    GameApplication* app = withFreshHabitatLists();
    Habitat::createAll(app->currentGameNode);
    for (auto _ : state)
        Habitat::updateAllSellProHabitat();
    clearHabitats(app);
}
BENCHMARK(BM_UpdateSellProHabitat)->Unit(benchmark::kMicrosecond);

// Its floor, one pass: each dragon's home read from its link text once and the dragons bucketed
// by home, then each habitat's list taken from its bucket.
void BM_UpdateSellProHabitatFloor(benchmark::State& state) {
    std::vector<std::string> links(450);
    for (int d = 0; d < 450; ++d)
        links[static_cast<size_t>(d)] = std::to_string(100000 + d / 3);
    std::vector<std::vector<int>> lists(150);
    for (auto _ : state) {
        std::map<int, std::vector<int>> byHome;
        for (size_t d = 0; d < links.size(); ++d)
            byHome[std::atoi(links[d].c_str())].push_back(static_cast<int>(d));
        for (int h = 0; h < 150; ++h) {
            const auto home = byHome.find(100000 + h);
            lists[static_cast<size_t>(h)] = home == byHome.end() ? std::vector<int>() : home->second;
        }
        benchmark::DoNotOptimize(lists.data());
    }
}
BENCHMARK(BM_UpdateSellProHabitatFloor)->Unit(benchmark::kMicrosecond);

// 20 nurseries of five slots, the first 19 full and the last holding no egg.
void BM_GetNurseryIndex(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    auto kind = DBProduct::getProductInfo(111);
    auto egg = DBProduct::getProductInfo(3001);
    app->nurseryProducts.clear();
    app->nurseryProductInfos.clear();
    app->eggProducts.clear();
    app->eggProductInfos.clear();
    for (int n = 0; n < 20; ++n) {
        auto row = std::make_shared<DBMyProduct>();
        row->my_productid = 300000 + n;
        row->my_level = 20;
        app->nurseryProducts.push_back(row);
        app->nurseryProductInfos.push_back(std::make_shared<DBProduct>(*kind));
        for (int slot = 0; slot < 5 && n < 19; ++slot) {
            auto e = std::make_shared<DBMyProduct>();
            e->my_product_id = std::to_string(row->my_productid) + "," + std::to_string(slot);
            app->eggProducts.push_back(e);
            app->eggProductInfos.push_back(std::make_shared<DBProduct>(*egg));
        }
    }
    for (int extra = 0; extra < 5; ++extra) {
        auto e = std::make_shared<DBMyProduct>();
        e->my_product_id = "300000," + std::to_string(extra);
        app->eggProducts.push_back(e);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Nursery::getNurseryIndex());
}
BENCHMARK(BM_GetNurseryIndex)->Unit(benchmark::kMicrosecond);

// Its floor, one pass: each egg's link text "nursery,slot" read once into the slots taken by
// nursery, then the first of the 20 nurseries with a free slot.
void BM_GetNurseryIndexFloor(benchmark::State& state) {
    std::vector<std::string> links;
    for (int n = 0; n < 20; ++n)
        for (int slot = 0; slot < 5 && n < 19; ++slot)
            links.push_back(std::to_string(300000 + n) + "," + std::to_string(slot));
    for (int extra = 0; extra < 5; ++extra)
        links.push_back("300000," + std::to_string(extra));
    for (auto _ : state) {
        std::map<int, std::array<bool, 5>> taken;
        for (int n = 0; n < 20; ++n)
            taken.emplace(300000 + n, std::array<bool, 5>{});
        for (const std::string& link : links) {
            int id = 0;
            size_t i = 0;
            for (; i < link.size() && link[i] != ','; ++i)
                id = id * 10 + (link[i] - '0');
            int slot = 0;
            for (++i; i < link.size(); ++i)
                slot = slot * 10 + (link[i] - '0');
            const auto held = taken.find(id);
            if (held != taken.end() && slot < 5) held->second[static_cast<size_t>(slot)] = true;
        }
        int found = -1;
        for (int n = 0; n < 20 && found < 0; ++n) {
            const auto held = taken.find(300000 + n);
            for (int slot = 0; slot < 5 && found < 0; ++slot)
                if (held == taken.end() || !held->second[static_cast<size_t>(slot)]) found = n;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetNurseryIndexFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

// The theatre's draw among 150 habitats and 200 empty plots, every one able to carry the offer;
// the chosen one gives the offer up again so that every draw scans the same lists.
void BM_MovieTheaterCandidates(benchmark::State& state) {
    Island island;
    GameApplication* app = withFreshHabitatLists();
    Habitat::createAll(app->currentGameNode);
    app->farmObjects.clear();
    app->farmProducts.clear();
    app->farmProductInfos.clear();
    for (int i = 0; i < 200; ++i) {
        auto row = std::make_shared<DBMyProduct>();
        row->productid = Farm::kPlotId;
        row->my_level = 4;
        row->tileposx = 118 + (i * 3) % 36;
        row->tileposy = 150 + (i / 12) * 3 % 30;
        row->my_product_id = "0";
        app->farmProducts.push_back(row);
        app->farmProductInfos.push_back(DBProduct::getProductInfo(row->productid));
        if (Farm* farm = Farm::create(i)) app->currentGameNode->addChild(farm);
    }
    for (Objects* o : app->habitatObjects)
        o->removeAction();
    SpecialObjects* theater = nullptr;
    for (Objects* o : app->specialObjects)
        if (o->productId == SpecialObjects::kMovieTheater) theater = dynamic_cast<SpecialObjects*>(o);
    if (!theater) {
        state.SkipWithError("no movie theatre on the island");
        return;
    }
    theater->unschedule("loadMovieTheaterIcon");
    for (auto _ : state) {
        theater->loadMovieTheaterIcon(0);
        state.PauseTiming();
        for (std::vector<Objects*>* list : {&app->habitatObjects, &app->farmObjects})
            for (Objects* o : *list)
                if (o->actionKind == 11) o->removeAction();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 350);
    clearHabitats(app);
}
BENCHMARK(BM_MovieTheaterCandidates)->Unit(benchmark::kMicrosecond);

// The same scan over plain flags: collect the able ones of two lists and draw one.
void BM_MovieTheaterCandidatesFloor(benchmark::State& state) {
    std::vector<int> habitats(150, 0);
    std::vector<int> farms(200, 0);
    uint32_t draw = 12345;
    for (auto _ : state) {
        std::vector<const int*> able;
        for (const int& kind : habitats)
            if (kind == 0) able.push_back(&kind);
        for (const int& kind : farms)
            if (kind == 0) able.push_back(&kind);
        draw = draw * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(able[draw % able.size()]);
    }
    state.SetItemsProcessed(state.iterations() * 350);
}
BENCHMARK(BM_MovieTheaterCandidatesFloor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
