// The goal chain as the island lives it: reports advance goals, groups pay together, the tutorial
// ends once, the lists offer one goal per subject, texts and icons fill in, and the popup and
// the gift show what a goal pays.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/DBResources.h"
#include "core/db/GameReports.h"
#include "core/db/KilledWrite.h"
#include "core/db/RefusedWrite.h"
#include "core/db/Statement.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/sprite.h"
#include "goals/GoalGift.h"
#include "goals/GoalList.h"
#include "goals/GoalList_2.h"
#include "goals/GoalNotification.h"
#include "goals/GoalPanel.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "ui/UiMetrics.h"

namespace {

// A goal as the cases write it, filled by position: {1, 209, "0", 1, 7, 0, 1, "1,500", 40} is goal
// 1 of type 209 with amount 1, in group 7, outside the tutorial, from level 1, paying 500 of
// resource 1 and 40 experience. Changing the order of the fields silently changes the meaning of
// those lists, since most neighbours are ints.
struct Row {
    int id;
    int type;
    std::string target;
    int required;
    // Goals that share this number are paid together, so a case that wants a goal paid at once
    // gives it a number of its own.
    int group;
    int tutorial = 0;
    int level = 1;
    // Items are "resource,amount" and are separated by semicolons: "1,500;2,5" is 500 coins and 5
    // gems.
    std::string reward = "1,10";
    int experience = 0;
    int hidden = 0;
    std::string text = "Goal";
};

// Goal definitions live in the reference database and the player's progress in the user database,
// linked by the goal's id. The helpers write definitions, read the stored progress with stored()
// and the loaded progress with step(), so a case can tell whether the two agree.
class GoalChainTest : public HudTest {
  protected:
    // The shipped goals replaced by these, with no progress stored, and the lists rebuilt.
    void useGoals(const std::vector<Row>& rows) {
        // The old progress has to go before the goals are loaded: a row left from an earlier goal
        // with the same id would be taken as this goal's progress.
        exec(app()->UserDatabase, "DELETE FROM my_goals");
        writeGoals(rows);
    }
    // The copy of the shipped database is read-only to the game and made again at each start:
    // the goals are written through a connection of the test's own.
    void writeGoals(const std::vector<Row>& rows) {
        // The path is taken from the game's own connection, so both connections open the same
        // file. An ASSERT here leaves only this helper, not the case that called it.
        sqlite3* own = nullptr;
        ASSERT_EQ(sqlite3_open(sqlite3_db_filename(app()->ReferenceDatabase, "main"), &own), SQLITE_OK);
        exec(own, "DELETE FROM goals");
        for (const Row& r : rows) {
            // The INSERT names no columns, so it depends on the table's column order and count.
            // The twelve bound values fill the question marks from left to right, and the last
            // column takes the goal's id again.
            db::Statement s(own,
                            "INSERT INTO goals VALUES (?, ?, ?, '', ?, 0, ?, ?, ?, ?, ?, ?, '0', ?, "
                            "'0', '0', '0', '0', '0', '0', '0', '0', '0', ?)");
            s.bind(1, r.id), s.bind(2, r.type), s.bind(3, r.text), s.bind(4, r.level), s.bind(5, r.group);
            s.bind(6, r.tutorial), s.bind(7, r.target), s.bind(8, r.required), s.bind(9, r.reward);
            s.bind(10, r.experience), s.bind(11, r.hidden), s.bind(12, r.id);
            EXPECT_TRUE(s.stepDone()) << r.id;
        }
        sqlite3_close(own);
        // The lists in memory still hold the former goals until this load. It comes after the
        // close, when the new rows are committed, and it also adds the player rows the new goals
        // lack.
        goal()->findAllGoal();
    }
    static void exec(sqlite3* database, const char* sql) {
        ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The column name is joined into the SQL because a name can't be bound, so pass only a plain
    // column name. A goal with no player row gives -1, which no goal status used here equals.
    int stored(const std::string& column, int goalId) const {
        db::Statement s(app()->UserDatabase, ("SELECT " + column + " FROM my_goals WHERE goalid=?").c_str());
        s.bind(1, goalId);
        return s.stepRow() ? s.columnInt(0) : -1;
    }
    static Goal* goal() { return Goal::sharedManager(); }
    // The in-memory step of an active goal, -1 when it is not active.
    static int step(int goalId) {
        for (const auto& pair : goal()->activeGoals)
            if (pair->goalInfo->goalid == goalId) return pair->myGoal->goal_current_step;
        return -1;
    }
    // Counts from the start of the recorded calls, not from a mark, so a case that cares about
    // later events compares with an earlier count. The check for empty arguments guards args[0].
    static size_t events(const std::string& name) {
        size_t n = 0;
        for (const auto& call : java::Bridge::calls())
            if (call.method == "logAnalyticEvent" && !call.args.empty() && call.args[0] == name) ++n;
        return n;
    }
    // Looks only at direct children of the HUD, which is where the popups are put.
    size_t popups() const {
        size_t n = 0;
        for (engine::Node* child : hud()->getChildren())
            if (dynamic_cast<GoalNotification*>(child)) ++n;
        return n;
    }
};

TEST_F(GoalChainTest, TheFirstLoadStoresOnePlayerRowPerGoalAndLaterLoadsNone) {
    launch();
    useGoals({{1, 14, "0", 100, 1}, {2, 14, "0", 500, 2}, {3, 15, "5001", 100, 3}});
    const auto rows = [this] {
        std::vector<std::tuple<int, int, int>> out;
        db::Statement s(app()->UserDatabase,
                        "SELECT goalid, goal_status, goal_current_step FROM my_goals ORDER BY goalid");
        while (s.stepRow())
            out.emplace_back(s.columnInt(0), s.columnInt(1), s.columnInt(2));
        return out;
    };
    const std::vector<std::tuple<int, int, int>> first = rows();
    ASSERT_EQ(first.size(), 3u);
    // The rows come sorted by id and the ids run from 1, so index 0 must be goal 1. Step 0 and
    // status 0 are the state of a goal not yet begun.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], std::make_tuple(static_cast<int>(i) + 1, 0, 0));

    // The player gets partway through the first goal; a later load keeps that progress and
    // writes no row at all (not even the same values again).
    Goal::checkGoalCompletion(14, "0", 40);
    // 40 of 100 leaves the goal active. A finished goal would drop out of the active list, and
    // step(1) at the end would give -1.
    ASSERT_EQ(stored("goal_current_step", 1), 40);
    const std::vector<std::tuple<int, int, int>> played = rows();
    // SQLite's total counts each row inserted, updated or deleted on this connection, even when an
    // update writes the same values. Comparing the rows alone would miss such a write.
    const int writesBefore = sqlite3_total_changes(app()->UserDatabase);
    goal()->findAllGoal();
    EXPECT_EQ(sqlite3_total_changes(app()->UserDatabase), writesBefore);
    EXPECT_EQ(rows(), played);
    EXPECT_EQ(step(1), 40);
}

TEST_F(GoalChainTest, AReportAdvancesTheFirstMatchingGoalUpToItsAmount) {
    launch();
    useGoals({{1, 14, "0", 100, 1}, {2, 14, "0", 500, 2}, {3, 15, "5001", 100, 3}, {4, 51, "12,30", 2, 4}});
    // 150 is more than the 100 goal 1 needs. The spare 50 must not pass to goal 2, although it has
    // the same type and target.
    Goal::checkGoalCompletion(14, "0", 150);
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_EQ(step(2), 0) << "one report advances one goal";

    Goal::checkGoalCompletion(15, "5001", 90);
    // 90 + 50 would be 140, but the stored step stops at the required 100.
    Goal::checkGoalCompletion(15, "5001", 50);
    EXPECT_EQ(stored("goal_current_step", 3), 100);

    // The pair matches in either order, so "30,12" counts for the target "12,30". The goal needs
    // 2, so it stays active at 1 and its step can still be read below.
    Goal::checkGoalCompletion(51, "30,12", 1);
    EXPECT_EQ(step(4), 1);
    // One wrong number in the pair, a different type with the right pair, and a type with no goal
    // at all: each must leave the step at 1.
    Goal::checkGoalCompletion(51, "12,31", 1);
    Goal::checkGoalCompletion(52, "12,30", 1);
    Goal::checkGoalCompletion(999, "0", 1);
    EXPECT_EQ(step(4), 1);
}

// The goal lists read the player's rows without their spare texts; a step stored from a listed
// goal leaves those texts as they were stored.
TEST_F(GoalChainTest, AStepStoredFromTheListKeepsTheRowsSpareTexts) {
    launch();
    useGoals({{1, 14, "0", 500, 1}});
    // The texts are written behind the manager's back, so the lists are loaded again before the
    // report. If the step were stored by writing the whole row back from the listed goal, these
    // texts would be lost.
    exec(app()->UserDatabase, "UPDATE my_goals SET ext3='kept', ext9='too' WHERE goalid=1");
    goal()->findAllGoal();
    Goal::checkGoalCompletion(14, "0", 200);
    EXPECT_EQ(step(1), 200);
    db::Statement s(app()->UserDatabase, "SELECT ext1, ext3, ext9 FROM my_goals WHERE goalid=1");
    ASSERT_TRUE(s.stepRow());
    EXPECT_EQ(s.columnText(0), "0");
    EXPECT_EQ(s.columnText(1), "kept");
    EXPECT_EQ(s.columnText(2), "too");
}

TEST_F(GoalChainTest, EveryStepIsStoredSoARebuildAndARestartKeepIt) {
    launch();
    const std::vector<Row> rows = {{1, 14, "0", 500, 1}, {2, 209, "0", 1, 2}};
    useGoals(rows);
    const size_t from = mark();
    Goal::checkGoalCompletion(14, "0", 300);
    EXPECT_EQ(countSince(from, "Goal: 1 300/500"), 1u);
    // Paying goal 2 makes the manager rebuild its lists from the database. Goal 1 then shows 300
    // only if the earlier report was stored and not just kept in memory.
    Goal::checkGoalCompletion(209, "0", 1);
    EXPECT_EQ(countSince(from, "Goal: paid 2"), 1u);
    EXPECT_EQ(step(1), 300) << "after the lists were rebuilt";
    restart();
    // The restart brings the shipped goals back, so these are written again. writeGoals is used
    // rather than useGoals because the latter would delete the progress being checked.
    writeGoals(rows);
    EXPECT_EQ(step(1), 300);
}

TEST_F(GoalChainTest, AGroupWaitsForItsLastGoalThenPaysEveryGoalOnce) {
    launch();
    // Goals 1 and 2 share group 7 and pay different resources, so each one's payment can be seen
    // apart. Goal 3 is alone in group 8.
    useGoals(
        {{1, 209, "0", 1, 7, 0, 1, "1,500", 40}, {2, 206, "0", 1, 7, 0, 1, "2,5", 60}, {3, 205, "0", 1, 8}});
    const int coins = DBResources::amountOfResource(1), gems = DBResources::amountOfResource(2);
    const int experience = DBUserInfo::sharedManager()->experience;
    Goal::checkGoalCompletion(209, "0", 1);
    run->advance(0.1);
    // Status 1 is a finished goal that waits for the rest of its group, and status 3 is a paid
    // one.
    EXPECT_EQ(stored("goal_status", 1), 1);
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);

