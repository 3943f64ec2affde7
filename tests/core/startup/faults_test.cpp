// Start-ups that go wrong: a player's database that does not open, a player row that cannot be
// stored, and a first start killed while it writes the new player's island.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "core/db/DBUserInfo.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "java/bridge.h"

namespace fs = std::filesystem;

enum class Fault { Directory, RandomBytes, NoShippedDatabase };
// GoogleTest finds this by argument lookup and prints the fault's name in failure messages instead
// of raw bytes.
void PrintTo(Fault f, std::ostream* os) {
    *os << (f == Fault::Directory     ? "Directory"
            : f == Fault::RandomBytes ? "RandomBytes"
                                      : "NoShippedDatabase");
}

class UnopenableDatabaseTest : public StartupTest, public ::testing::WithParamInterface<Fault> {};

// Prepares one fault in the folder, runs the load, and then checks three things: the handler
// answered false, the log shows a stop before any change, and what lay at the database path is as
// it was.
TEST_P(UnopenableDatabaseTest, LoadStopsAndLeavesTheFileAsItWas) {
    std::vector<unsigned char> bytes;
    std::string assets;
    switch (GetParam()) {
        case Fault::Directory:
            // A directory at the database's path cannot be opened as a file. The file put inside
            // it shows later that the directory was not cleared or replaced.
            fs::create_directories(playerDatabasePath());
            std::ofstream(playerDatabasePath() + "/keep.txt") << "the player's own";
            break;
        case Fault::RandomBytes: {
            // The fixed seed gives the same bytes in each run. SQLite reads the header at the
            // first access and not at the open, so a file like this can fail as late as the first
            // statement.
            std::mt19937 random(7);
            for (int i = 0; i < 8192; ++i)
                bytes.push_back(static_cast<unsigned char>(random()));
            std::ofstream(playerDatabasePath(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            break;
        }
        case Fault::NoShippedDatabase:
            // A package without the shipped database and no copy of an earlier start.
            assets = folder + "empty-package/";
            fs::create_directories(assets);
            break;
    }
    launch(1);
    // Set between launch and load, so the launch itself still runs with the usual package.
    if (!assets.empty()) engine::FileUtils::getInstance()->setSearchPaths({assets});
    // An empty optional does not equal false, so this also proves that the handler was called.
    EXPECT_EQ(load(), false);

    EXPECT_TRUE(engine::Log::contains("does not open as a database"));
    EXPECT_TRUE(engine::Log::contains("load: stopped before any change, a database does not open"));
    EXPECT_TRUE(engine::Log::contains("load: failed"));
    EXPECT_FALSE(engine::Log::contains("load: new player"));
    EXPECT_FALSE(engine::Log::contains("load: schema update"));
    // No settings written, no analytics started.
    EXPECT_EQ(engine::UserDefault::getInstance()->typeForKey("lastDBUpdateVersion"), "");
    EXPECT_TRUE(java::Bridge::callsOf("FirebaseManager", "initFireAnalytics").empty());
    // One missing connection is enough, as the faults do not all hit the same database.
    EXPECT_EQ(app()->UserDatabase == nullptr || app()->ReferenceDatabase == nullptr, true);
    switch (GetParam()) {
        case Fault::Directory:
            EXPECT_TRUE(fs::is_directory(playerDatabasePath()));
            // Exactly one entry means that keep.txt is still there and nothing was added beside
            // it.
            EXPECT_EQ(std::distance(fs::directory_iterator(playerDatabasePath()), fs::directory_iterator()),
                      1);
            break;
        case Fault::RandomBytes:
            EXPECT_EQ(readBytes(playerDatabasePath()), bytes);
            break;
        case Fault::NoShippedDatabase:
            EXPECT_FALSE(fs::exists(playerDatabasePath()));
            break;
    }
    // A rollback journal left here would mean that a write transaction had been started on the
    // player's file.
    EXPECT_FALSE(fs::exists(playerDatabasePath() + "-journal"));
}

// The generated names become part of the test names, which GoogleTest wants made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, UnopenableDatabaseTest,
                         ::testing::Values(Fault::Directory, Fault::RandomBytes, Fault::NoShippedDatabase),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Fault::Directory:
                                     return "Directory";
                                 case Fault::RandomBytes:
                                     return "RandomBytes";
                                 default:
                                     return "NoShippedDatabase";
                             }
                         });

TEST_F(StartupTest, BrokenShippedDatabaseDoesNotBecomeThePlayersAndAFixedPackageStartsCleanly) {
    const std::string assets = folder + "broken-package/";
    fs::create_directories(assets);
    // The file exists, so it can be found and copied, but 4096 times 'x' is not a SQLite header.
    std::ofstream(assets + "database.sqlite", std::ios::binary) << std::string(4096, 'x');
    launch(1);
    engine::FileUtils::getInstance()->setSearchPaths({assets});
    EXPECT_EQ(load(), false);
    EXPECT_TRUE(engine::Log::contains("load: the player database is not made from a shipped copy"));
    EXPECT_FALSE(fs::exists(playerDatabasePath()));

    // The next version ships a good file: the player starts as a new player, not stuck on a copy
    // of the broken one.
    ASSERT_EQ(start(1), true);
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
    // 116 rows with ids 9001 to 9065, 6 single products and 3 special buildings make 125, the same
    // sum that expectWholeIsland checks in parts.
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 125);
}

