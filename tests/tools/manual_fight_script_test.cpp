// tools/host/manual_fight.velk as a person runs it: a campaign fight of the older manual scene won
// with one dragged-free tap attack, then a challenge-one fight at its start menu and the first team
// chooser refusing an OK without a fighter.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(ManualFightScript, ATapAttackWinsAndTheChooserWantsOneFighter) {
    int status = -1;
    const std::string out = runScript("manual_fight.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string first = "== battle 11, a campaign fight";
    const std::string second = "== battle 1011, a challenge-one fight";
    const std::string campaign = between(out, first, second);
    EXPECT_TRUE(follows(campaign, "FightDragon: type 1 map 1 battle 11", "open FightDragon")) << out;
    EXPECT_TRUE(follows(campaign, "open FightDragon", "settings energy_amount = 3 (int)")) << out;
    EXPECT_TRUE(follows(campaign, "FightDragon: turn 1,0", "name=btnPower-0")) << out;
    EXPECT_TRUE(follows(campaign, "name=btnPower-0", "name=imgArrowSprite")) << "the preview: " << out;
    EXPECT_TRUE(
        follows(campaign, "FightDragon: Pebble is using Rock Slam", "FightDragon: the blow takes 44, 0 left"))
        << out;
    EXPECT_TRUE(follows(campaign, "name=lblFighterLevel", "text=\"-44\"")) << out;
    // The win's goal is counted in the results panel's step, with the win itself.
    EXPECT_TRUE(follows(campaign, "FightDragon: the fight is won", "Goal: report 104 \"11\" 1")) << out;
    EXPECT_TRUE(follows(campaign, "close FightDragon", "open MapSubList_2")) << out;

    const std::string challenge = out.substr(out.find(second));
    EXPECT_TRUE(follows(challenge, "FightDragon: type 1001 map 1001 battle 1011", "name=startMenuNode"))
        << out;
    EXPECT_EQ(challenge.find("FightDragon: turn"), std::string::npos)
        << "it waits at the start menu: " << out;
    EXPECT_TRUE(follows(challenge, "manualteam team 1001", "text=\"Select Dragon 2\"")) << out;
    EXPECT_TRUE(follows(challenge, "text=\"Select Dragon 2\"",
                        "ChooseTeamMember: Can't Battle??? You need one fighter."))
        << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
