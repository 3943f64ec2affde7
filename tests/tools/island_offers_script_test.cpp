// tools/host/island_offers.velk as a player meets the island offers: the tower among the chest
// dragons by its own name, one video, the reward chest, the inventory, the tower set on the island
// and tapped, and its panel.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(IslandOffersScript, TheTowerOfferedForAVideoIsPlacedAndOpensTheTowerPanel) {
    int status = -1;
    const std::string out = runScript("island_offers.velk", status);
    ASSERT_EQ(status, 0) << out;

    // The dragons carry the creature word; the building its own name.
    const std::string offers = between(out, "== a level-6 player", "== the tower's offer");
    EXPECT_NE(offers.find("text=\"Ruby Dragon\""), std::string::npos) << out;
    EXPECT_NE(offers.find("text=\"Tower\""), std::string::npos) << out;
    EXPECT_EQ(offers.find("Tower Dragon"), std::string::npos) << out;

    // One video makes the offer free.
    const std::string video = between(out, "== the tower's offer", "== the tower through");
    EXPECT_NE(video.find("VideoAdsManager: show a video for Challenge3_4"), std::string::npos) << out;
    EXPECT_NE(video.find("name=lblOfferFree"), std::string::npos) << out;

    // The reward chest hands the tower over into the inventory and empties its waiting reward.
    const std::string chest = between(out, "== the tower through", "== placed from");
    EXPECT_TRUE(follows(chest, "settings InAppCollection = -1,134 (string)",
                        "settings InAppCollection =  (string)\n134|1"))
        << out;

    // Out of the inventory and set, the tower is a live building at once.
    const std::string placed = between(out, "== placed from", "== the tower tapped");
    EXPECT_NE(placed.find("text=\"Tower\""), std::string::npos) << out;
    EXPECT_TRUE(
        follows(placed, "Goal: report 1 \"134\" 1", "SpecialObjects activeSpecialObjects->productid 134"))
        << out;
    EXPECT_NE(placed.find("134|140|140|0"), std::string::npos) << out;

    // A tap on it opens the tower.
    const std::string tapped = between(out, "== the tower tapped", "end frames=");
    EXPECT_NE(tapped.find("GameHud: panel 304 (TowerOblivionPanel)"), std::string::npos) << out;
    EXPECT_NE(tapped.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