    const size_t from = mark();
    Goal::checkGoalCompletion(206, "0", 1);
    run->advance(0.1);
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_EQ(stored("goal_status", 2), 3);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 500);
    EXPECT_EQ(DBResources::amountOfResource(2), gems + 5);
    // 40 from goal 1 and 60 from goal 2: the goal that had been waiting pays its experience too.
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 100);
    EXPECT_EQ(events("Goal_Complete_1"), 1u);
    EXPECT_EQ(events("Goal_Complete_2"), 1u);
    // Both goals are paid and each sends its own event, but the group shows one popup.
    EXPECT_EQ(popups(), 1u);
    EXPECT_EQ(countSince(from, "Goal: paid"), 2u);
    EXPECT_EQ(goal()->activeGoals.size(), 1u);

    // A group of one pays at once.
    Goal::checkGoalCompletion(205, "0", 1);
    EXPECT_EQ(stored("goal_status", 3), 3);
    // With goals 1 and 2 paid before it, this was the last one. Paid goals leave the lists, so
    // nothing remains.
    EXPECT_TRUE(goal()->allGoals.empty());
}

TEST_F(GoalChainTest, AProcessKilledInsideAGroupPaymentLeavesAllOfItOrNone) {
    launch();
    const std::vector<Row> rows = {{1, 209, "0", 1, 7, 0, 1, "1,500", 40},
                                   {2, 206, "0", 1, 7, 0, 1, "2,5", 60}};
    useGoals(rows);
    // Goal 1 is finished in a step of its own before the kill, so its status 1 must survive while
    // everything written by the second report is undone.
    Goal::checkGoalCompletion(209, "0", 1);
    const int coins = DBResources::amountOfResource(1);
    const int experience = DBUserInfo::sharedManager()->experience;
    // Killed as the experience is written: after both goals and the coins.
    ASSERT_TRUE(
        db_test::killedAtWrite(SQLITE_UPDATE, "users", [&] { Goal::checkGoalCompletion(206, "0", 1); }));
    // The values are read after a restart, so they come from what the database kept and not from
    // memory.
    restart();
    writeGoals(rows);
    EXPECT_EQ(stored("goal_status", 1), 1);
    EXPECT_EQ(stored("goal_status", 2), 0);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience);
    // The payment then runs in full.
    Goal::checkGoalCompletion(206, "0", 1);
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 500);
}

