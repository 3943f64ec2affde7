// tools/host/goals.velk as a person runs it: a new player in the tutorial, finish-tutorial paying
// each step and ending the tutorial once, and the chain going on after a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "HostRun.h"

namespace {

// One run of the script covers a fresh start, finish-tutorial, a restart and the goal list, and
// the parts build on each other: the coins, finished rows and progress seen late come from the
// steps before. Each part is cut out by its heading, so the absence checks hold for that step
// alone.
TEST(GoalsScript, TheTutorialIsPaidAndEndsOnceAndTheChainGoesOnAfterARestart) {
    int status = -1;
    const std::string out = runScript("goals.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string start = between(out, "== a new player starts in the tutorial", "== finish-tutorial");
    EXPECT_NE(start.find("Goal: tutorial step of goal type 203 (goal 1)"), std::string::npos) << out;
    EXPECT_NE(start.find("1|0|0\n2|0|0"), std::string::npos) << out;
    EXPECT_NE(start.find("coins 1000, gems 50"), std::string::npos) << out;

    const std::string finish = between(out, "== finish-tutorial", "== after a restart");
    // These lines are looked for one by one, with no order among them. The line break after a
    // goal's number ends the match there, so "Goal: paid 2" could not be satisfied by goal 21 or
    // 23.
    for (const char* line :
         {"Goal: 2 1/1\n", "Goal: paid 1\n", "Goal: paid 7\n", "Goal: paid 21\n", "Goal: paid 23\n",
          "GameHud: panel 114 (RateUsPanel)", "GameHud: panel 604 (InAppPack2)",
          "finished 14 tutorial goal(s)", "coins 1700, gems 65", "settings tutorial_complete = 1",
          "logAnalyticEvent(\"tutorial_complete\""})
        EXPECT_NE(finish.find(line), std::string::npos) << line << "\n" << out;
    // The order of payment is checked apart, for the first two steps.
    EXPECT_TRUE(follows(finish, "Goal: paid 1\n", "Goal: paid 2\n")) << out;
    EXPECT_EQ(finish.find("GoalNotification"), std::string::npos) << "a tutorial goal has no popup";

    const std::string after = between(out, "== after a restart", "== the goal list");
    // The rate prompt left open closes with the restart and does not come back.
    EXPECT_EQ(after.find("GameHud: panel 114"), std::string::npos) << out;
    EXPECT_EQ(after.find("open RateUsPanel"), std::string::npos) << out;
    EXPECT_NE(after.find("1|3\n2|3\n3|3\n4|3\n5|3\n6|3\n7|3"), std::string::npos) << out;
    // Goal 9 comes back with its count, 300 of 500, and its row says the same with a last field of
    // 0, so it is neither finished nor paid.
    EXPECT_NE(after.find("Goal: 9 300/500"), std::string::npos) << out;
    EXPECT_NE(after.find("9|300|0"), std::string::npos) << out;

    const std::string list = between(out, "== the goal list", "missing:");
    EXPECT_TRUE(follows(list, "Goal: report 202 \"0\" 1", "open GoalList_2")) << out;
    EXPECT_TRUE(follows(list, "open GoalList_2", "found MenuItemSprite name=btnCross")) << out;
    EXPECT_TRUE(follows(list, "close GoalList_2", "GoalAssistAnimation: go to goal 9 type 15")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

TEST(GoalsScript, FinishTutorialUnpaidKeepsANewPlayersAmountsAndOpensNothing) {
    const HostOutput r = runHostScript(
        "-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; player; settings tutorial_complete'");
    // The same 14 steps are finished as in the paid run, but coins and gems stay at 1000 and 50
    // instead of reaching 1700 and 65. The stored tutorial_complete is set in both.
    EXPECT_NE(r.out.find("finished 14 tutorial goal(s), unpaid"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("coins 1000, gems 50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("settings tutorial_complete = 1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Goal: paid"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("RateUsPanel"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    // Another option is refused before anything runs.
    const HostOutput paid = runHostScript("-e 'until \"scene GameNode\" 15; finish-tutorial --paid'");
    // The status is the one a waited-for process leaves, with the exit code packed inside, so a
    // code other than 0 has to be taken out with WEXITSTATUS. Comparing the raw value with 0 works
    // for a clean exit.
    EXPECT_EQ(WEXITSTATUS(paid.status), 2) << paid.out;
    EXPECT_EQ(paid.out,
              "error: command 2: finish-tutorial: bad option '--paid' (--unpaid); nothing ran (-e)\n");
}

}  // namespace
