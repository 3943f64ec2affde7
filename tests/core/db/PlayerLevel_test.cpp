// Player levels and the player row: the level an experience reaches, the shared level rows, the
// shared player row and what a level-up reports.
#include <gtest/gtest.h>

#include <ostream>

#include "DbFixture.h"
#include "core/db/DBLevel.h"
#include "core/db/DBUserInfo.h"

// Adds to the two databases a view of the recorded reports that leaves out the one a plain
// experience write makes.
class PlayerLevel : public DbFixture {
  protected:
    // Order is kept, so comparing with a list also checks the sequence of a level-up's steps.
    std::vector<std::string> levelUpCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : reports.calls)
            if (call != "updateExperience") calls.push_back(call);
        return calls;
    }
};

// A threshold counts as reached when it is equalled: 99 is still level 1 and 100 is level 2.
// Experience below the first threshold gives level 1, not 0.
TEST_F(PlayerLevel, ExperienceReachesTheHighestThresholdPassed) {
    addLevels({0, 100, 250});
    const std::pair<int, int> cases[] = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {99999, 3}, {-5, 1}};
    for (const auto& [experience, level] : cases)
        EXPECT_EQ(DBLevel::levelIdForExperience(experience), level) << experience;
}

// With three rows, positions 0, -2 and 4 all lie outside and give the last row, level 3. Repeated
// calls return the same object, so a change made through one pointer is seen through the others.
TEST_F(PlayerLevel, SharedLevelRowsGoByPositionAndFallBackOnTheLastRow) {
    addLevels({0, 100, 250});
    EXPECT_EQ(DBLevel::sharedLevelWithId(1)->levelid, 1);
    EXPECT_EQ(DBLevel::sharedLevelWithId(0)->levelid, 3);
    EXPECT_EQ(DBLevel::sharedLevelWithId(-2)->levelid, 3);
    EXPECT_EQ(DBLevel::sharedLevelWithId(4)->levelid, 3);
    EXPECT_EQ(DBLevel::sharedLevelWithId(2).get(), DBLevel::sharedLevelWithId(2).get());
    EXPECT_EQ(DBLevel::create(2).get(), DBLevel::sharedLevelWithId(2).get());
    EXPECT_EQ(DBLevel::sharedLevelWithId(2)->habitatLimit, 3);
}

// With no last row to fall back on the result is null, so callers can't rely on a row when the
// table is empty.
TEST_F(PlayerLevel, WithoutLevelsThereIsNoRowAndNoLevel) {
    EXPECT_EQ(DBLevel::sharedLevelWithId(1), nullptr);
    EXPECT_EQ(DBLevel::levelIdForExperience(500), 0);
}

// The player's table stops at level 2, so reading it would give 2 for 600 experience; the
// reference table gives 4.
TEST_F(PlayerLevel, LevelIdsComeFromTheShippedCopyNotThePlayersOlderFile) {
    addLevels({0, 100, 250, 500});
    exec(user(),
         "CREATE TABLE levels (levelid INTEGER PRIMARY KEY, experience INTEGER);"
         "INSERT INTO levels VALUES (1, 0); INSERT INTO levels VALUES (2, 100);");
    EXPECT_EQ(DBLevel::levelIdForExperience(600), 4);
    EXPECT_EQ(DBLevel::sharedLevelWithId(0)->levelid, 4);
}

// Unlike the shared rows, an unknown level here gives a blank row with level id 0 and "0" texts,
// not the last level.
TEST_F(PlayerLevel, SecondLevelViewReadsColumnsAsTextAndHandsOutCopies) {
    addLevels({0, 100});
    const auto& all = DBLevels::getAllLevels();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->levelid, 2);
    EXPECT_EQ(all[1]->experience, 100);
    EXPECT_EQ(all[1]->text4, "3");  // the habitat limit, read as text
    auto copy = DBLevels::getLevels(2);
    EXPECT_NE(copy.get(), all[1].get());
    EXPECT_EQ(copy->text4, "3");
    EXPECT_EQ(DBLevels::getLevels(9)->levelid, 0);
    EXPECT_EQ(DBLevels::create(9)->text3, "0");
    EXPECT_EQ(copy->show(), copy.get());
}

