// tools/host/fight-auto.velk as a person of the other builds runs it: a campaign fight that plays
// itself to a win, and a tower fight whose team is chosen again and which waits for its start button.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Runs both fights in one go under another app id, which brings up the self-playing fight scene.
// The campaign part is cut out between its two headings, while the tower part is searched in the
// whole output from a heading onwards, so its order of steps matters.
TEST(FightAutoScript, ACampaignFightPlaysItselfAndATowerFightWaits) {
    const HostOutput r =
        runHostScript("--app-id org.velk.islands.one --script " + hostScriptPath("fight-auto.velk"));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string campaign = "== battle 11 plays itself";
    const std::string tower = "== a tower fight waits for its start";
    const std::string played = r.between(campaign, tower);
    // This 3 is also the baseline for the tower fight, which must still read 3 to prove that it
    // took no energy.
    EXPECT_TRUE(follows(played, "open FightDragon_Auto", "settings energy_amount = 3 (int)")) << r.out;
    EXPECT_TRUE(follows(played, "name=btnCross", "visible=0")) << "no quit once started: " << r.out;
    EXPECT_TRUE(follows(played, "Goal: report 101 \"11\" 1", "text=\"Pebble is using Rock Slam\"")) << r.out;
    EXPECT_TRUE(follows(played, "name=lblFloating", "text=\"-44\"")) << r.out;
    EXPECT_TRUE(follows(played, "Goal: report 104 \"11\" 1", "found FightWinLoosePanel")) << r.out;
    EXPECT_TRUE(follows(played, "close FightDragon_Auto",
                        "call AudioEngine.playBackgroundMusic Sound/background-music-1.wav loop"))
        << r.out;

    EXPECT_TRUE(follows(r.out, tower, "name=startMenuNode")) << r.out;
    EXPECT_TRUE(follows(r.out, tower, "settings energy_amount = 3 (int)"))
        << "a tower fight is free: " << r.out;
    const std::string team =
        "== the tower's team: the dragon leaves its slot and comes back, the confirm saves it";
    EXPECT_TRUE(follows(r.out, team, "text=\"Select Monster\" world=(420,525)")) << r.out;
    // The heading is part of the match, so the saved team must be the last line printed before the
    // start.
    EXPECT_TRUE(follows(r.out, team, "1,1;1101,1\n== the start")) << r.out;
    // Cut here so that the commentary label of the campaign fight can't satisfy the check below.
    const std::string start = r.out.substr(r.out.find("== the start"));
    EXPECT_TRUE(follows(start, "Goal: report 101 \"1111\" 1", "found Label name=lblComentry")) << r.out;
    EXPECT_NE(r.out.find("missing: 0"), std::string::npos) << r.out;
}

}  // namespace
