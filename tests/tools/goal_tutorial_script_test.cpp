// tools/host/goal_tutorial.velk as a new player plays it: every step of the tutorial by taps, the
// island's and then the fight's, the speaker first, then the arrow on what performs the step, each
// step paid by the action it points at, the end of the tutorial once, and the chain stored for the
// next start.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "HostRun.h"

namespace {

// Whether `lines` come in this order in `text`.
bool inOrder(const std::string& text, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        at = text.find(line, at);
        if (at == std::string::npos) return false;
    }
    return true;
}

TEST(GoalTutorialScript, ANewPlayerPlaysEveryStepByTapsToTheEndAndTheChainIsStored) {
    int status = -1;
    const std::string out = runScript("goal_tutorial.velk", status);
    ASSERT_EQ(status, 0) << out;

    struct Step {
        const char* from;
        const char* to;
        std::initializer_list<const char*> lines;
    };
    const Step steps[] = {
        {"== goal 1",
         "== goal 2",
         {"open SpeakerPanel", "close SpeakerPanel", "Goal: paid 1\n", "open SpeakerPanel"}},
        {"== goal 2",
         "== goal 3",
         {"close SpeakerPanel", "GoalTutorial: arrow 3", "Goal: 2 1/1", "Goal: paid 2\n"}},
        {"== goal 3", "== goal 4", {"GoalTutorial: arrow 7", "open FarmProductList", "Goal: paid 3\n"}},
        {"== goal 4",
         "== goal 5",
         {"GoalTutorial: arrow 1 at 1822,225", "Sprite name=goalArrow pos=(1822.5,165)",
          "open MainStorePanel", "close MainStorePanel", "Goal: paid 4\n",
          "GameNode: product 3002 placed in nursery 0", "food 550, objects owned 126"}},
        // The slot hatches the egg at once, for one gem; the goal pays five.
        {"== goal 5",
         "== goal 6",
         {"GoalTutorial: arrow 5", "Goal: pointer at target 6", "Goal: report 22 \"3002\" 1",
          "Goal: paid 5\n", "gems 54"}},
        {"== goal 6", "== goal 7", {"Goal: report 23 \"3002\" 1", "Goal: paid 6\n"}},
        // The habitat's slot, then the dragon panel's feed: three feeds take the young dragon from
        // level 1 to 4 and the third pays the step.
        {"== goal 7",
         "== goal 21",
         {"GoalTutorial: arrow 3", "Goal: pointer at target 9", "Sprite name=goalArrow pos=(615,180)",
          "open ProductFeedPanel_2", "Goal: report 41 \"3002,2\"", "Goal: report 41 \"3002,3\"",
          "Goal: report 41 \"3002,4\"", "Goal: paid 7\n", "food 460"}},
        // The gift's claim completes its step but pays nothing yet: it waits for the claim step.
        {"== goal 21",
         "== goal 22",
         {"open GoalGift", "close GoalGift", "Goal: 21 1/1", "open SpeakerPanel"}},
        {"== goal 22",
         "== goal 23",
         {"close ProductFeedPanel_2", "GoalTutorial: arrow 202 at 165,927", "GameHud: panel 109 (GoalList_2)",
          "Goal: paid 22\n", "open GoalList_2"}},
        // The claim step's words show above the list, then its hand on the Claim button, with no
        // arrow left on the list's button under the list; the island's steps end with the claim
        // and the fight's steps follow from the battle button.
        {"== goal 23",
         "== the island's steps done",
         {"close SpeakerPanel", "GoalTutorial: arrow 202 at 3840,2160", "found Sprite name=goalListHand",
          "Goal: report 204 \"0\" 1", "Goal: paid 21\n", "Goal: paid 23\n",
          "Goal: tutorial step of goal type 107 (goal 31)", "GoalTutorial: arrow 501 at 98,225",
          "coins 1290, gems 59, food 460"}},
        {"== the island's steps done",
         "== goal 31",
         {"close GoalList_2", "Sprite name=goalArrow pos=(97.5,", "GameHud: panel 103 (MapList_2)",
          "open MapList_2", "close MapList_2", "open FightDragon_2"}},
        {"== goal 31", "== goal 32", {"Goal: report 107 \"11\" 1", "Goal: paid 31\n"}},
        {"== goal 32", "== goal 33", {"Goal: report 106 \"11\" 1", "Goal: paid 32\n"}},
        {"== goal 33", "== goal 34", {"Goal: report 104 \"11\" 1", "Goal: paid 33\n", "open SpeakerPanel"}},
        {"== goal 34",
         "== after the tutorial",
         {"close SpeakerPanel", "Goal: report 105 \"11\" 1", "Goal: paid 34\n", "GoalTutorial: flies away",
          "GameHud: panel 114 (RateUsPanel)", "GameHud: panel 604 (InAppPack2)",
          "coins 1590, gems 64, food 460"}},
        {"== after the tutorial", "== the next start", {"close InAppPack2", "close RateUsPanel"}},
        {"== the next start",
         "missing:",
         {"GameHud: panel 112 (DailyBonusPanel)", "scene GameNode", "coins 1590, gems 64, food 460",
          "1|3\n2|3\n3|3\n4|3\n5|3\n6|3\n7|3\n21|3\n22|3\n23|3\n31|3\n32|3\n33|3\n34|3\n",
          "settings tutorial_complete = 1"}},
    };
    for (const Step& step : steps)
        EXPECT_TRUE(inOrder(between(out, step.from, step.to), step.lines)) << step.from << "\n" << out;

    EXPECT_EQ(between(out, "== goal 1", "== goal 23").find("Goal: paid 21"), std::string::npos)
        << "the gift pays with the claim step\n"
        << out;
    EXPECT_EQ(between(out, "== goal 1", "== goal 34").find("RateUsPanel"), std::string::npos)
        << "the tutorial goes on into the fight\n"
        << out;
    EXPECT_EQ(out.find("GoalNotification"), std::string::npos) << "a tutorial goal has no popup\n" << out;
    const std::string later = between(out, "== the next start", "missing:");
    for (const char* gone : {"GoalTutorial", "SpeakerPanel", "RateUsPanel"})
        EXPECT_EQ(later.find(gone), std::string::npos) << gone << "\n" << out;
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

}  // namespace
