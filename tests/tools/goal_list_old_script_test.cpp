// tools/host/goal_list_old.velk as a person runs it: the older goal list with its rows, a skip
// for 5 gems that waits for the goal's group, a skip without the gems, GO, and the group paid
// by the last skip.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(GoalListOldScript, SkipsChargeFiveGemsGroupsPayTogetherAndGoTakesThePlayerToTheGoal) {
    int status = -1;
    const std::string out = runScript("goal_list_old.velk", status);
    ASSERT_EQ(status, 0) << out;

    const std::string open = between(out, "== a player past the tutorial", "== skip for 5 gems");
    EXPECT_TRUE(follows(open, "Goal: report 202 \"0\" 1", "open GoalList")) << out;
    EXPECT_NE(open.find("logAnalyticEvent(\"GoalList_Open\""), std::string::npos) << out;
    EXPECT_NE(open.find("text=\"Harvest 50 food\""), std::string::npos) << out;
    EXPECT_NE(open.find("name=skipPrice"), std::string::npos) << out;

    const std::string skip = between(out, "== skip for 5 gems", "== skip without the gems");
    EXPECT_NE(skip.find("GoalList: skip 8 for 5 gems"), std::string::npos) << out;
    EXPECT_NE(skip.find("coins 1000, gems 45"), std::string::npos) << out;
    // The two rows are matched as one text with the line break, so they must stand next to each
    // other. Goal 8 ends in 1 while goal 9 is still at 0; once the group is paid, both end in 3.
    EXPECT_NE(skip.find("8|50|1\n9|0|0"), std::string::npos) << "goal 8 waits for goal 9\n" << out;
    EXPECT_EQ(skip.find("Goal: paid"), std::string::npos) << out;

    const std::string poor = between(out, "== skip without the gems", "== go");
    EXPECT_EQ(poor.find("GoalList: skip"), std::string::npos) << out;
    EXPECT_NE(poor.find("open MovieTheaterPanel"), std::string::npos) << out;
    // With 4 gems against a price of 5 nothing is charged: no skip line appears, MovieTheaterPanel
    // opens instead and goal 9 keeps its 0.
    EXPECT_NE(poor.find("gems 4,"), std::string::npos) << out;
    EXPECT_NE(poor.find("9|0|0"), std::string::npos) << out;

    const std::string go = between(out, "== go", "== a waiting goal");
    EXPECT_TRUE(follows(go, "close GoalList", "GoalAssistAnimation: go to goal 9 type 15")) << out;
    EXPECT_NE(go.find("logAnalyticEvent(\"GoalList_Goto_9\""), std::string::npos) << out;

    const std::string waiting = between(out, "== a waiting goal", "== the last goal");
    EXPECT_NE(waiting.find("GoalList: skip 8 for 5 gems"), std::string::npos) << out;
    // Goal 8 is skipped with no payment yet, which leaves 19 gems. The skip in the next part takes
    // the last 5 (19 - 5 = 14), and coins go from 1000 to 1150 as goals 8 and 9 are paid together.
    EXPECT_NE(waiting.find("coins 1000, gems 19"), std::string::npos) << out;
    EXPECT_EQ(waiting.find("Goal: paid"), std::string::npos) << out;

    const std::string last = between(out, "== the last goal", "end frames=");
    EXPECT_TRUE(follows(last, "Goal: paid 8\nGoal: paid 9", "open GoalNotification")) << out;
    EXPECT_NE(last.find("experience 15, coins 1150, gems 14"), std::string::npos) << out;
    EXPECT_NE(last.find("8|50|3\n9|500|3"), std::string::npos) << out;
    EXPECT_NE(last.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