// The scripted step has to insert the player itself, since TestLists only counts the call and runs
// the callback. The second sharedManager call must return the same object without creating a
// player again.
TEST_F(PlayerLevel, AnEmptyUsersTableCreatesTheNewPlayerOnce) {
    addLevels({0, 100});
    lists.onNewUser = [this] { addUser(0, 1); };
    DBUserInfo* player = DBUserInfo::sharedManager();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->uid, 0);
    EXPECT_EQ(player->levelInfo->levelid, 1);
    EXPECT_EQ(player->nextLevelInfo->levelid, 2);
    EXPECT_EQ(DBUserInfo::sharedManager(), player);
    EXPECT_EQ(lists.newUserCalls, 1);
}

// No callback is set, so the new-player step stores nothing. The shared row then has uid 0, while
// initUserInfo returns null for the same state.
TEST_F(PlayerLevel, WithNoPlayerStoredTheSharedRowIsEmptyNotNull) {
    DBUserInfo* player = DBUserInfo::sharedManager();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->uid, 0);
    EXPECT_EQ(DBUserInfo::initUserInfo(), nullptr);
}

// 10 + 80 is 90, short of the 100 that level 2 needs, so only the experience report is made.
TEST_F(PlayerLevel, ExperienceBelowTheNextThresholdIsOnlyWritten) {
    addLevels({0, 100, 250});
    addUser(10, 1);
    DBUserInfo* player = DBUserInfo::sharedManager();
    player->experience += 80;
    player->updateUserDatabase(player->uid);
    EXPECT_EQ(number(user(), "SELECT experience FROM users"), 90);
    EXPECT_EQ(player->levelid, 1);
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"updateExperience"}));

    reports.calls.clear();
    // The same write in view mode 0 makes no report at all.
    app->viewMode = 0;
    player->updateUserDatabase(player->uid);
    EXPECT_TRUE(reports.calls.empty());
}

// Level 5 starts at 40, so 45 reaches it. The panel and the challenges come in only when the level
// reached is 6 or more.
TEST_F(PlayerLevel, FromFourToFiveSendsTheEventWithoutPanelOrChallenges) {
    addLevels({0, 10, 20, 30, 40, 50, 60, 70, 80});
    addUser(35, 4);
    DBUserInfo* player = DBUserInfo::sharedManager();
    player->experience = 45;
    player->updateUserDatabase(player->uid);
    EXPECT_EQ(levelUpCalls(),
              (std::vector<std::string>{"reloadGoals", "analytics LevelComplete_5 0 0 1", "piggyBank 2 3"}));
    EXPECT_EQ(number(user(), "SELECT levelid FROM users"), 5);
}

// The stored level 6 lags behind, as 65 is already past level 7's start at 60. At 75 the level is
// looked up afresh and lands on 8, which starts at 70, so the steps run once and the event names
// only level 8.
TEST_F(PlayerLevel, OneGainPastSevenAndEightEndsAtEightWithOneRun) {
    addLevels({0, 10, 20, 30, 40, 50, 60, 70, 80});
    addUser(65, 6);
    DBUserInfo* player = DBUserInfo::sharedManager();
    player->experience = 75;
    player->updateUserDatabase(player->uid);
    EXPECT_EQ(levelUpCalls(),
              (std::vector<std::string>{"reloadGoals", "openLevelUpPanel", "analytics LevelComplete_8 0 0 1",
                                        "piggyBank 2 3", "restoreAllChallenge"}));
    // The shared row follows the stored row, with its level rows.
    EXPECT_EQ(player, DBUserInfo::sharedManager());
    EXPECT_EQ(player->levelid, 8);
    EXPECT_EQ(player->levelInfo->levelid, 8);
    EXPECT_EQ(player->nextLevelInfo->levelid, 9);
    EXPECT_EQ(number(user(), "SELECT levelid FROM users"), 8);
}

// There is no fourth row, so the next level falls back on the last one and is the same object as
// the current level. That must not be taken for a level still to be reached, even at 5000
// experience.
TEST_F(PlayerLevel, AtTheLastLevelExperienceIsWrittenAndNoLevelUpRuns) {
    addLevels({0, 10, 20});
    addUser(25, 3);
    DBUserInfo* player = DBUserInfo::sharedManager();
    EXPECT_EQ(player->nextLevelInfo.get(), player->levelInfo.get());
    player->experience = 5000;
    player->updateUserDatabase(player->uid);
    EXPECT_EQ(levelUpCalls(), std::vector<std::string>{});
    EXPECT_EQ(number(user(), "SELECT experience FROM users"), 5000);
}

