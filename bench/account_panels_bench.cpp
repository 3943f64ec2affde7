// Every panel the HUD's router opens, the turn-based battle start, the dragon book's first opening,
// the merge game's loaders and a tap on the island, on a generated account and on one half its
// size (the catalogue too): CPU time of the opening and the statements it ran (counter
// "statements"). Beside the goal list, the cross-breed panel, the store's dragon page and the dragon
// book their floors: the rows each shows read with one SELECT per table and the cells it shows
// built again from their pictures and texts (counters "cells", "nodes"); beside the battle start
// its rows alone.
//
// The whole account: a level-6 player past the tutorial who owns 1 000 objects (100 habitats,
// 300 dragons of level 4 with their fighter rows, three to a habitat, the rest decorations), on a
// catalogue of 300 dragons and 1 000 goals. The half: 50 habitats, 150 dragons, 500 objects, 150
// catalogue dragons and 500 goals. In each name the size is 1 for the whole account, 0 for the
// half, and the last number the round; the growth from the half to the whole is printed at the
// end, from the CPU time of the opening thread: of each opening the fastest stretch of a tenth of
// its run, in its fastest round (or repetition).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchAccount.h"
#include "BenchPackage.h"
#include "BenchTimes.h"
#include "CellFloor.h"
#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/settings.h"
#include "goals/Goal.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/StartUpPanel.h"
#include "minigames/MargeManager.h"
#include "minigames/MargeProductData.h"
#include "store/TodaysOffer.h"
#include "testing/harness.h"
#include "ui/SpeakerPanel.h"
#include "ui/StorePanel.h"

namespace {

using bench_account::kHalf;
using bench_account::kWhole;
using bench_account::Size;

void quiet() {
    engine::Log::setSink([](const std::string&) {});
}

// The account's game, started on its folder and shown on the island.
class Account {
  public:
    explicit Account(const Size& size) : folders_(size) {
        run_ = folders_.launch();
        GameApplication* app = GameApplication::sharedApplication();
        // The new player's own dragon comes on top of the account's.
        if (static_cast<int>(app->dragonProducts.size()) != size.dragons + 1 ||
            app->dragonFighters.size() != app->dragonProducts.size()) {
            std::fprintf(stderr, "account: %zu dragons, %zu fighters loaded\n", app->dragonProducts.size(),
                         app->dragonFighters.size());
            std::abort();
        }
        run_->advance(3);
        quiet();
    }
    ~Account() {
        engine::Log::setSink(nullptr);
        run_->shutdown(true);
    }
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    harness::Harness& run() { return *run_; }
    GameHud* hud() const { return GameApplication::sharedApplication()->currentHud; }

