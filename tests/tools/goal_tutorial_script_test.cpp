// tools/host/goal_tutorial.velk as a new player walks it: speaker first, then the arrow, each step
// paid by the action it points at, and the chain stored across restarts.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(GoalTutorialScript, ANewPlayerWalksTheStepsWithSpeakerAndArrowAndTheChainIsStored) {
    int status = -1;
    const std::string out = runScript("goal_tutorial.velk", status);
    ASSERT_EQ(status, 0) << out;
    const std::string first = between(out, "== goal 1", "== goal 2");
    EXPECT_TRUE(follows(first, "open SpeakerPanel", "Goal: paid 1\n")) << out;
    EXPECT_TRUE(follows(first, "Goal: paid 1\n", "open SpeakerPanel")) << "goal 2's speaker\n" << out;

    const std::string collect = between(out, "== goal 2", "== goal 3");
    EXPECT_TRUE(follows(collect, "close SpeakerPanel", "GoalTutorial: arrow 3")) << out;
    EXPECT_TRUE(follows(collect, "Goal: 2 1/1", "Goal: paid 2\n")) << out;
    EXPECT_EQ(collect.find("GoalNotification"), std::string::npos) << "a tutorial goal has no popup";

    const std::string plant = between(out, "== goal 3", "== goal 4");
    EXPECT_TRUE(follows(plant, "open FarmProductList", "Goal: paid 3\n")) << out;
    EXPECT_NE(between(out, "== goal 4", "== goal 5").find("Goal: paid 4\n"), std::string::npos) << out;

    const std::string store = between(out, "== goal 5", "== restart");
    EXPECT_NE(store.find("GoalTutorial: arrow 1 at 1822,225"), std::string::npos) << out;
    EXPECT_NE(store.find("Sprite name=goalArrow pos=(1822.5,165)"), std::string::npos) << out;
    EXPECT_TRUE(follows(store, "open MainStorePanel", "close MainStorePanel")) << out;
    EXPECT_TRUE(follows(store, "close MainStorePanel", "Goal: paid 5\n")) << out;
    EXPECT_NE(store.find("food 600, objects owned 126"), std::string::npos) << "the egg is owned\n" << out;

    const std::string later = between(out, "== restart", "missing:");
    EXPECT_TRUE(follows(later, "Goal: tutorial step of goal type 22 (goal 6)", "open SpeakerPanel")) << out;
    EXPECT_NE(later.find("1|3\n2|3\n3|3\n4|3\n5|3"), std::string::npos) << out;
}

}  // namespace
