// The census of writes: a player's value written outside a step is found with the function that
// wrote it; the same write inside a step, and the journal's apply after it, are not.
#include "core/db/WriteCensus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbFixture.h"
#include "core/db/RowAccess.h"
#include "core/db/StepSettings.h"
#include "core/db/Transaction.h"
#include "engine/settings.h"

using ::testing::MatchesRegex;

namespace {

std::vector<db::WriteCensus::Write> gFound;

void record(const db::WriteCensus::Write& write) {
    gFound.push_back(write);
}

// A return address inside the function that calls it.
[[gnu::noinline]] const void* returnAddress() {
    return __builtin_return_address(0);
}

[[gnu::noinline]] const void* anotherOpener() {
    return returnAddress();
}

}  // namespace

class WriteCensusTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A settings file the steps can write, so that each step's journal goes with its commit.
        engine::UserDefault::getInstance()->setFilePath(folder + "/UserDefault.xml");
        db::ensureSettingsJournal(user());
        addResource(1, "coins", 10, 100);
        db::WriteCensus::watch(user());
        previous_ = db::WriteCensus::setReporter(record);
        // The writes below stand for the game's own, though a test makes them.
        db::WriteCensus::countHarnessWrites(true);
        db::WriteCensus::forgetReported();
        gFound.clear();
    }
    void TearDown() override {
        db::WriteCensus::countHarnessWrites(false);
        db::WriteCensus::setReporter(previous_);
        DbFixture::TearDown();
    }
    static void spendCoins() {
        ASSERT_EQ(
            sqlite3_exec(db::userDatabase(), "UPDATE resources SET amount = amount - 1 WHERE resourceid = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
    }

    db::WriteCensus::Reporter previous_ = nullptr;
};

TEST_F(WriteCensusTest, StrayWritesAreFoundWithTheirCaller) {
    spendCoins();
    engine::UserDefault::getInstance()->setIntegerForKey("census_probe_keys", 3);
    db::StepSettings::setIntegerForKey("census_probe_spins", 2);

    ASSERT_EQ(gFound.size(), 3u);
    EXPECT_EQ(gFound[0].what, "resources");
    EXPECT_FALSE(gFound[0].setting);
    // The caller is named as a reader looks it up: class, function, arguments, file and line.
    EXPECT_THAT(
        gFound[0].caller,
        MatchesRegex(R"(WriteCensusTest::spendCoins\(\) \(tests/core/db/WriteCensus_test\.cpp:[0-9]+\))"));
    EXPECT_EQ(gFound[1].what, "census_probe_keys");
    EXPECT_TRUE(gFound[1].setting);
    EXPECT_THAT(gFound[1].caller,
                MatchesRegex(R"(WriteCensusTest_StrayWritesAreFoundWithTheirCaller_Test::)"
                             R"(TestBody\(\) \(tests/core/db/WriteCensus_test\.cpp:[0-9]+\))"));
    // The step helper outside a step writes the store at once: still a stray write, named by its caller.
    EXPECT_EQ(gFound[2].what, "census_probe_spins");
    EXPECT_NE(gFound[2].caller.find("StrayWritesAreFoundWithTheirCaller"), std::string::npos)
        << gFound[2].caller;
    EXPECT_EQ(db::WriteCensus::describe(gFound[0]).rfind(
                  "census: unnamed write of resources outside a step by ", 0),
              0u);

    // Each caller and table once: the log is not flooded by a loop.
    spendCoins();
    EXPECT_EQ(gFound.size(), 3u);
}

TEST_F(WriteCensusTest, TheSameWritesInsideAStepAndTheJournalsApplyAreNotFound) {
    {
        db::Transaction step(user(), db::Transaction::Kind::AllOrNothing);
        spendCoins();
        db::StepSettings::setIntegerForKey("census_probe_keys", 4);
    }
    EXPECT_TRUE(gFound.empty()) << db::WriteCensus::describe(gFound.front());
    // The key was set by the journal's apply after the commit.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("census_probe_keys"), 4);
    EXPECT_EQ(number(user(), "SELECT amount FROM resources WHERE resourceid = 1"), 9);

    // What a killed step left in the journal, applied at the next start.
    exec(user(), "BEGIN");
    exec(user(), "INSERT INTO settings_journal (key, kind, value) VALUES ('census_probe_spins', 'int', 7)");
    exec(user(), "COMMIT");
    gFound.clear();
    db::WriteCensus::forgetReported();
    EXPECT_EQ(db::applySettingsJournal(user()), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("census_probe_spins"), 7);
    EXPECT_TRUE(gFound.empty()) << db::WriteCensus::describe(gFound.front());
}

TEST_F(WriteCensusTest, AKeySetStraightInTheStoreDuringAStepIsFound) {
    {
        db::Transaction step(user());
        spendCoins();
        engine::UserDefault::getInstance()->setIntegerForKey("census_probe_keys", 8);
    }
    ASSERT_EQ(gFound.size(), 1u);
    EXPECT_EQ(gFound[0].what, "census_probe_keys");
}

TEST_F(WriteCensusTest, TheHarnessesOwnWritesAndTheRegisteredOnesAreNotCounted) {
    db::WriteCensus::countHarnessWrites(false);
    spendCoins();
    engine::UserDefault::getInstance()->setIntegerForKey("census_probe_keys", 9);
    db::WriteCensus::countHarnessWrites(true);
    engine::UserDefault::getInstance()->setFloatForKey("BgVolume", 0.5f);
    EXPECT_TRUE(gFound.empty()) << db::WriteCensus::describe(gFound.front());
}

TEST_F(WriteCensusTest, AStepAcrossThreadsNamesTheFunctionsThatOpenedBoth) {
    const void* late = returnAddress();
    db::WriteCensus::stepAcrossThreads(anotherOpener(), late);
    ASSERT_EQ(gFound.size(), 1u);
    EXPECT_TRUE(gFound[0].acrossThreads);
    EXPECT_THAT(gFound[0].caller,
                MatchesRegex(R"(WriteCensusTest_AStepAcrossThreadsNamesTheFunctionsThatOpenedBoth_Test::)"
                             R"(TestBody\(\) \(tests/core/db/WriteCensus_test\.cpp:[0-9]+\))"));
    EXPECT_THAT(
        gFound[0].owner,
        MatchesRegex(
            R"(\(anonymous namespace\)::anotherOpener\(\) \(tests/core/db/WriteCensus_test\.cpp:[0-9]+\))"));
}