// A goal paid inside a larger step (a skip for gems, a feature's own step) tells the score bar and
// the goal lists nothing until that step is stored: one lost after the payment shows only what is
// stored, one that holds reports the payment once, after its commit.
TEST_F(GoalChainTest, AGoalPaidInsideALargerStepReportsOnlyOnceThatStepIsStored) {
    launch();
    const std::vector<Row> rows = {{1, 209, "0", 1, 7, 0, 1, "1,500", 40}};
    struct Case {
        const char* name;
        bool lostAfterThePayment;
        int paid;
        int status;
    };
    for (const Case& c : {Case{"lost after the payment", true, 0, 0}, Case{"stored", false, 500, 3}}) {
        SCOPED_TRACE(c.name);
        // Run for each case, because the second one needs goal 1 unpaid again whatever the first
        // left behind.
        useGoals(rows);
        const int coins = DBResources::amountOfResource(1);
        GameReportsRecorder reports;
        GameReports* before = &GameReports::shared();
        // The recorder is local to this pass of the loop. The former receiver must be put back
        // before the pass ends, or the game would report to an object that is gone.
        GameReports::install(&reports);
        std::vector<std::string> reportedInside;
        bool held = false;
        {
            // Holds the refusal only for the first case. The inner block ends it before the
            // results are read and before the next case runs.
            std::optional<db_test::RefusedWrite> refused;
            if (c.lostAfterThePayment) refused.emplace(app()->UserDatabase, "INSERT", "settings_journal");
            // The refused insert is the journal row of the setting written last, so the larger
            // step fails when the payment inside it has already been made. runStep returns whether
            // the step was stored.
            held = db::runStep([&] {
                Goal::checkGoalCompletion(209, "0", 1);
                // A copy taken while the step is still open. Looking at the recorder afterwards
                // couldn't show whether a report came before or after the commit.
                reportedInside = reports.calls;
                // What the larger step writes after the goal's payment.
                db::StepSettings::setIntegerForKey("laterInTheStep", 1);
            });
        }
        GameReports::install(before);
        EXPECT_EQ(held, !c.lostAfterThePayment);
        EXPECT_EQ(reportedInside, std::vector<std::string>{}) << "reported before the step was stored";
        EXPECT_EQ(DBResources::amountOfResource(1), coins + c.paid);
        EXPECT_EQ(stored("goal_status", 1), c.status);
        // A lost step still gives one report of each kind, because the displays are set back to
        // the stored values. A stored step must report the resource exactly once, not once inside
        // and again after the commit.
        if (c.lostAfterThePayment)
            EXPECT_EQ(reports.calls, (std::vector<std::string>{"updateResource", "updateExperience"}))
                << "only the read-back of what is stored";
        else
            EXPECT_EQ(std::count(reports.calls.begin(), reports.calls.end(), "updateResource"), 1);
    }
}

