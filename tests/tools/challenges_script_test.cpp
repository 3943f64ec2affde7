// tools/host/challenges.velk as a person runs it: a level-6 player's challenges on the island and
// the HUD, the type-1 panel with its battle strip, a won battle and a bought unit, progress kept
// over a restart, the battle path's start-up popup and energy, the task list at level 8 and the
// dated battle path gone a month later.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(ChallengesScript, RunsTheSampleChallengesOnTheIslandAndTheHud) {
    // 20 December 2026, noon UTC: the dated battle path runs until the end of the month.
    const HostOutput run = runHostScript("--clock 1797768000 --script " + hostScriptPath("challenges.velk"));
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;

    const std::string start = run.between("== a level-6 player", "== the dragon offers");
    EXPECT_NE(start.find("Challenge: challenge 301 of type 1 at tiles (144, 205, 8, 8)"), std::string::npos)
        << out;
    EXPECT_NE(start.find("Challenge: restored 301 302 303"), std::string::npos) << out;

    const std::string offers = run.between("== the dragon offers", "== the island object");
    EXPECT_NE(offers.find("text=\"0/3\""), std::string::npos) << out;
    EXPECT_NE(offers.find("name=lblOfferPrice"), std::string::npos) << out;

    const std::string panel = run.between("== the island object", "== the battle unit");
    EXPECT_NE(panel.find("open Challenge1"), std::string::npos) << out;
    EXPECT_NE(panel.find("text=\"(0/1)\""), std::string::npos) << out;
    EXPECT_NE(panel.find("text=\"Locked\""), std::string::npos) << out;

    const std::string strip = run.between("== the battle unit", "== the strip's battle won");
    EXPECT_NE(strip.find("open Challenge1MapList"), std::string::npos) << out;
    EXPECT_NE(strip.find("found Sprite name=imgBattlePointer"), std::string::npos) << out;
    // Only the dot of the next battle starts one: the HUD writes its team of three and opens the
    // fight scene.
    EXPECT_TRUE(follows(strip, "close Challenge1MapList", "open FightDragon_2\n3\nfound FightDragon_2"))
        << out;

    // The won battle counts on the strip, which the claim opens again.
    const std::string won = run.between("== the strip's battle won", "== a coin collection");
    EXPECT_TRUE(
        follows(won, "fight 1001,1011 type 1001 won", "close FightDragon_2\nopen Challenge1MapList\n1\n"))
        << out;

    EXPECT_TRUE(follows(out, "== a coin collection", "1|1\n2|0")) << out;
    const std::string reopened = run.between("== opening again", "== buying one unit");
    EXPECT_NE(reopened.find("text=\"Completed\""), std::string::npos) << out;
    EXPECT_NE(reopened.find("30113|1"), std::string::npos) << out;

    const std::string bought = run.between("== buying one unit", "== the next start");
    EXPECT_NE(bought.find("text=\"(1/500)\""), std::string::npos) << out;
    EXPECT_NE(bought.find("1|1\n2|0\n45"), std::string::npos) << out;

    const std::string restarted = run.between("== the next start", "== the battle path");
    EXPECT_NE(restarted.find("1|1\n2|0\n30111|0\n30112|0\n30113|1"), std::string::npos) << out;
    // The running battle path greets the start before the rest of the start-up popups.
    EXPECT_TRUE(follows(restarted, "Challenge: restored 301 302 303", "open Challenge2StartUpPanel")) << out;

    const std::string path = run.between("== the battle path", "== at level 8");
    // Its button leads into the path and ends the start-up series: no pack offer follows.
    EXPECT_TRUE(follows(path, "close Challenge2StartUpPanel", "open Challenge2")) << out;
    EXPECT_EQ(path.find("open InAppPack2"), std::string::npos) << out;
    EXPECT_NE(path.find("name=lblEnergyCount"), std::string::npos) << out;
    EXPECT_NE(path.find("text=\"4/4\""), std::string::npos) << out;
    EXPECT_NE(path.find("found Sprite name=imgCurrentBattle"), std::string::npos) << out;
    EXPECT_NE(path.find("settings challenge2_energy_amount = 4"), std::string::npos) << out;

    const std::string tasks = run.between("== at level 8", "== a month later");
    EXPECT_NE(tasks.find("Challenge: restored 301 302 303 304"), std::string::npos) << out;
    EXPECT_NE(tasks.find("open Challenge4UnitPanel"), std::string::npos) << out;
    EXPECT_TRUE(follows(tasks, "text=\"0/5\"", "text=\"5/5\"")) << out;
    EXPECT_NE(tasks.find("30411|5|1"), std::string::npos) << out;
    // The close button of the task panel goes back to the task sets.
    EXPECT_TRUE(follows(tasks, "close Challenge4UnitPanel", "open Challenge4")) << out;

    const std::string later = run.between("== a month later", "\x01");
    EXPECT_NE(later.find("Challenge: restored 301 303 304"), std::string::npos) << out;
    // Now the dragon offers greet the start.
    EXPECT_TRUE(follows(later, "Challenge: restored 301 303 304", "open Challenge3")) << out;
    EXPECT_NE(later.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
