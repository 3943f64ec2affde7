// The goal chain's costs that grow with the number of goals.
//
// findAllGoal with 200 and 1 000 goals: warm (every goal has its player row) beside its floor, one
// SELECT of the same goal and player rows; and a first load (every row inserted) beside its floor,
// the same rows inserted with one prepared INSERT in one commit and then the same SELECT.
// Paying a goal: statements run on both databases per goal paid (counter "statements").
// Reports: progress reports per second with 500 active goals, the report matching the last one.
// The goal list's data (what panel 109 shows) with 500 unlocked goals, beside the same floor.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/GameApplication.h"
#include "core/db/DBUserInfo.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "goals/Goal.h"

namespace {

std::string readSql(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/sql" / name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Fixture {
    explicit Fixture(int goals) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-goal-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        app = std::make_unique<GameApplication>();
        sqlite3_open((folder + "/user.sqlite").c_str(), &app->UserDatabase);
        sqlite3_open((folder + "/reference.sqlite").c_str(), &app->ReferenceDatabase);
        exec(app->UserDatabase, "PRAGMA synchronous=OFF");
        exec(app->UserDatabase, readSql("200-player-tables.sql"));
        exec(app->UserDatabase,
             "INSERT INTO users VALUES (1, 0, 1, 0, 0, 1, 10, '0', '0', '0', '0', '0');"
             "INSERT INTO resources (resourceid, resource_name, amount, capacity) VALUES (1, 'coins', 0, "
             "1000000000)");
        exec(app->ReferenceDatabase, readSql("040-levels.sql"));
        // The goals table's own definition, then the goals of the benchmark.
        const std::string goalsSql = readSql("100-goals.sql");
        exec(app->ReferenceDatabase, goalsSql.substr(0, goalsSql.find(");") + 2));
        exec(app->ReferenceDatabase, "BEGIN");
        for (int id = 1; id <= goals; ++id) {
            const std::string n = std::to_string(id);
            exec(app->ReferenceDatabase, "INSERT INTO goals VALUES (" + n + ", 14, 'Collect', '', 1, 0, " +
                                             n +
                                             ", 0, '0', 1000000, '1,10', 0, '0', 0, '0', '0', '0', '0', '0', "
                                             "'0', '0', '0', '0', " +
                                             n + ")");
        }
        exec(app->ReferenceDatabase, "COMMIT");
        engine::Log::setSink([](const std::string&) {});
        goal = Goal::create();
        goal->retain();
    }
    ~Fixture() {
        goal->release();
        engine::AutoreleasePool::instance().drain();
        engine::Log::setSink(nullptr);
        sqlite3_close(app->UserDatabase);
        sqlite3_close(app->ReferenceDatabase);
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void exec(sqlite3* database, const std::string& sql) {
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The floor: the same goal and player rows in one statement.
    int selectSameRows() {
        sqlite3_stmt* s = nullptr;
        exec(app->UserDatabase, "ATTACH DATABASE '" + folder + "/reference.sqlite' AS ref");
        sqlite3_prepare_v2(app->UserDatabase,
                           "SELECT g.*, m.* FROM ref.goals g LEFT JOIN my_goals m ON m.goalid = g.goalid "
                           "ORDER BY g.goal_order",
                           -1, &s, nullptr);
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            rows += sqlite3_column_int(s, 0) != 0;
        sqlite3_finalize(s);
        exec(app->UserDatabase, "DETACH DATABASE ref");
        return rows;
    }

    std::string folder;
    std::unique_ptr<GameApplication> app;
    Goal* goal = nullptr;
};

void BM_FindAllGoalWarm(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.goal->findAllGoal();
        benchmark::DoNotOptimize(f.goal->activeGoals.size());
    }
}
BENCHMARK(BM_FindAllGoalWarm)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FindAllGoalFirstLoad(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::exec(f.app->UserDatabase, "DELETE FROM my_goals");
        state.ResumeTiming();
        f.goal->findAllGoal();
    }
}
BENCHMARK(BM_FindAllGoalFirstLoad)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor of a first load: the player row of every goal inserted, with one prepared INSERT in
// one commit, and then the same read as the warm floor.
void BM_FirstLoadFloor(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const int goals = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::exec(f.app->UserDatabase, "DELETE FROM my_goals");
        state.ResumeTiming();
        Fixture::exec(f.app->UserDatabase, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(f.app->UserDatabase,
                           "INSERT INTO my_goals (goalid,goal_current_step,goal_status,ext1,ext2,ext3,ext4,"
                           "ext5,ext6,ext7,ext8,ext9) VALUES (?,0,0,'0','0','0','0','0','0','0','0','0')",
                           -1, &insert, nullptr);
        for (int id = 1; id <= goals; ++id) {
            sqlite3_bind_int(insert, 1, id);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Fixture::exec(f.app->UserDatabase, "COMMIT");
        benchmark::DoNotOptimize(f.selectSameRows());
    }
}
BENCHMARK(BM_FirstLoadFloor)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SelectSameRows(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.selectSameRows());
}
BENCHMARK(BM_SelectSameRows)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

int countStatement(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

// Each goal is a group of its own; one report pays the first active one.
void BM_StatementsPerGoalPaid(benchmark::State& state) {
    Fixture f(200);
    int statements = 0, paid = 0;
    sqlite3_trace_v2(f.app->UserDatabase, SQLITE_TRACE_STMT, countStatement, &statements);
    sqlite3_trace_v2(f.app->ReferenceDatabase, SQLITE_TRACE_STMT, countStatement, &statements);
    // The report's trace line is not what is measured.
    engine::Log::setMuted(true);
    for (auto _ : state) {
        f.goal->checkGoalCompletion(14, "0", 1000000);
        ++paid;
        if (f.goal->activeGoals.empty()) {
            state.PauseTiming();
            Fixture::exec(f.app->UserDatabase, "DELETE FROM my_goals");
            f.goal->findAllGoal();
            state.ResumeTiming();
        }
    }
    engine::Log::setMuted(false);
    state.counters["statements"] = benchmark::Counter(statements, benchmark::Counter::kAvgIterations);
    sqlite3_trace_v2(f.app->UserDatabase, 0, nullptr, nullptr);
    sqlite3_trace_v2(f.app->ReferenceDatabase, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(paid);
}
BENCHMARK(BM_StatementsPerGoalPaid)->Unit(benchmark::kMillisecond);

// 500 active goals; the report matches only the last, which never fills.
void BM_ReportsWith500ActiveGoals(benchmark::State& state) {
    Fixture f(500);
    Fixture::exec(f.app->ReferenceDatabase,
                  "UPDATE goals SET goal_type=15, goal_target='5001' WHERE goalid=500");
    f.goal->findAllGoal();
    for (auto _ : state)
        Goal::checkGoalCompletion(15, "5001", 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportsWith500ActiveGoals)->Unit(benchmark::kMicrosecond);

// What the goal list panel (109) loads: 500 goals unlocked at the player's level.
void BM_GoalListDataWith500Goals(benchmark::State& state) {
    Fixture f(500);
    f.goal->findAllGoal();
    for (auto _ : state)
        benchmark::DoNotOptimize(GoalData::loadGoalListData(10).size());
}
BENCHMARK(BM_GoalListDataWith500Goals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