TEST_F(GoalChainTest, TheLastTutorialGoalEndsTheTutorialOncePerInstall) {
    // Has to be set before launch(), which starts the player in or past the tutorial.
    pastTutorial = false;
    launch();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    ASSERT_FALSE(goal()->tutorialGoals.empty()) << "a new player starts in the tutorial";
    const std::vector<Row> rows = {
        {1, 209, "0", 1, 1, 1, 1, "1,10", 0, 0}, {2, 206, "0", 1, 2, 1, 1}, {3, 14, "0", 99, 3}};
    useGoals(rows);
    ASSERT_EQ(goal()->tutorialGoals.size(), 2u);
    bar()->inAppPack2TimeLeft = 0;
    const size_t from = mark();
    Goal::checkGoalCompletion(209, "0", 1);
    EXPECT_EQ(events("tutorial_complete"), 0u);
    EXPECT_EQ(popups(), 0u) << "a tutorial goal has no popup";
    Goal::checkGoalCompletion(206, "0", 1);
    EXPECT_EQ(events("tutorial_complete"), 1u);
    EXPECT_EQ(settings->getIntegerForKey("tutorial_complete"), 1);
    EXPECT_EQ(countSince(from, "GameHud: panel 114"), 1u);
    EXPECT_EQ(countSince(from, "GameHud: panel 604"), 1u);
    // An ordinary report with the tutorial list already empty: an empty list alone must not set
    // off the ending again.
    Goal::checkGoalCompletion(14, "0", 1);
    EXPECT_EQ(countSince(from, "GameHud: panel 114"), 1u);
    restart();
    writeGoals(rows);
    EXPECT_TRUE(goal()->tutorialGoals.empty());
    const size_t later = mark();
    // Counted after the restart and compared with the same count later, so it makes no difference
    // whether the recorded calls were kept across it.
    const size_t sent = events("tutorial_complete");
    Goal::checkGoalCompletion(14, "0", 1);
    EXPECT_EQ(countSince(later, "GameHud: panel 114"), 0u);
    EXPECT_EQ(events("tutorial_complete"), sent);
}

TEST_F(GoalChainTest, TheListOffersOneGoalPerSubjectFinishedFirstAndNeverAHiddenOne) {
    launch();
    // Goals 1 and 3 have the same type and target, and 3 asks for 20 instead of 40. Goals 4 and 5
    // share the 7, and 5 has the smaller second number. Goals 6 and 7 count as one subject, kept
    // with 11 rather than 12 although 7 has the lower level, so the level doesn't decide. Goal 10
    // needs level 9.
    useGoals({{1, 34, "12", 40, 1, 0, 5},
              {2, 14, "0", 10, 2, 0, 4},
              {3, 34, "12", 20, 3, 0, 3},
              {4, 41, "7,10", 1, 4, 0, 3},
              {5, 41, "7,5", 1, 5, 0, 2},
              {6, 104, "11", 1, 6, 0, 2},
              {7, 104, "12", 1, 7, 0, 1},
              {8, 14, "0", 10, 8, 0, 1, "1,10", 0, 1},
              {9, 209, "0", 1, 9, 0, 1},
              {10, 209, "0", 1, 9, 0, 9}});
    // A first load stores each goal's row: step 0, status 0.
    EXPECT_EQ(stored("goal_status", 9), 0);
    EXPECT_EQ(stored("goal_current_step", 9), 0);
    Goal::checkGoalCompletion(209, "0", 1);  // goal 9 waits for goal 10, above the level
    std::vector<int> ids;
    for (const auto& pair : GoalData::loadGoalListData(5))
        ids.push_back(pair->goalInfo->goalid);
    // Goal 9 leads because it is finished. The others stand where their subject first appears: 3
    // in the place of 1, then 2, then 5 in the place of 4, then 6.
    EXPECT_EQ(ids, (std::vector<int>{9, 3, 2, 5, 6}));
    for (const auto& pair : GoalData::loadAllGoals())
        EXPECT_NE(pair->goalInfo->goalid, 8) << "hidden";
}

TEST_F(GoalChainTest, TextsTakeProductNamesNumbersAndTheThemeWord) {
    launch();
    // This local hides the fixture's goal() for the rest of the case. It is filled in again for
    // every entry and never stored.
    DBGoals goal;
    struct Case {
        int type;
        std::string target;
        std::string text;
        std::string expected;
    } cases[] = {
        {13, "5001,3", "Upgrade %@ Habitat to level %d", "Upgrade Rockhollow Habitat to level 3"},
        {34, "1101", "Harvest %d from %@", "Harvest 40 from Sunberries"},
        {51, "3001,3002", "Breed %@ Dragon and %@ Dragon", "Breed Pebble Monster and Cinder Monster"},
        {51, "3001,3002", "Breed %@", "Breed %@"},
        {209, "0", "A dragon for a Dragon", "A Monster for a Monster"},
    };
    app()->themeWord = "Monster";
    for (const auto& c : cases) {
        goal.goal_type = c.type;
        goal.goal_target = c.target;
        goal.goal_required = 40;
        EXPECT_EQ(Goal::convertedString(c.text, &goal), c.expected) << c.type;
    }
    struct Icon {
        int type;
        std::string target;
        std::string path;
    } icons[] = {{11, "5003", "Images/Habitat/Icon/i5003.png"},
                 {35, "1002,2", "Images/Farm/Icon/i1002.png"},
                 {51, "1,2", "Images/Store/GoalList/bg-goal-breed-icon.png"},
                 {101, "11", "Images/Store/GoalList/bg-goal-battle-icon.png"},
                 {77, "0", "Images/Store/GoalList/bg-goal-default_2.png"}};
    for (const auto& c : icons) {
        goal.goal_type = c.type;
        goal.goal_target = c.target;
        EXPECT_EQ(Goal::getGoalIconName(&goal), c.path) << c.type;
    }
}

