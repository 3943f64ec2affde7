// The campaign's database paths that grow with the catalogue and the player's dragons:
// - the map list's opening over 50 valleys of 10 battles, the first one (it creates every
//   progress row) and a later one (it only reads them), beside one SELECT per table;
// - team selection's OK with 200 dragons (one row written per dragon), beside one transaction of
//   the same UPDATEs.
// Each reports the statements it ran as a counter.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <string>

#include "battle/DBMyFighter.h"
#include "campaign/ChooseTeamMember_2.h"
#include "campaign/MapList_2.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "engine/ref.h"
#include "testing/harness.h"

namespace {

int statements = 0;

int countStatement(unsigned, void*, void*, void*) {
    ++statements;
    return 0;
}

void exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

class Campaign {
  public:
    Campaign() {
        run_ = std::make_unique<harness::Harness>(harness::Options{},
                                                  [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
        GameApplication* app = GameApplication::sharedApplication();
        // A writable copy of the shipped tables, grown to 50 valleys of 10 battles.
        shipped_ = app->ReferenceDatabase;
        sqlite3_open(":memory:", &reference_);
        sqlite3_backup* copy = sqlite3_backup_init(reference_, "main", shipped_, "main");
        sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
        exec(reference_, "DELETE FROM map_info WHERE map_group=1");
        exec(reference_, "DELETE FROM battle_info WHERE mapid<100");
        exec(reference_, "BEGIN");
        for (int m = 1; m <= 50; ++m) {
            exec(reference_, "INSERT INTO map_info VALUES (" + std::to_string(m) + ", 'Valley', 'map', 1, " +
                                 std::to_string(m) +
                                 ", 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0')");
            for (int b = 1; b <= 10; ++b)
                exec(reference_, "INSERT INTO battle_info VALUES (" + std::to_string(m * 100 + b + 10000) +
                                     ", 'Battle', 'b', " + std::to_string(m) + ", 1, " + std::to_string(b) +
                                     ", 1, '1,100', '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        }
        exec(reference_, "COMMIT");
        app->ReferenceDatabase = reference_;
        sqlite3_trace_v2(reference_, SQLITE_TRACE_STMT, countStatement, nullptr);
        sqlite3_trace_v2(app->UserDatabase, SQLITE_TRACE_STMT, countStatement, nullptr);
    }
    ~Campaign() {
        GameApplication* app = GameApplication::sharedApplication();
        sqlite3_trace_v2(app->UserDatabase, 0, nullptr, nullptr);
        app->ReferenceDatabase = shipped_;
        sqlite3_close(reference_);
        run_->shutdown(true);
    }
    static GameApplication* app() { return GameApplication::sharedApplication(); }
    static sqlite3* user() { return app()->UserDatabase; }
    void frame() { run_->frame(); }

  private:
    std::unique_ptr<harness::Harness> run_;
    sqlite3* shipped_ = nullptr;
    sqlite3* reference_ = nullptr;
};

// One timed opening of the list, which is then let go untimed; the statements it compiled.
int64_t openMapList(benchmark::State& state) {
    statements = 0;
    MapList_2* list = MapList_2::create();
    list->retain();
    state.PauseTiming();
    const int64_t ran = statements;
    list->release();
    engine::AutoreleasePool::instance().drain();
    state.ResumeTiming();
    return ran;
}

void statementCounter(benchmark::State& state, int64_t ran) {
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(ran), benchmark::Counter::kAvgIterations);
}

void BM_MapListFirstOpening(benchmark::State& state) {
    Campaign campaign;
    int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        exec(Campaign::user(), "DELETE FROM my_map WHERE mapid<100");
        exec(Campaign::user(), "DELETE FROM my_battle WHERE battleid>10000");
        state.ResumeTiming();
        ran += openMapList(state);
    }
    statementCounter(state, ran);
}
BENCHMARK(BM_MapListFirstOpening)->Unit(benchmark::kMillisecond);

void BM_MapListLaterOpening(benchmark::State& state) {
    Campaign campaign;
    {
        MapList_2* first = MapList_2::create();
        benchmark::DoNotOptimize(first);
        engine::AutoreleasePool::instance().drain();
    }
    int64_t ran = 0;
    for (auto _ : state)
        ran += openMapList(state);
    statementCounter(state, ran);
}
BENCHMARK(BM_MapListLaterOpening)->Unit(benchmark::kMillisecond);

// The same rows, one SELECT per table.
void BM_MapListOneSelectPerTable(benchmark::State& state) {
    Campaign campaign;
    MapList_2::create();
    engine::AutoreleasePool::instance().drain();
    sqlite3* reference = Campaign::app()->ReferenceDatabase;
    for (auto _ : state) {
        int rows = 0;
        for (auto [db, sql] : {std::pair{reference, "SELECT * FROM map_info WHERE map_group=1"},
                               std::pair{reference, "SELECT * FROM battle_info WHERE mapid<100"},
                               std::pair{Campaign::user(), "SELECT * FROM my_map WHERE mapid<100"},
                               std::pair{Campaign::user(), "SELECT * FROM my_battle WHERE battleid>10000"}}) {
            db::Statement select(db, sql);
            while (select.stepRow())
                ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["statements"] = 4;
}
BENCHMARK(BM_MapListOneSelectPerTable)->Unit(benchmark::kMillisecond);

// 200 dragons of level 5, the first of them in team 1.
void ownDragons(GameApplication* a) {
    a->dragonProducts.clear();
    a->dragonProductInfos.clear();
    a->dragonFighters.clear();
    a->dragonFighterAttributes.clear();
    std::shared_ptr<DBProduct> product(DBProduct::getProductInfo(3001));
    db::Transaction transaction(a->UserDatabase);
    for (int i = 0; i < 200; ++i) {
        auto dragon = std::make_shared<DBMyProduct>();
        dragon->my_level = 20;
        dragon->productid = 3001;
        dragon->my_productid = 5000 + i;
        a->dragonProducts.push_back(dragon);
        a->dragonProductInfos.push_back(product);
        a->dragonFighterAttributes.push_back(std::make_shared<DBFighterAttributes>());
        std::shared_ptr<DBMyFighter> fighter = DBMyFighter::create();
        fighter->my_productid = dragon->my_productid;
        fighter->productid = 3001;
        fighter->fighter_level = 5;
        fighter->ownership = 1;
        fighter->team_info = i == 0 ? "1,1" : "0";
        fighter->fighter_order = i == 0 ? "1,1" : "0";
        fighter->insertIntoDatabase();
        a->dragonFighters.push_back(fighter);
    }
}

void BM_TeamOk200Dragons(benchmark::State& state) {
    Campaign campaign;
    ownDragons(Campaign::app());
    int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChooseTeamMember_2* chooser =
            ChooseTeamMember_2::create(nullptr, 1, ChooseTeamMember_2::kOwnerFightDragon);
        chooser->retain();
        statements = 0;
        state.ResumeTiming();
        chooser->okCallBack(nullptr);
        state.PauseTiming();
        ran += statements;
        chooser->release();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    statementCounter(state, ran);
}
BENCHMARK(BM_TeamOk200Dragons)->Unit(benchmark::kMillisecond);

void BM_TeamOneTransactionOfTheSameUpdates(benchmark::State& state) {
    Campaign campaign;
    ownDragons(Campaign::app());
    const auto& fighters = Campaign::app()->dragonFighters;
    for (auto _ : state) {
        db::Transaction transaction(Campaign::user());
        db::Statement update(Campaign::user(),
                             "UPDATE my_fighter SET team_info=?, fighter_order=? WHERE my_fighterid=?");
        for (const auto& fighter : fighters) {
            update.bind(1, fighter->team_info);
            update.bind(2, fighter->fighter_order);
            update.bind(3, fighter->my_fighterid);
            update.stepDone();
            update.reset();
        }
        transaction.commit();
    }
    state.counters["statements"] = static_cast<double>(fighters.size());
}
BENCHMARK(BM_TeamOneTransactionOfTheSameUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
