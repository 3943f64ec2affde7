// tools/host/battle-results.velk as a person runs it: the results panel after the end of each
// kind of battle, what it pays and records, and where the claim takes the player.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(BattleResultsScript, EachBattleKindPaysRecordsAndReturns) {
    int status = -1;
    const std::string out = runScript("battle-results.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string first = "== the first win of battle 11";
    EXPECT_TRUE(follows(out, first, "name=imgRewardFrame")) << out;
    EXPECT_TRUE(follows(out, first, "settings SpinValue = 1 (int)")) << out;
    EXPECT_TRUE(follows(out, first, "11|1|1\n12|1|0\n13|0|0")) << out;
    // The win also pays the goal of battle 11 (goal 28: 300 coins, 20 experience).
    EXPECT_TRUE(follows(out, first, "Goal: paid 28\n")) << out;
    EXPECT_TRUE(follows(out, first, "experience 30, coins 1400")) << out;
    EXPECT_TRUE(follows(out, first, "FightWinLoosePanel: back to panel 116")) << out;
    const std::string loss = "== a loss of battle 12";
    EXPECT_EQ(between(out, first, loss).find("btnClaimDouble"), std::string::npos)
        << "no double below level 5";
    EXPECT_TRUE(follows(out, loss, "text=\"You've lost the battle\"")) << out;

    const std::string last = "== the first win of battle 13, the valley's last";
    EXPECT_TRUE(follows(out, last, "1|1|1\n2|1|0\n3|0|0")) << out;
    EXPECT_TRUE(follows(out, last, "21|3\n22|3\n23|3\n24|3\n25|3")) << out;
    EXPECT_TRUE(follows(out, last, "FightWinLoosePanel: back to panel 103")) << out;

    const std::string doubled = "== a level-5 player doubles the reward of battle 12 with a video";
    EXPECT_TRUE(follows(out, doubled, "VideoAdsManager: show a video for FightWinLoosePanel_DoubleReward"))
        << out;
    // With the goal the win of battle 12 completes (goal 29).
    EXPECT_TRUE(follows(out, doubled, "Goal: paid 29\n")) << out;
    EXPECT_TRUE(follows(out, doubled, "player level 5, experience 855, coins 2300")) << out;

    EXPECT_TRUE(follows(out, "== a tower win", "settings TowerOblivionLevel = 1 (int)")) << out;
    EXPECT_TRUE(follows(out, "== a tower win", "back to the tower, panel 304")) << out;
    const std::string daily = "== the first daily battle";
    EXPECT_TRUE(follows(out, daily, "open DailyFightPanel")) << out;
    EXPECT_TRUE(follows(out, daily, "gems 55")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