TEST_F(GoalChainTest, ThePopupShowsEachRewardThenExperienceAndGoesAfterItsTime) {
    launch();
    useGoals({{1, 209, "0", 1, 1, 0, 1, "1,500;2,5", 40}});
    Goal::checkGoalCompletion(209, "0", 1);
    ASSERT_EQ(popups(), 1u);
    auto* popup = dynamic_cast<GoalNotification*>(hud()->getChildByName("GoalNotification"));
    ASSERT_NE(popup, nullptr);
    engine::Node* rewards = popup->getChildByName("rewards");
    // Two rewards and the experience, placed in one row 90 scaled units apart, at 0, 90 and 180.
    ASSERT_EQ(rewards->getChildren().size(), 3u);
    const float s = app()->scaleFactor;
    std::vector<std::string> amounts;
    for (size_t i = 0; i < 3; ++i) {
        engine::Node* item = rewards->getChildren()[i];
        EXPECT_FLOAT_EQ(item->getPositionX(), static_cast<float>(i) * 90 * s);
        amounts.push_back(dynamic_cast<engine::Label*>(item->getChildByName("lblReward"))->getString());
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"500", "5", "40"}));
    // No time has passed since the popup appeared, so these steps bracket its life: still there at
    // 4.7 seconds and gone by 4.8.
    run->advance(4.7);
    EXPECT_EQ(popups(), 1u);
    run->advance(0.1);
    EXPECT_EQ(popups(), 0u);
}

TEST_F(GoalChainTest, TheGiftReportsItsGoalWhenClaimedAndOneIsOpenAtATime) {
    launch();
    useGoals({{1, 201, "0", 1, 1, 1, 1, "2,5"}});
    ASSERT_EQ(goal()->tutorialGoals.size(), 1u);
    GoalGift* gift = GoalGift::create(goal()->tutorialGoals.front());
    hud()->addChild(gift, 1);
    EXPECT_EQ(GoalGift::sharedManager(), gift);
    // The goal pays 5 gems and no experience, and the gift adds no item for the missing
    // experience.
    EXPECT_EQ(gift->getChildByName("rewards")->getChildren().size(), 1u);
    const size_t from = mark();
    // The claim pays nothing by itself: it reports type 201 with amount 1, and that report
    // completes the goal. The gift leaves the HUD here, so its pointer is only compared above and
    // not used again.
    tapOn(gift->findDescendant("btnClaim"));
    EXPECT_EQ(GoalGift::sharedManager(), nullptr);
    EXPECT_EQ(hud()->getChildByName("GoalGift"), nullptr);
    EXPECT_EQ(countSince(from, "Goal: report 201 \"0\" 1"), 1u);
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_TRUE(goal()->tutorialGoals.empty());
}

TEST_F(GoalChainTest, TheGoalListButtonWaitsForLevel4OrAGoalListStep) {
    launch();
    const float s = app()->scaleFactor;
    // Below level 4 the button is parked past the left edge of the screen.
    EXPECT_FLOAT_EQ(goal()->goalListMenu->getPositionX(), -100 * s);
    setLevel(4);
    EXPECT_TRUE(flag("IsShowGoalListButton"));
    EXPECT_GT(goal()->goalListMenu->getPositionX(), 0);
    EXPECT_FLOAT_EQ(goal()->goalListMenu->getPositionY(), app()->winSize.height - 102 * s);
    // Removed with the HUD.
    GameHud* old = hud();
    // The extra hold keeps the HUD alive after its removal, which shows that the manager goes when
    // the HUD is removed and not when its memory is freed.
    old->retain();
    old->removeFromParentAndCleanup(true);
    EXPECT_EQ(Goal::sharedManager(), nullptr);
    old->release();
}

TEST_F(GoalChainTest, AGarbledRewardPaysItsReadableItemsAndTheGoalCompletes) {
    launch();
    // Only "1,50" has both a resource and an amount. "nonsense" and the lone "2" are passed over
    // without stopping the payment or the goal.
    useGoals({{1, 209, "0", 1, 1, 0, 1, "1,50;nonsense;2"}});
    const int coins = DBResources::amountOfResource(1);
    Goal::checkGoalCompletion(209, "0", 1);
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 50);
}

TEST_F(GoalChainTest, TheGoalListButtonOpensTheListOnlyOnAGoalListStepOrOutsideTheTutorial) {
    launch();
    struct Case {
        int tutorialType;  // 0: no tutorial
        int touchMode;
        bool opens;
    } cases[] = {{0, 1, true}, {0, 7, false}, {202, 1, true}, {204, 1, true}, {14, 1, false}};
    // The button comes in from level 4.
    setLevel(4);
    for (const auto& c : cases) {
        if (c.tutorialType)
            startTutorial(c.tutorialType);
        else
            goal()->tutorialGoals.clear();
        // Run after the tutorial state is changed, so that the button is placed for this entry
        // before it is looked for.
        goal()->showGoalListButton();
        app()->touchMode = c.touchMode;
        const size_t from = mark();
        // Where it opens nothing, a tutorial may hold the tap before the button does.
        if (c.opens)
            tapOn(goal()->goalListItem);
        else
            ASSERT_TRUE(taps::where(*run, goal()->goalListItem));
        EXPECT_EQ(countSince(from, "GameHud: panel 109"), c.opens ? 1u : 0u) << c.tutorialType;
        // An open list would lie over the button in the next entry, so it is closed first.
        if (c.opens) tapOn(taps::crossOf(dynamic_cast<StorePanel*>(run->find("GoalList_2"))));
    }
    // The touch mode belongs to the app and not to the loop, so the last entry's value is put
    // back.
    app()->touchMode = 1;
}

}  // namespace

