// tools/host/dragon.velk as a person runs it: the dragon panel of a new player's Pebble Dragon, a
// feed with its food, experience and level, and a move that finds no other Earth habitat; then a
// hatched Cinder Dragon in the nursery, its egg hatch panel, and place.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

constexpr long long kClock = 1800000000;

TEST(DragonScript, AFeedRaisesTheEarthDragonAMoveFindsNoOtherEarthHabitatAndAHatchedDragonIsPlaced) {
    HostOutput run =
        runHostScript("--clock " + std::to_string(kClock) + " --script " + hostScriptPath("dragon.velk"));
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    const std::string open = between(out, "== the dragon's slot", "== a feed");
    EXPECT_NE(open.find("open ProductFeedPanel_2"), std::string::npos) << out;
    EXPECT_NE(open.find("text=\"Level : 4\""), std::string::npos) << out;
    const std::string feed = between(out, "== a feed", "== move");
    EXPECT_NE(feed.find("Goal: report 41 \"3001,5\" 1"), std::string::npos) << out;
    EXPECT_NE(feed.find("experience 126,"), std::string::npos) << out;
    EXPECT_NE(feed.find("food 340,"), std::string::npos) << out;
    EXPECT_NE(feed.find("text=\"Level : 5\""), std::string::npos) << out;
    EXPECT_TRUE(follows(feed, "name=lblFeedPrice", "text=\"320\"")) << out;
    const std::string move = between(out, "== move", "== the hatched egg");
    EXPECT_TRUE(follows(move, "open AlertView", "text=\"You need Earth habitat to place this Dragon\""))
        << out;
    EXPECT_TRUE(follows(move, "close AlertView", "close ProductFeedPanel_2")) << out;
    const std::string hatch = between(out, "== the hatched egg", "== place");
    EXPECT_TRUE(follows(hatch, "open EggHatchPanel", "name=imgEgg")) << out;
    EXPECT_NE(hatch.find("found SpineObject name=actor"), std::string::npos) << out;
    const std::string place = between(out, "== place", "== done");
    EXPECT_NE(place.find("close EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("found MenuItemSprite name=reset"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
