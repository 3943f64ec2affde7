// tools/host/fight_tutorial.velk as a player meets the fight tutorial: the battle button's arrow, the
// map list that starts the first battle by itself, the fight's text box and arrow on the one button
// each step allows, the opponent's single point, the claim's arrow, and no energy spent.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(FightTutorialScript, TheFirstBattleTeachesDefenceAttackAndTheWinAndTheClaimEndsTheTutorial) {
    int status = -1;
    const std::string out = runScript("fight_tutorial.velk", status);
    ASSERT_EQ(status, 0) << out;

    // The island's arrow points at the battle button; the map list never shows and starts the first
    // battle of the first valley, which costs no energy.
    const std::string button = between(out, "== the battle button", "== the defence step");
    EXPECT_TRUE(follows(button, "GoalTutorial: arrow 501 at 98,225", "GameHud: panel 103 (MapList_2)"))
        << out;
    EXPECT_TRUE(
        follows(button, "open MapList_2", "close MapList_2\nGoal: report 101 \"11\" 1\nopen FightDragon_2"))
        << out;
    EXPECT_NE(button.find("settings energy_amount (not set)"), std::string::npos) << out;

    // The defence step: its words in the box, the arrow over the defence button; the attack button
    // does nothing, the defence point pays the step.
    const std::string defence = between(out, "== the defence step", "== the attack step");
    EXPECT_NE(
        defence.find("name=lblGoalDescription pos=(960,840) size=(1140,180) z=1 visible=1 "
                     "text=\"A defence point takes the edge off the next strike. Tap the defence button.\""),
        std::string::npos)
        << out;
    EXPECT_NE(defence.find("name=imgTutorialArrow pos=(361.5,165)"), std::string::npos) << out;
    EXPECT_TRUE(follows(defence, "name=btnFight_defence",
                        "name=lblRemainingPoints pos=(100,40) size=(16.5,36) z=0 "
                        "visible=1 text=\"1\""))
        << "the attack button took no point\n"
        << out;
    EXPECT_EQ(defence.find("Goal: report 106"), std::string::npos) << out;
    EXPECT_TRUE(follows(defence, "Goal: report 107 \"11\" 1", "Goal: paid 31\n")) << out;
    // The opponent struck with its one point, through the defence, and the player's dragon stands.
    EXPECT_NE(defence.find("name=lblOwnedHp pos=(279.6,1046.25) size=(450,90) z=2 visible=1 text=\"70\""),
              std::string::npos)
        << out;

    const std::string attack = between(out, "== the attack step", "== every button works");
    EXPECT_NE(attack.find("text=\"An attack point strikes your opponent. Tap the attack button.\""),
              std::string::npos)
        << out;
    EXPECT_NE(attack.find("name=imgTutorialArrow pos=(630,149)"), std::string::npos) << out;
    EXPECT_TRUE(follows(attack, "Goal: paid 32\n", "Goal: tutorial step of goal type 104 (goal 33)")) << out;

    // With the win's step the overlay is gone; the win pays it and the last step's speaker comes.
    const std::string win = between(out, "== every button works", "== the results panel");
    EXPECT_TRUE(follows(win, "Goal: report 104 \"11\" 1", "Goal: paid 33\n")) << out;
    EXPECT_TRUE(follows(win, "Goal: tutorial step of goal type 105 (goal 34)", "open SpeakerPanel")) << out;

    // The results panel waits hidden under the speaker, then shows its claim with the arrow on it.
    const std::string results = between(out, "== the results panel under the speaker", "== the end");
    EXPECT_NE(results.find("name=FightWinLoosePanel pos=(960,540) size=(1920,1080) z=1000 visible=0"),
              std::string::npos)
        << out;
    EXPECT_TRUE(follows(results, "close SpeakerPanel", "name=imgTutorialArrow pos=(110,55)")) << out;
    EXPECT_TRUE(follows(results, "Goal: report 105 \"11\" 1", "Goal: paid 34\n")) << out;
    EXPECT_TRUE(follows(results, "GoalTutorial: flies away", "GameHud: panel 114 (RateUsPanel)")) << out;

    const std::string end = between(out, "== the end of the tutorial", "missing:");
    EXPECT_NE(end.find("settings tutorial_complete = 1"), std::string::npos) << out;
    EXPECT_NE(end.find("settings energy_amount (not set)"), std::string::npos) << out;
    EXPECT_NE(end.find("31|3\n32|3\n33|3\n34|3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