TEST_F(GoalChainTest, TheGoalListReportsItsOpeningAndDuringAClaimStepOnlyClaimWorks) {
    launch();
    const float s = UiMetrics::scale();
    useGoals({{1, 14, "0", 100, 1, 0, 1, "1,10", 5}, {2, 15, "0", 100, 2, 0, 1, "1,10;2,5", 0}});
    // Status 2 is a finished goal the player can still claim, and it gives the row its Claim
    // button. It is set by hand, so the lists are loaded again to see it.
    exec(app()->UserDatabase, "UPDATE my_goals SET goal_status=2 WHERE goalid=1");
    goal()->findAllGoal();
    auto openList = [this] {
        hud()->loadStorePanel(109);
        GoalList_2* found = nullptr;
        for (engine::Node* child : hud()->getChildren())
            if (auto* list = dynamic_cast<GoalList_2*>(child)) found = list;
        return found;
    };
    size_t from = mark();
    GoalList_2* list = openList();
    ASSERT_NE(list, nullptr);
    // Opening the list is itself something a goal can ask for, so it is reported as type 202.
    EXPECT_EQ(countSince(from, "Goal: report 202 \"0\" 1"), 1u);
    ASSERT_EQ(list->goalListData.size(), 2u);
    EXPECT_EQ(list->goalListData[0]->goalInfo->goalid, 1) << "a finished goal first";
    const float centre = list->cellSizeForTable(list->goalTableView).width / 2;
    // One reward item: 80 points right of the centre; two: 40. The experience always comes last.
    engine::Node* one = list->findDescendant("goalCell-0")->getChildByName("rewardRow");
    engine::Node* two = list->findDescendant("goalCell-1")->getChildByName("rewardRow");
    EXPECT_NEAR(one->getPositionX(), centre + 80 * s, 0.5);
    EXPECT_NEAR(two->getPositionX(), centre + 40 * s, 0.5);
    EXPECT_EQ(one->getChildrenCount(), 2u);
    // Goal 2 pays no experience, yet its row has a third item: unlike the gift, this list adds the
    // experience even when it is 0.
    EXPECT_EQ(two->getChildrenCount(), 3u);
    EXPECT_NE(list->findDescendant("goalCell-0")->findDescendant("btnClaim"), nullptr);
    EXPECT_EQ(list->findDescendant("goalListHand"), nullptr);
    // Outside the tutorial this closes the list. During the claim step the same call must leave it
    // open.
    list->crossCallBack(nullptr);

    // The tutorial's claim step: close and Go do nothing, Claim pays, the hand on the first row.
    startTutorial(204);
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tutorialHandIndex, 0);
    EXPECT_NE(list->findDescendant("goalListHand"), nullptr);
    list->crossCallBack(nullptr);
    ASSERT_EQ(list->getParent(), hud()) << "the close button waits for the claim";
    // Taken before Go is tapped and used again for the claim, so the count for Go has to be read
    // before Claim is tapped.
    from = mark();
    auto* go = dynamic_cast<engine::MenuItem*>(list->findDescendant("goalCell-1")->findDescendant("btnGo"));
    ASSERT_NE(go, nullptr);
    tapOn(go);
    EXPECT_EQ(list->getParent(), hud());
    EXPECT_EQ(countSince(from, "GoalAssistAnimation: go to"), 0u);
    auto* claim =
        dynamic_cast<engine::MenuItem*>(list->findDescendant("goalCell-0")->findDescendant("btnClaim"));
    ASSERT_NE(claim, nullptr);
    tapOn(claim);
    EXPECT_EQ(countSince(from, "Goal: paid 1"), 1u);
    EXPECT_EQ(stored("goal_status", 1), 3);
    // The same list is refreshed rather than opened again: the paid goal leaves, goal 2 moves up
    // to row 0, and -1 means the hand has no row.
    ASSERT_EQ(list->goalListData.size(), 1u);
    EXPECT_EQ(list->goalListData[0]->goalInfo->goalid, 2);
    EXPECT_EQ(list->tutorialHandIndex, -1);
}

