// tools/host/free-rewards.velk as a person runs it: three chests spend the three keys, one key
// comes back after 180 s and is still there after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

TEST(FreeRewardsScript, ThreeChestsSpendTheKeysAndOneComesBackAfterThreeMinutes) {
    int status = -1;
    const std::string out = runScript("free-rewards.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string spend = between(out, "== three chests spend the three keys", "== one key comes back");
    // The prize digit of every "FreeRewardsPanel: chest N opened on prize P" line.
    std::vector<std::string> prizes;
    const std::string mark = " opened on prize ";
    for (size_t at = spend.find(mark); at != std::string::npos; at = spend.find(mark, at + 1))
        prizes.push_back(spend.substr(at + mark.size(), 1));
    ASSERT_EQ(prizes.size(), 3u) << out;
    EXPECT_NE(prizes[0], prizes[1]);
    EXPECT_NE(prizes[1], prizes[2]);
    EXPECT_NE(prizes[0], prizes[2]);
    EXPECT_NE(spend.find("settings TagFreeRewardsNumberOfKeys = 0"), std::string::npos) << out;
    EXPECT_TRUE(follows(out, "== one key comes back after 180 s", "settings TagFreeRewardsNumberOfKeys = 1"))
        << out;
    const std::string again = between(out, "== after closing and opening the game again", "missing:");
    EXPECT_NE(again.find("settings TagFreeRewardsNumberOfKeys = 1"), std::string::npos) << out;
    EXPECT_NE(again.find("FreeRewardsPanel: chest 1 opened"), std::string::npos) << out;
    EXPECT_NE(again.find("settings TagFreeRewardsNumberOfKeys = 0"), std::string::npos) << out;
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

}  // namespace
