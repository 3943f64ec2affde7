// tools/host/dragon_book.velk as a person runs it: the book from the profile with the first set
// half done, a Cinder Dragon hatched and placed, the set then complete and paid once (not again at
// a second opening or after a restart), the dragonarium's counter, and a never-owned dragon's
// info panel.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(DragonBookScript, TheProfileOpensTheBookAndACompleteSetIsPaidOnce) {
    int status = -1;
    const std::string out = runScript("dragon_book.velk", status);
    ASSERT_EQ(status, 0) << out;

    const std::string first = between(out, "== the book from the profile", "== a Cinder Dragon");
    EXPECT_TRUE(follows(first, "close PlayerProfile", "open DragonBookPanel")) << first;
    EXPECT_NE(first.find("Goal: report 205 \"0\" 1"), std::string::npos) << first;
    EXPECT_NE(first.find("FirebaseManager.logAnalyticEvent(\"DragonBookPanel_Open\", \"0\", \"0\", 1)"),
              std::string::npos)
        << first;
    EXPECT_TRUE(follows(first, "text=\"Fire Friends\"", "text=\"1/2\"")) << first;
    EXPECT_NE(first.find("text=\"REWARD: 10\""), std::string::npos) << first;

    const std::string hatched = between(out, "== a Cinder Dragon", "== the book again");
    EXPECT_NE(hatched.find("3002|4"), std::string::npos) << hatched;
    EXPECT_NE(hatched.find("gems 50,"), std::string::npos) << hatched;

    const std::string paid = between(out, "== the book again", "== a second opening");
    EXPECT_TRUE(follows(paid, "text=\"Fire Friends\"", "text=\"2/2\"")) << paid;
    EXPECT_NE(paid.find("text=\"COMPLETED!\""), std::string::npos) << paid;
    EXPECT_NE(paid.find("bg-status-small-completed.png"), std::string::npos) << paid;
    EXPECT_NE(paid.find("gems 60,"), std::string::npos) << paid;
    EXPECT_NE(paid.find("\n1|1\n2|0\n"), std::string::npos) << paid;

    const std::string again = between(out, "== a second opening", "== the dragonarium");
    EXPECT_NE(again.find("open DragonBookPanel"), std::string::npos) << again;
    EXPECT_NE(again.find("gems 60,"), std::string::npos) << again;

    const std::string grid = between(out, "== the dragonarium", "== after a restart");
    EXPECT_NE(grid.find("name=lblDragonCount"), std::string::npos) << grid;
    EXPECT_NE(grid.find("text=\"2/"), std::string::npos) << grid;
    EXPECT_TRUE(follows(grid, "GameHud: panel 106 (ProductInfoPanel)", "open ProductInfoPanel")) << grid;
    // The middle of the first row of every dragon: the Bramble Dragon, which the player never owned.
    EXPECT_TRUE(follows(grid, "open ProductInfoPanel", "text=\"Bramble Dragon")) << grid;

    const std::string restart = between(out, "== after a restart", "end frames=");
    EXPECT_NE(restart.find("gems 60,"), std::string::npos) << restart;
    EXPECT_NE(restart.find("\n1|1\n2|0\n"), std::string::npos) << restart;
    EXPECT_NE(restart.find("missing: 0"), std::string::npos) << restart;
}

}  // namespace