// The argument picks the row to overwrite and the member supplies its new key: the object loaded
// as player 1 replaces row 2, which becomes uid 3, and row 1 keeps its experience of 0. Callers
// updating a player in place must pass that player's own uid.
TEST_F(PlayerLevel, UpdateWritesTheRowOfTheArgumentAndTheKeyFromTheMember) {
    addLevels({0, 100});
    addUser(0, 1);
    exec(user(), "INSERT INTO users VALUES (2, 0, 1, 0, 0, 1, 5, '0', '0', '0', '0', '0')");
    DBUserInfo row(1);
    row.experience = 50;
    row.visitat = int64_t{4'102'444'800};  // 2100-01-01: beyond 32 bits
    row.uid = 3;
    row.updateUserDatabase(2);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM users WHERE uid=3 AND experience=50"), 1);
    // Read as text because number() would cut the value to 32 bits.
    EXPECT_EQ(text(user(), "SELECT visitat FROM users WHERE uid=3"), "4102444800");
    EXPECT_EQ(number(user(), "SELECT experience FROM users WHERE uid=1"), 0);
}

// One gain: the stored level and experience, the experience it rises to, and the level-up reports
// and stored level expected afterwards. The reports leave out "updateExperience", as levelUpCalls
// does.
struct ThresholdCase {
    int level;
    int experience;
    int gainTo;
    std::vector<std::string> calls;
    int levelAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ThresholdCase; without it a failing case prints as raw bytes.
void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << "level " << c.level << " at " << c.experience << " gains to " << c.gainTo;
}

class LevelGates : public PlayerLevel, public ::testing::WithParamInterface<ThresholdCase> {};

// Thresholds 0, 10, 20 ... : level n starts at 10 * (n - 1) experience.
TEST_P(LevelGates, AGainExactlyOnAThresholdReachesItAndThePanelWaitsForLevelSix) {
    const ThresholdCase& c = GetParam();
    addLevels({0, 10, 20, 30, 40, 50, 60, 70, 80});
    addUser(c.experience, c.level);
    DBUserInfo* player = DBUserInfo::sharedManager();
    player->experience = c.gainTo;
    player->updateUserDatabase(player->uid);
    EXPECT_EQ(levelUpCalls(), c.calls);
    EXPECT_EQ(number(user(), "SELECT levelid FROM users"), c.levelAfter);
}

// The last two cases bracket one threshold: from 45, a gain to 50 reaches level 6 with panel and
// challenges, while 49 falls one short and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Gains, LevelGates,
    ::testing::Values(
        ThresholdCase{1, 9, 10, {"reloadGoals", "analytics LevelComplete_2 0 0 1", "piggyBank 2 3"}, 2},
        ThresholdCase{4, 39, 40, {"reloadGoals", "analytics LevelComplete_5 0 0 1", "piggyBank 2 3"}, 5},
        ThresholdCase{5,
                      45,
                      50,
                      {"reloadGoals", "openLevelUpPanel", "analytics LevelComplete_6 0 0 1", "piggyBank 2 3",
                       "restoreAllChallenge"},
                      6},
        ThresholdCase{5, 45, 49, {}, 5}));

// One more than 2147483647 doesn't fit an int, so the next level must be found without that sum
// wrapping; it falls back on the last row, level 3. The experience is still written, and 500
// starts no level-up although it passes every threshold.
TEST_F(PlayerLevel, TheLargestStoredLevelIsTheLastLevelWithoutOverflow) {
    addLevels({0, 10, 20});
    addUser(0, 1);
    exec(user(), "UPDATE users SET levelid=2147483647");
    DBUserInfo player(1);
    EXPECT_EQ(player.levelid, 2147483647);
    ASSERT_NE(player.nextLevelInfo, nullptr);
    EXPECT_EQ(player.nextLevelInfo->levelid, 3);
    player.experience = 500;
    player.updateUserDatabase(1);
    EXPECT_EQ(levelUpCalls(), std::vector<std::string>{});
    EXPECT_EQ(number(user(), "SELECT experience FROM users"), 500);
}