TEST_F(GoalChainTest, TheCompactPanelsPopupRefreshesInPlaceAndOutlivesThePanel) {
    launch();
    useGoals({{1, 14, "0", 100, 1, 0, 1, "1,10;2,5", 5, 0, "First"},
              {2, 15, "0", 100, 2, 0, 1, "1,10;2,5;3,1", 0, 0, "Second"}});
    hud()->loadStorePanel(113);
    hud()->loadStorePanel(113);
    size_t panels = 0;
    for (engine::Node* child : hud()->getChildren())
        panels += dynamic_cast<GoalPanel*>(child) != nullptr;
    EXPECT_EQ(panels, 1u) << "113 opens once";
    GoalPanel* panel = GoalPanel::sharedManager();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->goalListData.size(), 2u);
    panel->loadSingleGoalInfo(0);
    SingleGoalInfo* popup = panel->goalInfoPopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->goalTitleLabel->getString(), "First");
    auto rewards = [](SingleGoalInfo* p) {
        size_t n = 0;
        // Counted by name, since the reward node may hold children that aren't reward items.
        for (engine::Node* child : p->goalRewardNode->getChildren())
            n += child->getName() == "rewardItem";
        return n;
    };
    EXPECT_EQ(rewards(popup), 3u) << "two rewards side by side and the experience";
    engine::Node* before = popup->goalRewardNode;
    panel->loadSingleGoalInfo(0);
    // The pointer is compared because a rebuilt node could have the same contents and the same
    // item count.
    EXPECT_EQ(popup->goalRewardNode, before) << "the shown icon again rebuilds nothing";
    panel->loadSingleGoalInfo(1);
    EXPECT_EQ(panel->goalInfoPopup, popup) << "refreshed in place";
    EXPECT_EQ(popup->goalTitleLabel->getString(), "Second");
    // Goal 2 has three rewards and no experience. Only its first reward fits beside the experience
    // item, which is shown although it is 0.
    EXPECT_EQ(rewards(popup), 2u) << "three rewards show only the first, and the experience";

    // The panel slides out; the popup stays and still goes to its goal.
    GoalPanel::removeGoalPanel();
    run->advance(0.3);
    EXPECT_EQ(hud()->findDescendant("GoalPanel"), nullptr);
    ASSERT_EQ(popup->getParent(), hud());
    popup->goalCallBack(nullptr);
    EXPECT_EQ(hud()->findDescendant("SingleGoalInfo"), nullptr);
    // The goal shown last, not the first one opened, is what the popup hands to the manager.
    EXPECT_EQ(goal()->listGoal->goalInfo->goalid, 2);
}

// The older goal list, on the HUD as the host's goallist command puts it.
class OlderGoalListTest : public GoalChainTest {
  protected:
    GoalList* openOlderList() {
        GoalList* list = GoalList::create();
        // The HUD owns the list once it is added. A failed create gives null, which the cases
        // check before they go on.
        if (list) hud()->addChild(list, 3);
        return list;
    }
    // The player's gems made exactly that many.
    static void gems(int n) { DBResources::addResource(2, n - DBResources::amountOfResource(2)); }
    // A player's tap on a row's button ("btnGoalSkip-" or "btnGoalGo-" and the row).
    void press(GoalList* list, const std::string& name) const {
        auto* button = dynamic_cast<engine::MenuItem*>(list->findDescendant(name));
        ASSERT_NE(button, nullptr) << name;
        tapOn(button);
    }
    static std::vector<int> rows(const GoalList* list) {
        std::vector<int> ids;
        for (const auto& row : list->goalListData)
            ids.push_back(row->goalInfo->goalid);
        return ids;
    }
};

TEST_F(OlderGoalListTest, ASkipCostsFiveGemsAndCompletesTheGoalThroughTheManager) {
    launch();
    useGoals({{1, 14, "0", 100, 1, 0, 1, "1,10", 5}, {2, 14, "0", 500, 2}});
    const size_t from = mark();
    GoalList* list = openOlderList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(events("GoalList_Open"), 1u);
    EXPECT_EQ(countSince(from, "Goal: report 202 \"0\" 1"), 1u);
    EXPECT_EQ(list->selectedGoalIndex, 0);
    ASSERT_EQ(rows(list), (std::vector<int>{1, 2}));

    // Four gems: nothing charged, nothing completed, the row stays.
    gems(4);
    press(list, "btnGoalSkip-0");
    EXPECT_EQ(DBResources::amountOfResource(2), 4);
    EXPECT_EQ(stored("goal_status", 1), 0);
    EXPECT_EQ(rows(list), (std::vector<int>{1, 2}));
    // What opened for the gems is closed again.
    tapOn(taps::crossOf(dynamic_cast<StorePanel*>(run->find("MovieTheaterPanel"))));

    gems(5);
    const int coins = DBResources::amountOfResource(1);
    const int experience = DBUserInfo::sharedManager()->experience;
    press(list, "btnGoalSkip-0");
    // Exactly five gems is enough, so the limit is included and the count goes to 0.
    EXPECT_EQ(DBResources::amountOfResource(2), 0);
    EXPECT_EQ(stored("goal_status", 1), 3);
    // A skip brings the step up to the required 100 and pays the normal reward and experience, as
    // if the player had done the goal.
    EXPECT_EQ(stored("goal_current_step", 1), 100);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 10);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 5);
    EXPECT_EQ(rows(list), std::vector<int>{2});
    // Goal 2 is now row 0, so that button must exist, and a button left for row 1 would belong to
    // the old table.
    EXPECT_NE(list->findDescendant("btnGoalSkip-0"), nullptr) << "the table was reloaded";
    EXPECT_EQ(list->findDescendant("btnGoalSkip-1"), nullptr);
}

