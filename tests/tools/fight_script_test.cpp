// tools/host/fight.velk as a person runs it: the campaign road's first battle won with one attack point,
// paid and left for the battle list, then a defence point that blocks the opponent's first strike.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Follows two battles of one run through their printed order. Battle 11 goes from the map list
// through the fight, the win and the claim back to the list. Battle 12 then spends its point on
// defence, and the checks move on to the opponent's strike and the player's next turn.
TEST(FightScript, AWinWithOneAttackPointAndADefencePointThatBlocks) {
    int status = -1;
    // The helper returns the output and hands the exit status back through its second argument,
    // which starts at -1 so that it can't pass as success by itself.
    const std::string out = runScript("fight.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string first = "== battle 11";
    const std::string second = "== battle 12: a defence point, and the opponent's turn";
    const std::string won = between(out, first, second);
    EXPECT_TRUE(follows(won, "open FightDragon_2", "playBackgroundMusic Sound/background-battle-1.mp3 loop"))
        << out;
    EXPECT_TRUE(follows(won, "open MapSubList_2", "open FightDragon_2")) << "the campaign road: " << out;
    EXPECT_TRUE(follows(won, "open FightDragon_2", "settings energy_amount = 3 (int)")) << out;
    EXPECT_TRUE(follows(won, "name=btnFight_attack tag=1", "world=(623,105)")) << out;
    // The attack point has to be reported before the win, which ties the victory to the attack
    // button.
    EXPECT_TRUE(follows(won, "Goal: report 106 \"11\" 1", "Goal: report 104 \"11\" 1")) << out;
    EXPECT_TRUE(follows(won, "name=btnClaim", "experience 60, coins 1400")) << out;
    EXPECT_TRUE(follows(won, "text=\"100\"", "text=\"10\"")) << out;
    // The spin value is written while the fight is still open, so leaving the scene can't lose it.
    EXPECT_TRUE(follows(won, "settings SpinValue = 1 (int)", "close FightDragon_2")) << out;
    EXPECT_TRUE(follows(won, "close FightDragon_2", "open MapSubList_2")) << out;
    EXPECT_TRUE(follows(won, "call AudioEngine.playEffect Sound/hit.wav",
                        "call AudioEngine.playBackgroundMusic Sound/background-music-1.wav loop"))
        << out;

    // This is the last section, so the checks on it search the whole output from this heading on
    // instead of cutting a piece out.
    const std::string last =
        "== the opponent's strike is blocked, and the player's second turn has two points";
    const std::string defence = between(out, second, last);
    // The defence is reported for battle 12 before the turn passes to the opponent.
    EXPECT_TRUE(follows(defence, "Goal: report 107 \"12\" 1", "name=imgOpponentsTurn")) << out;
    EXPECT_NE(defence.find("name=faceOff"), std::string::npos) << out;
    EXPECT_TRUE(follows(out, last, "name=lblOwnedHp")) << out;
    EXPECT_TRUE(follows(out, last, "text=\"70\"")) << "blocked: " << out;
    EXPECT_TRUE(follows(out, last, "name=lblRemainingPoints")) << out;
    EXPECT_TRUE(follows(out, "name=lblRemainingPoints", "text=\"2\"")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
