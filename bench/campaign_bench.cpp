// The campaign's database paths that grow with the catalogue and the player's dragons:
// - the map list's opening over 50 valleys of 10 battles, the first one (it creates every
//   progress row) beside the same rows written with one prepared INSERT per table in one commit and
//   one SELECT per table, and a later one (it only reads them) beside one SELECT per table;
// The game reads the shipped tables from the file, as it does on a phone: a copy of the sample
// package whose database holds the 50 valleys.
// - team selection's OK with 200 dragons (one row written per dragon), beside one transaction of
//   the same UPDATEs.
// Each reports the statements it ran as a counter, a statement stepped once a row counted once a
// row (as SQLite's trace counts each run).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchPackage.h"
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

// A package copy's shipped tables grown to 50 valleys of 10 battles.
bool growValleys(sqlite3* reference) {
    exec(reference, "DELETE FROM map_info WHERE map_group=1");
    exec(reference, "DELETE FROM battle_info WHERE mapid<100");
    exec(reference, "BEGIN");
    for (int m = 1; m <= 50; ++m) {
        exec(reference, "INSERT INTO map_info VALUES (" + std::to_string(m) + ", 'Valley', 'map', 1, " +
                            std::to_string(m) +
                            ", 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        for (int b = 1; b <= 10; ++b)
            exec(reference, "INSERT INTO battle_info VALUES (" + std::to_string(m * 100 + b + 10000) +
                                ", 'Battle', 'b', " + std::to_string(m) + ", 1, " + std::to_string(b) +
                                ", 1, '1,100', '0', '0', '0', '0', '0', '0', '0', '0', '0')");
    }
    exec(reference, "COMMIT");
    db::Statement count(reference, "SELECT count(*) FROM battle_info WHERE mapid<100");
    return count.stepRow() && count.columnInt(0) == 500;
}

class Campaign {
  public:
    Campaign() {
        sqlite3* reference = nullptr;
        package_ = bench_package::copyPackage("velk-bench-campaign", reference);
        const bool grown = reference && growValleys(reference);
        sqlite3_close(reference);
        if (!grown) {
            std::fprintf(stderr, "campaign: the package copy could not be grown to 50 valleys\n");
            std::abort();
        }
        harness::Options options;
        options.assets = package_;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        if (!run_->launch() || !run_->waitForText("scene GameNode", 30)) {
            std::fprintf(stderr, "campaign: the game did not reach the island\n");
            std::abort();
        }
        sqlite3_trace_v2(app()->ReferenceDatabase, SQLITE_TRACE_STMT, countStatement, nullptr);
        sqlite3_trace_v2(app()->UserDatabase, SQLITE_TRACE_STMT, countStatement, nullptr);
    }
    ~Campaign() {
        sqlite3_trace_v2(app()->ReferenceDatabase, 0, nullptr, nullptr);
        sqlite3_trace_v2(app()->UserDatabase, 0, nullptr, nullptr);
        run_->shutdown(true);
        harness::removeTree(package_);
    }
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;
    static GameApplication* app() { return GameApplication::sharedApplication(); }
    static sqlite3* user() { return app()->UserDatabase; }
    void frame() { run_->frame(); }

  private:
    std::string package_;
    std::unique_ptr<harness::Harness> run_;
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

// The progress rows of the 50 valleys gone, as before the list's first opening.
void forgetProgress() {
    exec(Campaign::user(), "DELETE FROM my_map WHERE mapid<100");
    exec(Campaign::user(), "DELETE FROM my_battle WHERE battleid>10000");
}

void BM_MapListFirstOpening(benchmark::State& state) {
    Campaign campaign;
    int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetProgress();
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

// The rows a map list's opening reads, one SELECT per table; answers how many came back.
int readMapListRows(sqlite3* reference) {
    int rows = 0;
    for (auto [db, sql] : {std::pair{reference, "SELECT * FROM map_info WHERE map_group=1"},
                           std::pair{reference, "SELECT * FROM battle_info WHERE mapid<100"},
                           std::pair{Campaign::user(), "SELECT * FROM my_map WHERE mapid<100"},
                           std::pair{Campaign::user(), "SELECT * FROM my_battle WHERE battleid>10000"}}) {
        db::Statement select(db, sql);
        while (select.stepRow())
            ++rows;
    }
    return rows;
}

// The same rows, one SELECT per table.
void BM_MapListOneSelectPerTable(benchmark::State& state) {
    Campaign campaign;
    MapList_2::create();
    engine::AutoreleasePool::instance().drain();
    sqlite3* reference = Campaign::app()->ReferenceDatabase;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readMapListRows(reference));
    }
    state.counters["statements"] = 4;
}
BENCHMARK(BM_MapListOneSelectPerTable)->Unit(benchmark::kMillisecond);

// A table's rows as one first opening wrote them, each without its key, and the one INSERT that
// writes them again.
class WrittenRows {
  public:
    WrittenRows(const std::string& table, const std::string& where) {
        sqlite3* db = Campaign::user();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE " + where).c_str(), -1, &select, nullptr);
        const int columns = select ? sqlite3_column_count(select) : 0;
        std::string names, marks;
        for (int c = 1; c < columns; ++c) {
            names += std::string(c > 1 ? ", " : "") + sqlite3_column_name(select, c);
            marks += c > 1 ? ", ?" : "?";
        }
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            for (int c = 1; c < columns; ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
            rows_.push_back(std::move(row));
        }
        sqlite3_finalize(select);
        const std::string insert = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
        sqlite3_prepare_v2(db, insert.c_str(), -1, &insert_, nullptr);
    }
    ~WrittenRows() {
        for (auto& row : rows_)
            for (sqlite3_value* value : row)
                sqlite3_value_free(value);
        sqlite3_finalize(insert_);
    }
    WrittenRows(const WrittenRows&) = delete;
    WrittenRows& operator=(const WrittenRows&) = delete;

    size_t size() const { return insert_ ? rows_.size() : 0; }
    void write() const {
        for (const auto& row : rows_) {
            for (size_t c = 0; c < row.size(); ++c)
                sqlite3_bind_value(insert_, static_cast<int>(c + 1), row[c]);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
    }

  private:
    std::vector<std::vector<sqlite3_value*>> rows_;
    sqlite3_stmt* insert_ = nullptr;
};

// The first opening's floor: the progress rows it writes (taken from one untimed first opening),
// each table's with one prepared INSERT stepped per row, in one commit; then one SELECT per table.
void BM_MapListFirstOpeningFloor(benchmark::State& state) {
    Campaign campaign;
    forgetProgress();
    MapList_2::create();
    engine::AutoreleasePool::instance().drain();
    const WrittenRows maps("my_map", "mapid<100");
    const WrittenRows battles("my_battle", "battleid>10000");
    if (maps.size() != 50 || battles.size() != 500) {
        state.SkipWithError("the first opening did not write the 50 valleys' and 500 battles' rows");
        return;
    }
    sqlite3* reference = Campaign::app()->ReferenceDatabase;
    int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetProgress();
        statements = 0;
        state.ResumeTiming();
        {
            db::Transaction transaction(Campaign::user(), db::Transaction::Kind::AllOrNothing);
            maps.write();
            battles.write();
            transaction.commit();
        }
        benchmark::DoNotOptimize(readMapListRows(reference));
        ran += statements;
    }
    statementCounter(state, ran);
    state.counters["rows_written"] = static_cast<double>(maps.size() + battles.size());
}
BENCHMARK(BM_MapListFirstOpeningFloor)->Unit(benchmark::kMillisecond);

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