TEST_F(StartupTest, PlayerRowThatCannotBeStoredIsTriedOnceAndWritesNothingElse) {
    // A player's database that refuses the player row.
    fs::copy_file(sampleDatabasePath(), playerDatabasePath());
    // The trigger is in the file before the game opens it. RAISE(ABORT) fails the insert and
    // undoes that statement, but leaves a surrounding transaction open, so stopping is up to the
    // load.
    exec("CREATE TRIGGER refuse_player BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'refused'); END");
    launch(1);
    EXPECT_EQ(load(), false);
    EXPECT_TRUE(
        engine::Log::contains("new player: the player row could not be stored; nothing else is written"));
    EXPECT_TRUE(engine::Log::contains("load: stopped, there is no player row and none could be stored"));
    // Later look-ups of the player row do not try again.
    EXPECT_EQ(DBUserInfo::sharedManager()->uid, 0);
    // The second look-up matters: a retry would raise the log count checked below above 1.
    EXPECT_EQ(DBUserInfo::sharedManager()->uid, 0);
    EXPECT_EQ(engine::Log::count("load: new player"), 1u);
    EXPECT_TRUE(engine::Log::contains("new player: already tried in this run, not again"));
    for (const char* table : {"users", "my_product", "my_island", "my_fighter", "my_human"})
        EXPECT_EQ(number(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_FALSE(engine::Log::contains("load: schema update"));
}

namespace {

// The child's kill switch: SIGKILL at the n-th my_product row the load stores.
int gKillAtInsert = 0;
// Both counters are used in the forked child, which has its own copy of memory, so the parent's
// values stay 0 and the parameters do not affect each other.
int gProductInserts = 0;

// SQLite calls this for each changed row. The table test comes before the increment, so other
// tables do not count: with a limit of 60, 59 product rows pass and the process dies at the 60th.
// SIGKILL cannot be caught, so no destructor, rollback or commit runs afterwards.
void onRowChange(void*, int operation, const char*, const char* table, sqlite3_int64) {
    if (operation == SQLITE_INSERT && std::strcmp(table, "my_product") == 0 &&
        ++gProductInserts == gKillAtInsert)
        raise(SIGKILL);
}

// Entry point for sqlite3_auto_extension, run for each connection opened after it is registered.
// This puts the hook on the load's connection before its first statement. A result other than
// SQLITE_OK would make the open fail.
int watchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, onRowChange, nullptr);
    return SQLITE_OK;
}

}  // namespace

class KilledFirstStartTest : public StartupTest, public ::testing::WithParamInterface<int> {
  protected:
    // Runs a first start in a child process that is killed at the given insert.
    void runKilledChild(int killAt) {
        // The child inherits the folder's path, so it writes the same database that the parent
        // inspects after the wait. SetUp has launched nothing, so no run is shared across the
        // fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            gKillAtInsert = killAt;
            // Must come before launch, or connections opened earlier would have no hook. The cast
            // fits the parameter type; SQLite calls the function with its three real arguments.
            sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(watchConnection));
            launch(1);
            app()->loadAllData();
            // Reached when the load outlives the kill point. _exit skips TearDown, which would
            // remove the parent's folder, and the parent then sees a normal exit and fails the
            // signal check.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
    }

    // The default island has 116 + 6 = 122 product rows; the special buildings are counted apart
    // because they are stored after them.
    void expectWholeIsland(int specialBuildings) {
        EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
        EXPECT_EQ(number("SELECT count(*) FROM my_island"), 7);
        EXPECT_EQ(number("SELECT count(*) FROM my_fighter"), 1);
        EXPECT_EQ(number("SELECT count(*) FROM my_human"), 1);
        EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065"), 116);
        EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid IN (5001,5002,3001,1002,111,121)"),
                  6);
        EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid IN (131,132,133)"),
                  specialBuildings);
    }
};

// Kills a first start, looks at the file, then starts again on the same folder. A count of 0
// differs from the -1 of a failed query, so the tables must be there and be empty.
TEST_P(KilledFirstStartTest, NextStartHasExactlyOneWholeIsland) {
    const int killAt = GetParam();
    runKilledChild(killAt);
    // The whole first start commits as one: its 122 rows of the default island come first, the
    // special buildings after them, and a kill at any of them leaves none.
    for (const char* table : {"users", "my_product", "my_island", "my_fighter", "my_human"})
        EXPECT_EQ(number(std::string("SELECT count(*) FROM ") + table), 0) << table << " at " << killAt;
    ASSERT_EQ(start(1), true);
    expectWholeIsland(3);
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 125);
}

// The points are the first row, one midway, the last of the default island (122), the first
// special building (123) and the last row of all (125).
INSTANTIATE_TEST_SUITE_P(KillPoints, KilledFirstStartTest, ::testing::Values(1, 60, 122, 123, 125),
                         [](const auto& info) { return "AtInsert" + std::to_string(info.param); });
