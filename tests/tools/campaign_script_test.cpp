// tools/host/campaign.velk as a person runs it: the battle button, the current valley's battle
// list with its meter and mock fight, team selection and back, and the fight that spends nothing.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Plays the script once and cuts its output at the "==" marks, so that a panel opened in one step
// cannot satisfy the check of another.
TEST(CampaignScript, TheBattleButtonLeadsThroughTheValleyToTheFight) {
    int status = -1;
    const std::string out = runScript("campaign.velk", status);
    ASSERT_EQ(status, 0) << out;

    // An empty first mark is found at position 0, which makes this a plain search of the step's
    // output.
    EXPECT_TRUE(follows(between(out, "== the battle button", "== a locked valley"), "", "open MapList_2"))
        << out;
    // A tap on a locked valley must leave the map list open, so no panel may close in this step.
    EXPECT_EQ(between(out, "== a locked valley", "== the current valley").find("close"), std::string::npos)
        << out;
    const std::string valley = between(out, "== the current valley", "== choose team");
    EXPECT_TRUE(follows(valley, "close MapList_2", "open MapSubList_2")) << out;
    EXPECT_NE(valley.find("text=\"Green Valley\""), std::string::npos) << out;
    EXPECT_NE(valley.find("name=lblEnergy"), std::string::npos) << out;
    EXPECT_NE(valley.find("text=\"4/4\""), std::string::npos) << out;
    // The team's Pebble Dragon faces battle 11's.
    const size_t owned = valley.find("name=spineOwnedFighter");
    const size_t opponent = valley.find("name=spineOpponentFighter");
    // Both positions serve as starting points for the searches below, so the test stops here if
    // either name is absent.
    ASSERT_NE(owned, std::string::npos) << out;
    ASSERT_NE(opponent, std::string::npos) << out;
    EXPECT_NE(valley.find("p3001b.json", owned), std::string::npos) << out;
    EXPECT_NE(valley.find("p3001b.json", opponent), std::string::npos) << out;

    const std::string team = between(out, "== choose team", "== OK");
    EXPECT_TRUE(follows(team, "close MapSubList_2", "open ChooseTeamMember_2")) << out;
    const std::string ok = between(out, "== OK", "== fight");
    EXPECT_TRUE(follows(ok, "close ChooseTeamMember_2", "open MapSubList_2")) << out;
    const std::string fight = between(out, "== fight", "end frames=");
    EXPECT_TRUE(follows(fight, "close MapSubList_2", "open FightDragon_2")) << out;
    // The valley showed 4/4, so a stored 3 is one point less.
    EXPECT_NE(fight.find("settings energy_amount = 3"), std::string::npos)
        << "the scene spends the point: " << out;
    // Searched in the whole output, since the steps above are cut off before "end frames=".
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

}  // namespace
