// tools/host/dragon.velk as a person runs it: the dragon panel of a new player's Earth Dragon, a
// feed with its food, experience and level, and a move that finds no other Earth habitat.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(DragonScript, AFeedRaisesTheEarthDragonAndAMoveFindsNoOtherEarthHabitat) {
    int status = -1;
    const std::string out = runScript("dragon.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string open = between(out, "== the dragon's slot", "== a feed");
    EXPECT_NE(open.find("open ProductFeedPanel_2"), std::string::npos) << out;
    EXPECT_NE(open.find("text=\"Level : 4\""), std::string::npos) << out;
    const std::string feed = between(out, "== a feed", "== move");
    EXPECT_NE(feed.find("Goal: report 41 \"3001,5\" 1"), std::string::npos) << out;
    EXPECT_NE(feed.find("experience 126,"), std::string::npos) << out;
    EXPECT_NE(feed.find("food 340,"), std::string::npos) << out;
    EXPECT_NE(feed.find("text=\"Level : 5\""), std::string::npos) << out;
    EXPECT_TRUE(follows(feed, "name=lblFeedPrice", "text=\"320\"")) << out;
    const std::string move = between(out, "== move", "== done");
    EXPECT_TRUE(follows(move, "open AlertView", "text=\"You need Earth habitat to place this Dragon\"")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
