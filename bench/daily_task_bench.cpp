// The daily-task event's load, whose cost grows with its days and tasks.
//
// With 7 days of 10 tasks: the first load (every day and task row inserted, each day in one
// transaction) and a restart's load (every row read back), the latter with its statements and
// commits per load (counters "statements", "commits"); each beside its floor. The restart's: one
// SELECT of each of the four tables. The first load's: every day and task row inserted with one
// prepared INSERT per table in one commit, then the same four SELECTs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/log.h"
#include "goals/DBDailyTaskData.h"

namespace {

// Each benchmark builds its own Fixture: a temporary folder with a user and a reference database,
// the catalogue rows filled in, and a GameApplication holding both handles. Fixture::load empties
// the row caches and runs the shipped loader, whose result is read from the application's
// dailyTaskList; the floors go to SQLite directly on the same tables. Caches and lists are static
// or shared, so the fixture's destructor empties them before the next benchmark starts. The
// first-load pair deletes the player's rows in paused time before each pass, while the restart
// pair loads once, unmeasured, to have rows to read.
constexpr int kDays = 7;
constexpr int kTasksPerDay = 10;

struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velk-daily-task-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in the string's own buffer, so the pattern
        // becomes the folder's path. It returns null on failure, and the run stops before a
        // database is opened elsewhere.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        app = std::make_unique<GameApplication>();
        sqlite3_open((folder + "/user.sqlite").c_str(), &app->UserDatabase);
        sqlite3_open((folder + "/reference.sqlite").c_str(), &app->ReferenceDatabase);
        // Commits no longer wait for the disk, so the figures show the work of the statements. The
        // floors use the same setting.
        exec(app->UserDatabase, "PRAGMA synchronous=OFF");
        for (const std::string& table : GlobalConstants::TableDefinitions)
            exec(app->UserDatabase, table);
        // The inserts below name no columns, so their values must follow this column order.
        exec(
            app->ReferenceDatabase,
            "CREATE TABLE daily_task (daily_task_id INTEGER PRIMARY KEY, day_number INTEGER, day_title TEXT, "
            "duration INTEGER, day_reward TEXT, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 "
            "TEXT, "
            "c8 TEXT, c9 TEXT);"
            "CREATE TABLE daily_single_task (daily_single_task_id INTEGER PRIMARY KEY, daily_task_id "
            "INTEGER, "
            "task_text TEXT, task_type INTEGER, required_count INTEGER, task_reward TEXT, c1 TEXT, c2 TEXT, "
            "c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT)");
        // One transaction for the 7 + 70 = 77 rows; otherwise each INSERT would commit on its own.
        exec(app->ReferenceDatabase, "BEGIN");
        for (int day = 1; day <= kDays; ++day) {
            const std::string d = std::to_string(day);
            exec(app->ReferenceDatabase, "INSERT INTO daily_task VALUES (" + d + ", " + d + ", 'Day " + d +
                                             "', 86400, '1,100', '0','0','0','0','0','0','0','0','0')");
            for (int task = 1; task <= kTasksPerDay; ++task) {
                // Day 3, task 4 gets id 304. The ids stay distinct up to 100 tasks a day, and the
                // first load's floor builds the same ones.
                const std::string t = std::to_string(day * 100 + task);
                // Types cycle through 1 to 6: task 5 gets 6, task 6 gets 1, task 10 gets 5.
                exec(app->ReferenceDatabase, "INSERT INTO daily_single_task VALUES (" + t + ", " + d +
                                                 ", 'Feed %d', " + std::to_string(task % 6 + 1) +
                                                 ", 5, '1,10', '0','0','0','0','0','0','0','0','0')");
            }
        }
        exec(app->ReferenceDatabase, "COMMIT");
        engine::Log::setSink([](const std::string&) {});
    }
    // The lists and caches outlive a single load, so they are emptied while the application and
    // its databases still exist. The folder goes last, after both files are closed, and with an
    // error code so that a failed removal doesn't throw from the destructor.
    ~Fixture() {
        app->dailyTaskList.clear();
        DailySingleTaskData::singleTaskDataList().clear();
        DBDailyTask::clearCache();
        DBDailySingleTask::clearCache();
        engine::Log::setSink(nullptr);
        sqlite3_close(app->UserDatabase);
        sqlite3_close(app->ReferenceDatabase);
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A string may hold several statements separated by semicolons; they run in order, as the
    // paired DELETEs need.
    static void exec(sqlite3* database, const std::string& sql) {
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // A new process: the shipped caches start empty.
    static void load() {
        DBDailyTask::clearCache();
        DBDailySingleTask::clearCache();
        DailyTaskData::reloadeDailyTaskData();
    }
    // Counts the rows whose first column isn't 0, so every row is stepped through and the result
    // depends on it. The two reference tables give 7 + 70 = 77.
    int selectEachTable() {
        int rows = 0;
        for (auto [database, sql] : {std::pair{app->ReferenceDatabase, "SELECT * FROM daily_task"},
                                     std::pair{app->ReferenceDatabase, "SELECT * FROM daily_single_task"},
                                     std::pair{app->UserDatabase, "SELECT * FROM my_daily_task"},
                                     std::pair{app->UserDatabase, "SELECT * FROM my_daily_single_task"}}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(database, sql, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                rows += sqlite3_column_int(s, 0) != 0;
            // A statement left open would keep sqlite3_close from closing its database.
            sqlite3_finalize(s);
        }
        return rows;
    }

    std::string folder;
    std::unique_ptr<GameApplication> app;
};

// SQLite calls this when a statement starts running, so a prepared statement run twice counts
// twice.
int countStatement(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

// Must return 0: any other value makes SQLite turn the commit into a rollback.
int countCommit(void* counter) {
    ++*static_cast<int*>(counter);
    return 0;
}

void BM_DailyTaskFirstLoad(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::exec(f.app->UserDatabase, "DELETE FROM my_daily_task; DELETE FROM my_daily_single_task");
        state.ResumeTiming();
        Fixture::load();
        benchmark::DoNotOptimize(f.app->dailyTaskList.size());
    }
}
BENCHMARK(BM_DailyTaskFirstLoad)->Unit(benchmark::kMillisecond);

void BM_DailyTaskRestart(benchmark::State& state) {
    Fixture f;
    // Stores the player's rows, so the measured loads find them. It comes before the hooks, which
    // keeps its inserts out of the counts.
    Fixture::load();
    int statements = 0, commits = 0;
    // Both databases add to one counter, so "statements" is their sum; commits are counted on the
    // user database alone.
    sqlite3_trace_v2(f.app->UserDatabase, SQLITE_TRACE_STMT, countStatement, &statements);
    sqlite3_trace_v2(f.app->ReferenceDatabase, SQLITE_TRACE_STMT, countStatement, &statements);
    sqlite3_commit_hook(f.app->UserDatabase, countCommit, &commits);
    for (auto _ : state) {
        Fixture::load();
        benchmark::DoNotOptimize(f.app->dailyTaskList.size());
    }
    // The totals are divided by the iterations: 400 statements over 100 loads would show as 4.
    state.counters["statements"] = benchmark::Counter(statements, benchmark::Counter::kAvgIterations);
    state.counters["commits"] = benchmark::Counter(commits, benchmark::Counter::kAvgIterations);
    // The hooks point at local integers that are destroyed before the fixture, so they are removed
    // while those still exist.
    sqlite3_trace_v2(f.app->UserDatabase, 0, nullptr, nullptr);
    sqlite3_trace_v2(f.app->ReferenceDatabase, 0, nullptr, nullptr);
    sqlite3_commit_hook(f.app->UserDatabase, nullptr, nullptr);
}
BENCHMARK(BM_DailyTaskRestart)->Unit(benchmark::kMillisecond);

// The first load's floor: the player's row of every day and task inserted with one prepared
// INSERT per table in one commit, then one SELECT of each table.
void BM_DailyTaskFirstLoadFloor(benchmark::State& state) {
    Fixture f;
    sqlite3* user = f.app->UserDatabase;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::exec(user, "DELETE FROM my_daily_task; DELETE FROM my_daily_single_task");
        state.ResumeTiming();
        Fixture::exec(user, "BEGIN");
        sqlite3_stmt* day = nullptr;
        sqlite3_stmt* task = nullptr;
        // Compiled inside the timed part, once per pass; only the id changes from row to row.
        sqlite3_prepare_v2(
            user,
            "INSERT INTO my_daily_task (daily_task_id,time_stamp,status,c1,c2,c3,c4,c5,c6,c7,c8,"
            "c9) VALUES (?,0,0,'0','0','0','0','0','0','0','0','0')",
            -1, &day, nullptr);
        sqlite3_prepare_v2(
            user,
            "INSERT INTO my_daily_single_task (daily_single_task_id,task_complete_count,status,"
            "c1,c2,c3,c4,c5,c6,c7,c8,c9) VALUES (?,0,0,'0','0','0','0','0','0','0','0','0')",
            -1, &task, nullptr);
        for (int d = 1; d <= kDays; ++d) {
            sqlite3_bind_int(day, 1, d);
            sqlite3_step(day);
            // A statement must be reset before it can be bound again for the next row.
            sqlite3_reset(day);
            for (int t = 1; t <= kTasksPerDay; ++t) {
                sqlite3_bind_int(task, 1, d * 100 + t);
                sqlite3_step(task);
                sqlite3_reset(task);
            }
        }
        sqlite3_finalize(day);
        sqlite3_finalize(task);
        Fixture::exec(user, "COMMIT");
        benchmark::DoNotOptimize(f.selectEachTable());
    }
}
BENCHMARK(BM_DailyTaskFirstLoadFloor)->Unit(benchmark::kMillisecond);

// The restart's floor.
void BM_SelectEachTableOnce(benchmark::State& state) {
    Fixture f;
    // Without this load the player's two tables would be empty and the floor would read only the
    // catalogue.
    Fixture::load();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.selectEachTable());
}
BENCHMARK(BM_SelectEachTableOnce)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
