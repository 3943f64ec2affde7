// The challenge definition import and the progress report.
//
// Import: a 500-line definition text (100 challenges, each with one component and three units,
// one unit insert broken) imported into empty challenge tables, beside the floor: the same lines
// run once in one transaction. The import should cost about the floor plus one key lookup per
// challenge line.
//
// Report: one coin report credited to 10 running type-1 challenges of 5 components x 6 units,
// beside the floor: the one currency row written once per challenge.
//
// Restore: what the restore reads of those 10 challenges (their rows, components and units, the
// activation test and the components' activation) without the island pictures, beside the floor:
// one SELECT of every row of each of the three tables.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// Each benchmark builds its own Fixture, a fresh user database in a temporary folder, so no rows
// carry over from one benchmark to the next. The import pair takes its SQL lines from
// definitionLines and empties the tables, untimed, before each pass. The report and restore
// benchmarks start from runningChallenges, which writes the rows, loads them into Challenge
// objects and puts those in the app's list; each caller must clear that list and release the
// objects. Floors go straight to SQLite or executeQuery, while their counterparts go through
// Challenge.
const std::string kSpares = ",'0','0','0','0','0','0','0','0','0'";
// One value shorter than kSpares. The INSERTs using these tails name no columns, so SQLite demands
// exactly one value per table column: a unit line has 8 values of its own plus these 8, 16 in all,
// while a challenge line has 13 plus 9.
const std::string kUnitSpares = ",'0','0','0','0','0','0','0','0'";

// Owns the temporary folder, the app object and the open database. The app is only constructed,
// not launched, so the constructor opens the database and creates the tables itself.
struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velk-challenge-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer, and
        // pattern holds the real folder name only after the call succeeds.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        app = std::make_unique<GameApplication>();
        sqlite3_open((folder + "/user.sqlite").c_str(), &app->UserDatabase);
        // SQLite then does not wait for the disk to sync at each commit, so the timings leave that
        // wait out.
        sqlite3_exec(app->UserDatabase, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        for (const std::string& definition : GlobalConstants::TableDefinitions)
            sqlite3_exec(app->UserDatabase, definition.c_str(), nullptr, nullptr, nullptr);
        engine::FileUtils::getInstance()->setSearchPaths({folder});
    }
    // The search paths belong to a shared instance that outlives this fixture, so they are reset
    // before the folder goes. The database is closed while app still exists, because the handle is
    // reached through it, and the files are removed last.
    ~Fixture() {
        engine::FileUtils::getInstance()->setSearchPaths({});
        sqlite3_close(app->UserDatabase);
        app.reset();
        // The overload taking an error code reports a failed removal there instead of throwing,
        // which would end the program if it escaped a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void exec(const std::string& sql) {
        sqlite3_exec(app->UserDatabase, sql.c_str(), nullptr, nullptr, nullptr);
    }
    void clearTables() {
        exec(
            "DELETE FROM challenge; DELETE FROM challenge_component; DELETE FROM challenge_unit; "
            "DELETE FROM challenge_resources");
    }

    std::string folder;
    std::unique_ptr<GameApplication> app;
};

// Ids are derived so that they stay distinct: challenge 7 has component 7 and units 71, 72 and 73.
// Each challenge gives 1 + 1 + 3 lines, hence 500 for 100 challenges.
std::vector<std::string> definitionLines() {
    std::vector<std::string> lines;
    for (int c = 1; c <= 100; ++c) {
        const std::string id = std::to_string(c);
        lines.push_back("INSERT INTO \"challenge\" VALUES(" + id +
                        ",'Challenge',1,0,0,'6,10','0','0','0','0','d','h',0" + kSpares + ");");
        lines.push_back("INSERT INTO challenge_component VALUES(" + id + "," + id +
                        ",'C','3001',0,0,'0',1,'d',0,0" + kSpares + ");");
        for (int u = 1; u <= 3; ++u) {
            const std::string unit = std::to_string(c * 10 + u);
            // Unit 502 gets two values where the other unit lines have 16, so SQLite rejects this
            // one statement and both import benchmarks have to carry on past a failing line.
            lines.push_back(c == 50 && u == 2
                                ? "INSERT INTO challenge_unit VALUES(" + unit + ",1);"
                                : "INSERT INTO challenge_unit VALUES(" + unit + "," + id + ",1,500," +
                                      std::to_string(u) + ",'0',0,'2'" + kUnitSpares + ");");
        }
    }
    return lines;
}