TEST_F(OlderGoalListTest, ASkipInAnOpenGroupWaitsAndAGoalNoLongerActiveOnlyCostsTheGems) {
    launch();
    useGoals({{1, 14, "0", 100, 7}, {2, 15, "0", 100, 7}, {3, 14, "0", 100, 8}});
    // Puts goal 3 in the waiting state directly. A report would have paid it at once, since it is
    // alone in group 8. After the load it is listed but no longer active.
    exec(app()->UserDatabase, "UPDATE my_goals SET goal_status=1, goal_current_step=100 WHERE goalid=3");
    goal()->findAllGoal();
    GoalList* list = openOlderList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rows(list), (std::vector<int>{3, 1, 2})) << "the waiting goal first";
    // Enough for three skips with 5 left over: 20, 15, 10, 5.
    gems(20);
    const int coins = DBResources::amountOfResource(1);

    // Goal 3 waits for its group: the gems go, nothing is paid, the row leaves.
    press(list, "btnGoalSkip-0");
    EXPECT_EQ(DBResources::amountOfResource(2), 15);
    EXPECT_EQ(stored("goal_status", 3), 1);
    EXPECT_EQ(rows(list), (std::vector<int>{1, 2}));

    // In group 7 the first skip waits for the second, which pays both.
    press(list, "btnGoalSkip-0");
    EXPECT_EQ(stored("goal_status", 1), 1);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);
    // The first skip removed goal 1, so row 0 is now goal 2. It completes group 7, and both
    // default rewards of 10 coins arrive together.
    press(list, "btnGoalSkip-0");
    EXPECT_EQ(stored("goal_status", 1), 3);
    EXPECT_EQ(stored("goal_status", 2), 3);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 20);
    EXPECT_EQ(DBResources::amountOfResource(2), 5);
    EXPECT_TRUE(list->goalListData.empty());
}

TEST_F(OlderGoalListTest, DuringTheTutorialGoAndSkipDoNothingAndTheArrowPointsAtTheClose) {
    launch();
    useGoals({{1, 14, "0", 100, 1}});
    startTutorial(203);
    GoalList* list = openOlderList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tutorialArrow, nullptr);
    EXPECT_EQ(list->tutorialArrow->getName(), "goalListArrow");
    // The arrow moves into place, so its position is read only after this time. The close button's
    // x is measured from the middle of the screen, hence the half width added below.
    run->advance(0.4);
    EXPECT_NEAR(list->tutorialArrow->getPositionX(),
                UiMetrics::winSize().width / 2 + list->crossButton->getPositionX(), 0.5);
    // More than a skip costs, so an unchanged count shows that the tutorial stopped the skip and
    // not a lack of gems.
    gems(10);
    press(list, "btnGoalSkip-0");
    press(list, "btnGoalGo-0");
    EXPECT_EQ(DBResources::amountOfResource(2), 10);
    EXPECT_EQ(stored("goal_status", 1), 0);
    EXPECT_EQ(list->getParent(), hud());

    // Past the tutorial GO closes the list and names the goal.
    goal()->tutorialGoals.clear();
    press(list, "btnGoalGo-0");
    // GO has removed the list, so the list pointer must not be used from here on.
    EXPECT_EQ(hud()->findDescendant("GoalList"), nullptr);
    EXPECT_EQ(events("GoalList_Goto_1"), 1u);
}

TEST_F(OlderGoalListTest, ARowShowsItsTextsRewardsAndTheSkipPriceAndTheInfoSectionFillsIn) {
    launch();
    useGoals({{1, 14, "0", 100, 1, 0, 1, "1,10;2,3", 7, 0, "Collect coins"}});
    GoalList* list = openOlderList();
    ASSERT_NE(list, nullptr);
    engine::Node* cell = list->findDescendant("goalListCell-0");
    ASSERT_NE(cell, nullptr);
    // The scale is set on the whole row, so positions inside it, such as the column's 720, are
    // plain unscaled numbers.
    EXPECT_FLOAT_EQ(cell->getScale(), UiMetrics::scale());
    auto* title = dynamic_cast<engine::Label*>(cell->getChildByName("lblGoalTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Collect coins");
    // Two reward items and the experience, one under the other.
    engine::Node* column = cell->getChildByName("rewardColumn");
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(column->getPositionX(), 720);
    const auto& items = column->getChildren();
    EXPECT_LT(items[1]->getPositionY(), items[0]->getPositionY());
    EXPECT_LT(items[2]->getPositionY(), items[1]->getPositionY());
    auto* experience = dynamic_cast<engine::Label*>(items[2]->getChildByName("lblReward"));
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->getString(), "7");
    auto* price =
        dynamic_cast<engine::Label*>(list->findDescendant("skipPrice")->getChildByName("lblReward"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "-5");

    list->loadSingleGoalInfo();
    ASSERT_NE(list->goalInfoNode, nullptr);
    EXPECT_EQ(list->goalTitleLabel->getString(), "Collect coins");
    // The button's tag holds the row its goal is in, here the first.
    EXPECT_EQ(list->goToButton->getTag(), 0);
    EXPECT_EQ(list->goalRewardNode->getChildrenCount(), 4u) << "an amount and an icon per item";
    EXPECT_EQ(list->getGoalGotoString(list->goalListData[0].get()), "Go To Store");
    // Filling the section a second time must reuse its parts. Adding them again would raise the
    // count above 7.
    list->loadSingleGoalInfo();
    EXPECT_EQ(list->goalInfoNode->getChildrenCount(), 7u) << "refreshed in place";
}

TEST_F(OlderGoalListTest, AKilledSkipLeavesTheGemsAndTheGoalTogetherOrNeither) {
    launch();
    const std::vector<Row> rows = {{1, 14, "0", 100, 1, 0, 1, "1,10", 5}};
    useGoals(rows);
    gems(10);
    GoalList* list = openOlderList();
    ASSERT_NE(list, nullptr);
    // Killed as the goal is stored, after the gems were charged.
    ASSERT_TRUE(db_test::killedAtWrite(SQLITE_UPDATE, "my_goals", [&] { press(list, "btnGoalSkip-0"); }));
    // The restart replaces the HUD, so the list opened before it is not used again.
    restart();
    writeGoals(rows);
    EXPECT_EQ(DBResources::amountOfResource(2), 10);
    EXPECT_EQ(stored("goal_status", 1), 0);
}