  private:
    bench_account::AccountFolders folders_;
    std::unique_ptr<harness::Harness> run_;
};

// One account of each size at a time: building one takes seconds.
std::unique_ptr<Account>& madeAccount() {
    static std::unique_ptr<Account> made;
    return made;
}

Account& account(bool whole) {
    static int madeWhole = -1;
    if (madeWhole != static_cast<int>(whole)) {
        madeAccount().reset();
        madeAccount() = std::make_unique<Account>(whole ? kWhole : kHalf);
        madeWhole = whole;
    }
    return *madeAccount();
}

// Ends the game before the process's own statics go.
void dropAccount() {
    madeAccount().reset();
}

// One timed call on the thread's CPU clock. Apart, so that a call profiler can collect the openings
// alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedCall*'.
template <class Open>
[[gnu::noinline]] double timedCall(Open& open) {
    const double start = threadSeconds();
    open();
    return threadSeconds() - start;
}

// With VELK_BENCH_TRACE set, each statement's text goes to stderr, to see what an opening runs.
int countStatement(unsigned, void* counter, void* statement, void*) {
    ++*static_cast<long*>(counter);
    static const bool trace = std::getenv("VELK_BENCH_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "sql: %s\n", sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
}

// Counts the statements both databases run while it lives, per iteration of the state.
class StatementCounter {
  public:
    explicit StatementCounter(benchmark::State& state) : state_(state) {
        sqlite3_trace_v2(db::userDatabase(), SQLITE_TRACE_STMT, countStatement, &statements_);
        sqlite3_trace_v2(db::referenceDatabase(), SQLITE_TRACE_STMT, countStatement, &statements_);
    }
    ~StatementCounter() {
        sqlite3_trace_v2(db::userDatabase(), 0, nullptr, nullptr);
        sqlite3_trace_v2(db::referenceDatabase(), 0, nullptr, nullptr);
        state_.counters["statements"] =
            benchmark::Counter(static_cast<double>(statements_), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state_;
    long statements_ = 0;
};

// The CPU times of the openings, by name and size, for the growth printed at the end.
std::map<std::string, double>& timesOf(bool whole) {
    static std::map<std::string, double> times[2];
    return times[whole];
}

// The time of one opening in a run: the mean of its fastest stretch of consecutive openings, a
// tenth of the run long (at least one). On a shared machine the other stretches only add what
// other work took from the core; each opening does the same work, so the stretch is what an
// opening costs.
double fastestStretch(const std::vector<double>& times) {
    const size_t n = times.size();
    const size_t k = std::max<size_t>(1, n / 10);
    std::vector<double> sums(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        sums[i + 1] = sums[i] + times[i];
    double best = sums[k];
    for (size_t end = k; end <= n; ++end)
        best = std::min(best, sums[end] - sums[end - k]);
    return best / static_cast<double>(k);
}

// Over rounds and repetitions, the fastest: the others only add the load of their moment.
void record(const std::string& name, bool whole, const std::vector<double>& times) {
    if (times.empty()) return;
    const double each = fastestStretch(times);
    auto [it, added] = timesOf(whole).try_emplace(name, each);
    if (!added) it->second = std::min(it->second, each);
}

// What a panel needs before it opens: the selection a player's tap would leave.
void prepareFor(Account& a, int id) {
    GameApplication* app = GameApplication::sharedApplication();
    app->battleKey = "1,11";
    if (id == 108) app->selectedObjectIds = {12, 0};
    if (id == 105 || id == 106) app->selectedObjectIds = {5, 0, 0};
    if (id == 115) {
        auto* nursery = dynamic_cast<Nursery*>(app->nurseryObjects.at(0));
        app->eggProductInfos.push_back(DBProduct::getProductInfo(3002));
        app->eggProducts.push_back(std::make_shared<DBMyProduct>());
        nursery->eggList.push_back(static_cast<int>(app->eggProductInfos.size()) - 1);
        app->selectedObjectIds = {11, 0, static_cast<int>(nursery->eggList.size()) - 1};
    }
    (void)a;
}

void undoFor(int id) {
    GameApplication* app = GameApplication::sharedApplication();
    if (id == 115) {
        auto* nursery = dynamic_cast<Nursery*>(app->nurseryObjects.at(0));
        nursery->eggList.pop_back();
        app->eggProductInfos.pop_back();
        app->eggProducts.pop_back();
    }
}

// Closes whatever the opening added to the HUD.
void closeAdded(Account& a, const std::vector<engine::Node*>& before) {
    std::vector<engine::Node*> added;
    for (engine::Node* child : a.hud()->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
    for (engine::Node* child : added)
        child->removeFromParentAndCleanup(true);
}

const char* panelLabel(int id) {
    switch (id) {
        case 8:
            return "store dragon page";
        case 104:
            return "fight scene";
        case 108:
            return "cross-breed panel";
        case 109:
            return "goal list";
        case 701:
            return "dragon book";
        default:
            return nullptr;
    }
}

void BM_OpenPanel(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    Account& a = account(whole);
    std::vector<double> times;
    {
        StatementCounter statements(state);
        for (auto _ : state) {
            state.PauseTiming();
            prepareFor(a, id);
            std::vector<engine::Node*> before = a.hud()->getChildren();
            state.ResumeTiming();
            // The tap's call and the frame that shows the panel.
            auto open = [&] {
                a.hud()->loadStorePanel(id);
                a.run().frame();
            };
            times.push_back(timedCall(open));
            state.PauseTiming();
            closeAdded(a, before);
            undoFor(id);
            a.run().frame();
            state.ResumeTiming();
        }
    }
    const char* label = panelLabel(id);
    record(label ? label : "panel " + std::to_string(id), whole, times);
}

constexpr int kPanels[] = {1,   2,   8,   9,   103, 104, 105, 106, 107, 108, 109,
                           110, 111, 112, 113, 114, 115, 116, 301, 302, 303, 304,
                           401, 402, 501, 601, 602, 603, 604, 701, 901, 902, 903};

// Times one call of `open` per iteration on the thread's CPU clock, with `undo` run outside the
// timing after each call; records the time under `name`.
template <class Open, class Undo>
void timeOpening(benchmark::State& state, const std::string& name, Open&& open, Undo&& undo) {
    const bool whole = state.range(0) != 0;
    account(whole);
    std::vector<double> times;
    {
        StatementCounter statements(state);
        for (auto _ : state) {
            times.push_back(timedCall(open));
            state.PauseTiming();
            undo();
            state.ResumeTiming();
        }
    }
    record(name, whole, times);
}

// The turn-based fight of battle 11 started from the HUD, as the battle list's fight button does,
// and its first frame.
void BM_BattleStart(benchmark::State& state) {
    Account& a = account(state.range(0) != 0);
    GameApplication* app = GameApplication::sharedApplication();
    auto map = DBMapInfo::create(1);
    auto battles = DBBattleInfo::loadAllBattleForMapId(1);
    const auto maps = DBMapInfo::loadAllMap(1);
    if (DBMyMap::createWithMapId(1)->my_mapid == 0)
        for (size_t i = 0; i < maps.size(); ++i)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
    std::vector<engine::Node*> before = a.hud()->getChildren();
    // Each start is the battle's first: its opponents are drawn and stored again.
    db::Statement forget(db::userDatabase(), "DELETE FROM my_fighter WHERE ownership=2 AND battleid=?");
    timeOpening(
        state, "battle start",
        [&] {
            app->currentHud->startBattle(1, map.get(), battles[0].get(), 0);
            a.run().frame();
        },
        [&] {
            closeAdded(a, before);
            forget.bind(1, battles[0]->battleid);
            forget.stepDone();
            forget.reset();
            a.run().frame();
        });
}

// The dragon book opened for the first time: every set's row stored, the goal of opening it
// counted. CPU on the thread's clock; "Time" is the wall time with the commits' syncs.
void BM_DragonBookFirstOpening(benchmark::State& state) {
    Account& a = account(state.range(0) != 0);
    std::vector<engine::Node*> before = a.hud()->getChildren();
    db::Statement forget(db::userDatabase(), "DELETE FROM my_collection");
    timeOpening(
        state, "dragon book first opening",
        [&] {
            a.hud()->loadStorePanel(701);
            a.run().frame();
        },
        [&] {
            closeAdded(a, before);
            forget.stepDone();
            forget.reset();
            a.run().frame();
        });
}

// What the merge game loads in the frames after the island shows: its dragon chain, the board
// and the shop list.
void BM_MergeLoaders(benchmark::State& state) {
    timeOpening(
        state, "merge loaders",
        [] {
            MargeManager* merge = MargeManager::sharedManager();
            merge->dragonChain =
                MargeManager::sharedChain(DBProduct::loadProductsFromDbWithCatId(3, 1, 200, true));
            MargeProductData::reloadeMargeProductData();
            MargeProductListData::reloadeMargeProductListData();
        },
        [] {});
}

// The owned lists rebuilt, as after every purchase: each dragon with its fighter row.
void BM_ReloadObjects(benchmark::State& state) {
    timeOpening(
        state, "reloadObjects", [] { GameApplication::sharedApplication()->reloadObjects(); }, [] {});
}

// Today's offer's pick among the unowned dragons of the player's levels.
void BM_TodaysOfferPick(benchmark::State& state) {
    timeOpening(
        state, "today's offer pick",
        [] { benchmark::DoNotOptimize(TodaysOffer::sharedManager()->getProductId()); }, [] {});
}

// Set when a tap meant for the island was taken by something else: the program then fails.
bool islandTapMissed = false;

// The names of the nodes that took a touch pressed at `at`, and whether each is the island (its
// layer, an object on it or the scroll view that pans it); lifted again, with the frames a finger
// leaves.
bool islandTakesTap(Account& a, engine::Vec2 at, std::string& names) {
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    GameNode* island = GameApplication::sharedApplication()->currentGameNode;
    input->touchBegan(0, at);
    const std::vector<engine::Node*> holding = input->nodesHoldingTouch(0);
    bool onIsland = island != nullptr && !holding.empty();
    for (engine::Node* node : holding) {
        names += " " + (node->getName().empty() ? harness::Harness::className(node) : node->getName());
        engine::Node* up = node;
        while (up && up != island)
            up = up->getParent();
        onIsland = onIsland && (up == island || node == island->scrollView);
    }
    a.run().frame();
    input->touchEnded(0, at);
    a.run().advance(1);
    return onIsland;
}

// A tap on the island away from the HUD, the start-up queue closed: pressed, a frame with the
// finger down, lifted, and the two frames after it, as a finger taps. Every touch listener of the
// island is asked in turn, so this is what a big island adds to each tap. It fails when anything
// but the island takes the tap; "numberings" counts the walks of the tree in draw order per tap
// (none while it stays as it is).
void BM_IslandTap(benchmark::State& state) {
    Account& a = account(state.range(0) != 0);
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(700, 420);
    bench_account::closeStartUpQueue(a.run());
    std::string names;
    const bool onIsland = islandTakesTap(a, at, names);
    static bool told[2] = {false, false};
    if (!onIsland || !told[state.range(0)]) {
        told[state.range(0)] = true;
        std::fprintf(stderr, "island tap at (700, 420) taken by:%s\n",
                     names.empty() ? " nothing" : names.c_str());
    }
    if (!onIsland) {
        islandTapMissed = true;
        state.SkipWithError(("the island tap was taken by:" + (names.empty() ? " nothing" : names)).c_str());
        return;
    }
    const uint64_t numberedBefore = input->treeNumberings();
    timeOpening(
        state, "island tap",
        [&] {
            input->touchBegan(0, at);
            a.run().frame();
            input->touchEnded(0, at);
            a.run().frame();
            a.run().frame();
        },
        [] {});
    state.counters["listeners"] = static_cast<double>(input->listenerCount());
    state.counters["numberings"] = benchmark::Counter(
        static_cast<double>(input->treeNumberings() - numberedBefore), benchmark::Counter::kAvgIterations);
}

// The cells panel `id` shows when it opens on this account, taken from one untimed opening.
std::vector<cell_floor::Shape> cellsOfOpening(Account& a, int id) {
    prepareFor(a, id);
    const std::vector<engine::Node*> before = a.hud()->getChildren();
    a.hud()->loadStorePanel(id);
    a.run().frame();
    std::vector<cell_floor::Shape> cells;
    for (engine::Node* child : a.hud()->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end())
            cell_floor::collectCells(child, cells);
    closeAdded(a, before);
    undoFor(id);
    a.run().frame();
    return cells;
}

// The floors of the panels: the rows an opening shows, read with one SELECT per table, and the
// cells it shows built again from their pictures and texts (cell_floor), with no rule behind them.
// The battle start's floor reads its rows only: the fight builds fighters, not cells.
void floorOf(benchmark::State& state, const std::string& name, int panel,
             const std::vector<std::pair<bool, const char*>>& selects) {
    std::vector<cell_floor::Shape> cells;
    if (panel != 0) cells = cellsOfOpening(account(state.range(0) != 0), panel);
    const int nodes = cell_floor::countNodes(cells);
    engine::Node* built = nullptr;
    timeOpening(
        state, name + (panel != 0 ? " floor" : " floor (selects only)"),
        [&] {
            int rows = 0;
            for (const auto& [reference, sql] : selects)
                rows +=
                    bench_package::countRows(reference ? db::referenceDatabase() : db::userDatabase(), sql);
            benchmark::DoNotOptimize(rows);
            if (!cells.empty()) {
                built = cell_floor::buildCells(cells);
                built->retain();
            }
        },
        [&] {
            if (built) built->release();
            built = nullptr;
            engine::AutoreleasePool::instance().drain();
        });
    if (panel == 0) return;
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_GoalListFloor(benchmark::State& state) {
    floorOf(state, "goal list", 109,
            {{true,
              "SELECT * FROM goals WHERE goal_level >= 1 AND goal_level <= 6 "
              "ORDER BY goal_level DESC, goal_order ASC"},
             {false, "SELECT * FROM my_goals"}});
}

void BM_CrossBreedFloor(benchmark::State& state) {
    floorOf(state, "cross-breed panel", 108,
            {{false, "SELECT * FROM my_product"},
             {false, "SELECT * FROM my_fighter"},
             {true, "SELECT * FROM products"},
             {true, "SELECT * FROM categories"}});
}

void BM_StoreDragonPageFloor(benchmark::State& state) {
    floorOf(state, "store dragon page", 8,
            {{true, "SELECT * FROM products WHERE categoryid IN (3, 301)"},
             {true, "SELECT * FROM products_level"},
             {false, "SELECT productid, count(*) FROM my_product GROUP BY productid"}});
}

void BM_BattleStartFloorSelectsOnly(benchmark::State& state) {
    floorOf(state, "battle start", 0,
            {{true, "SELECT * FROM products WHERE categoryid=3"},
             {true, "SELECT * FROM fighter_attributes"},
             {false, "SELECT * FROM my_fighter"},
             {true, "SELECT * FROM battle_info WHERE mapid=1"}});
}

void BM_DragonBookFloor(benchmark::State& state) {
    floorOf(state, "dragon book", 701,
            {{true, "SELECT * FROM products WHERE categoryid IN (3, 301)"},
             {true, "SELECT * FROM collection_info"},
             {false, "SELECT * FROM my_collection"},
             {false, "SELECT productid, count(*) FROM my_product GROUP BY productid"}});
}

// Every opening of one size in one round, in the order they run. An account is built once for
// all the openings of its size in a round.
void registerRound(bool whole, int round) {
    auto add = [&](const char* name, void (*fn)(benchmark::State&), std::vector<int64_t> args) {
        args.push_back(round);
        return benchmark::RegisterBenchmark(name, fn)->Args(args)->Unit(benchmark::kMillisecond);
    };
    const int64_t size = whole ? 1 : 0;
    for (int id : kPanels)
        add("BM_OpenPanel", BM_OpenPanel, {id, size});
    add("BM_BattleStart", BM_BattleStart, {size});
    add("BM_DragonBookFirstOpening", BM_DragonBookFirstOpening, {size})->UseRealTime();
    add("BM_MergeLoaders", BM_MergeLoaders, {size});
    add("BM_ReloadObjects", BM_ReloadObjects, {size});
    add("BM_TodaysOfferPick", BM_TodaysOfferPick, {size});
    add("BM_IslandTap", BM_IslandTap, {size})->Unit(benchmark::kMicrosecond);
    add("BM_GoalListFloor", BM_GoalListFloor, {size});
    add("BM_CrossBreedFloor", BM_CrossBreedFloor, {size});
    add("BM_StoreDragonPageFloor", BM_StoreDragonPageFloor, {size});
    add("BM_BattleStartFloorSelectsOnly", BM_BattleStartFloorSelectsOnly, {size});
    add("BM_DragonBookFloor", BM_DragonBookFloor, {size});
}

}  // namespace

int main(int argc, char** argv) {
    // The half and the whole account take turns, round after round (the last argument of each
    // name), and the growth is taken from the fastest round of each: on a shared machine the load
    // of the moment would otherwise fall on one size and not the other. VELK_BENCH_ROUNDS sets
    // how many; each round runs 0.05 s of each opening unless --benchmark_min_time says otherwise.
    const char* roundsText = std::getenv("VELK_BENCH_ROUNDS");
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 8;
    std::vector<char*> args(argv, argv + argc);
    std::string minTime = "--benchmark_min_time=0.05";
    args.insert(args.begin() + 1, minTime.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    for (int round = 0; round < rounds; ++round)
        for (bool whole : {false, true})
            registerRound(whole, round);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    dropAccount();
    std::printf("\n%-28s %10s %10s %7s\n", "opening", "half ms", "whole ms", "growth");
    for (const auto& [name, whole] : timesOf(true)) {
        auto half = timesOf(false).find(name);
        if (half == timesOf(false).end()) continue;
        std::printf("%-28s %10.3f %10.3f %6.2fx\n", name.c_str(), half->second * 1e3, whole * 1e3,
                    half->second > 0 ? whole / half->second : 0);
    }
    benchmark::Shutdown();
    if (islandTapMissed) {
        std::fprintf(stderr, "BM_IslandTap: the tap on the island was taken by something else (above)\n");
        return 1;
    }
    return 0;
}