void BM_ImportFloor(benchmark::State& state) {
    Fixture f;
    const std::vector<std::string> lines = definitionLines();
    for (auto _ : state) {
        state.PauseTiming();
        f.clearTables();
        state.ResumeTiming();
        // Lives for one loop pass, so the end of the transaction falls inside the timed part.
        db::Transaction transaction(f.app->UserDatabase);
        f.app->executeQuery(lines);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_Import(benchmark::State& state) {
    Fixture f;
    const std::vector<std::string> lines = definitionLines();
    std::filesystem::create_directories(f.folder + "/Images/Challenge");
    std::ofstream text(f.folder + "/Images/Challenge/challenge-database.txt");
    for (const std::string& line : lines)
        text << line << "\n";
    // Closing flushes the stream's buffer; otherwise the last lines might not be in the file when
    // the import reads it. The file is written once and read again on every pass.
    text.close();
    for (auto _ : state) {
        state.PauseTiming();
        f.clearTables();
        state.ResumeTiming();
        Challenge::loadDatabaseFromText();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Ten running type-1 challenges whose first component earns coins on currency 1.
std::vector<Challenge*> runningChallenges(Fixture& f) {
    // This row must exist before the units that refer to resource 1. BM_ReportFloor updates the
    // same row by its id, and BM_Report reads its amount at the end.
    f.exec("INSERT INTO challenge_resources VALUES(1,1,'Coin',0,0,5,'1h,2000000000','0',0" + kSpares + ")");
    std::vector<Challenge*> running;
    for (int c = 1; c <= 10; ++c) {
        f.exec("INSERT INTO challenge (challengeid, challenge_type) VALUES (" + std::to_string(c) + ", 1)");
        for (int k = 1; k <= 5; ++k) {
            // Ids nest by decimal digits: challenge 3 has components 31 to 35, and component 32
            // has units 321 to 326. Challenge 10 gives 101 to 105, which does not collide with the
            // others.
            const int component = c * 10 + k;
            f.exec(
                "INSERT INTO challenge_component (challenge_component_id, challengeid, component_order, "
                "is_active, component_status) VALUES (" +
                std::to_string(component) + ", " + std::to_string(c) + ", " + std::to_string(k) + ", " +
                (k == 1 ? "1" : "0") + ", 0)");
            // The target of 2000000000 still fits a 32-bit int and is 4,000,000 times the 500 that
            // one report carries.
            for (int u = 1; u <= 6; ++u)
                f.exec(
                    "INSERT INTO challenge_unit (unit_id, challenge_component_id, unit_resource, unit_value, "
                    "unit_order, unit_status, ext1, ext3) VALUES (" +
                    std::to_string(component * 10 + u) + ", " + std::to_string(component) +
                    ", 1, 2000000000, " + std::to_string(u) + ", 0, '2', '0')");
        }
        // Made only after this challenge's components and units are in the tables, since
        // loadChallengeRows has to find them there. The retain is a reference that passes to the
        // caller with the returned vector.
        Challenge* challenge = Challenge::create();
        challenge->retain();
        challenge->loadChallengeRows(DBChallenge::create(c));
        running.push_back(challenge);
    }
    f.app->reloadAllChallengeResources();
    f.app->challengeObjects = running;
    return running;
}

// Each pass makes ten UPDATEs, one per running challenge. The statement is prepared anew for every
// write, so its compilation is timed too, and with no Transaction around them each UPDATE commits
// by itself.
void BM_ReportFloor(benchmark::State& state) {
    Fixture f;
    std::vector<Challenge*> running = runningChallenges(f);
    int amount = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < running.size(); ++i) {
            db::Statement s(f.app->UserDatabase,
                            "UPDATE challenge_resources SET amount=? WHERE challenge_resources_id=1");
            // Counting up gives every write a new value: the first pass writes 1 to 10, the second
            // 11 to 20.
            s.bind(1, ++amount);
            s.stepDone();
        }
    }
    // The app's list is emptied before the references are given up, so it is not left holding a
    // challenge that may be gone.
    f.app->challengeObjects.clear();
    for (Challenge* c : running)
        c->release();
}

void BM_Report(benchmark::State& state) {
    Fixture f;
    std::vector<Challenge*> running = runningChallenges(f);
    for (auto _ : state)
        Challenge::addRewardValueIndex(2, nullptr, {}, 500);
    // A plain counter, not divided by the iterations: it shows the amount after all passes and so
    // depends on how many were run.
    state.counters["amount"] = DBChallengeResources::amountOfResource(1);
    f.app->challengeObjects.clear();
    for (Challenge* c : running)
        c->release();
}

void BM_RestoreFloor(benchmark::State& state) {
    Fixture f;
    std::vector<Challenge*> running = runningChallenges(f);
    int64_t columns = 0;
    for (auto _ : state)
        for (const char* sql : {"SELECT * FROM challenge", "SELECT * FROM challenge_component",
                                "SELECT * FROM challenge_unit"}) {
            db::Statement s(f.app->UserDatabase, sql);
            // A pass steps through 10 + 50 + 300 = 360 rows. Adding up the column counts gives the
            // loop a result without reading any value.
            while (s.stepRow())
                columns += s.columnCount();
        }
    benchmark::DoNotOptimize(columns);
    f.app->challengeObjects.clear();
    for (Challenge* c : running)
        c->release();
}

void BM_RestoreRows(benchmark::State& state) {
    Fixture f;
    std::vector<Challenge*> running = runningChallenges(f);
    // Only the table rows matter from here on, so the objects that runningChallenges built are
    // dropped before the timing starts.
    f.app->challengeObjects.clear();
    for (Challenge* c : running)
        c->release();
    // runningChallenges inserts no level, so the rows get one here, before isChallengeActive is
    // asked about them with 6.
    f.exec("UPDATE challenge SET level='1,99'");
    size_t units = 0;
    for (auto _ : state) {
        std::vector<Challenge*> made;
        for (const auto& row : DBChallenge::loadAllChallenge()) {
            int left = 0;
            // A row with a non-zero status is skipped before the activation test runs. The value
            // left in the last argument is not used here.
            if (row->challenge_status != 0 || !Challenge::isChallengeActive(*row, 6, 0, left)) continue;
            Challenge* c = Challenge::create();
            c->retain();
            // The row is fetched again by its id, although the loop already holds it, so that
            // fetch is part of the measured cost. Components must be loaded before
            // setComponentActive can work on them.
            c->loadChallengeRows(DBChallenge::create(row->challengeid));
            c->setComponentActive();
            units += c->units.size();
            made.push_back(c);
        }
        // Releasing is inside the timed loop, so giving up the objects counts towards the result.
        for (Challenge* c : made)
            c->release();
    }
    benchmark::DoNotOptimize(units);
}

}  // namespace

BENCHMARK(BM_RestoreFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Report)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
