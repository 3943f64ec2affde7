// One thread at a time uses the game's connections, which take no lock of SQLite's: the load's
// thread until it hands them over, the engine thread after. A statement run on any other thread is
// reported with the function that ran it and the owner, once per pair of functions.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "StartupFixture.h"
#include "core/db/Statement.h"
#include "core/db/WriteCensus.h"

namespace {

std::vector<db::WriteCensus::Write> gReports;

void keep(const db::WriteCensus::Write& write) {
    gReports.push_back(write);
}

// One statement compiled and stepped on `database`, as the game's reads are.
bool readSchema(sqlite3* database) {
    db::Statement read(database, "SELECT count(*) FROM sqlite_master");
    return read.stepRow() && read.columnInt(0) > 0;
}

// The reader names the line that compiles its statement.
constexpr int kReaderLine = __LINE__ + 3;
void readOnAnotherThread(sqlite3* database) {
    std::thread reader([database] {
        db::Statement read(database, "SELECT count(*) FROM sqlite_master");
        EXPECT_TRUE(read.stepRow());
    });
    reader.join();
}

}  // namespace

class ConnectionOwnerTest : public StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        gReports.clear();
        previous_ = db::WriteCensus::setReporter(keep);
    }
    void TearDown() override {
        GameApplication::setLoadStageHook(nullptr);
        db::WriteCensus::setReporter(previous_);
        StartupTest::TearDown();
    }
    static std::vector<std::string> said() {
        std::vector<std::string> lines;
        for (const auto& write : gReports)
            lines.push_back(db::WriteCensus::describe(write));
        return lines;
    }

    db::WriteCensus::Reporter previous_ = nullptr;
};

TEST_F(ConnectionOwnerTest, AStatementOfAnotherThreadAfterTheHandOverIsNamedOnce) {
    ASSERT_EQ(start(), std::optional<bool>(true));
    // The engine thread owns both connections now: its reads pass.
    EXPECT_TRUE(readSchema(app()->UserDatabase));
    EXPECT_TRUE(readSchema(app()->ReferenceDatabase));
    EXPECT_TRUE(gReports.empty()) << said().front();

    readOnAnotherThread(app()->UserDatabase);
    ASSERT_EQ(gReports.size(), 1u);
    const std::string line = said().front();
    EXPECT_EQ(line.rfind("census: a statement of the player database run by ", 0), 0u) << line;
    EXPECT_NE(line.find("tests/core/startup/connection_owner_test.cpp:" + std::to_string(kReaderLine)),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("its owner is the engine thread, in GameApplication::finishLoad"), std::string::npos)
        << line;

    // The same pair of functions again says nothing new; the other connection is its own pair.
    readOnAnotherThread(app()->UserDatabase);
    EXPECT_EQ(gReports.size(), 1u);
    readOnAnotherThread(app()->ReferenceDatabase);
    ASSERT_EQ(gReports.size(), 2u);
    EXPECT_EQ(said()[1].rfind("census: a statement of the reference database run by ", 0), 0u) << said()[1];

    // A connection of the test's own belongs to nobody and is not checked.
    sqlite3* own = nullptr;
    ASSERT_EQ(sqlite3_open(playerDatabasePath().c_str(), &own), SQLITE_OK);
    readOnAnotherThread(own);
    sqlite3_close(own);
    EXPECT_EQ(gReports.size(), 2u);
}

TEST_F(ConnectionOwnerTest, AStatementOfAnotherThreadDuringTheLoadIsNamedAndTheLoadStillHolds) {
    launch();
    GameApplication* game = app();
    GameApplication::setLoadStageHook([game](const std::string& stage) {
        if (stage == "player read") readOnAnotherThread(game->UserDatabase);
    });
    ASSERT_EQ(load(), std::optional<bool>(true));
    ASSERT_EQ(gReports.size(), 1u);
    const std::string line = said().front();
    EXPECT_NE(line.find("connection_owner_test.cpp:" + std::to_string(kReaderLine)), std::string::npos)
        << line;
    EXPECT_NE(line.find("its owner is the thread that opened it, in "), std::string::npos) << line;
    EXPECT_NE(line.find("src/core/StartupLoad.cpp"), std::string::npos) << line;
    // The load's own statements before and after passed, and the engine thread has the data now.
    EXPECT_TRUE(readSchema(game->UserDatabase));
    EXPECT_EQ(gReports.size(), 1u);
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
}
