// tools/host/lucky-spin.velk as a person runs it: six hours after the first start a level-6
// player spins the lucky gift's free spin, claims the prize and gets the next notification; a
// video then gives a spin of the wheel, which is spun and claimed.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(LuckySpinScript, AFreeSpinAfterSixHoursAndAVideoSpinOfTheWheel) {
    int status = -1;
    const std::string out = runScript("lucky-spin.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string later = "== a level-6 player, six hours later";
    EXPECT_TRUE(follows(out, later, "settings LuckyGiftSpinValueKey = 1 (int)")) << out;
    const std::string gift = "== the lucky gift spins its free spin";
    EXPECT_TRUE(follows(out, gift, "open LuckGiftRewardPanel")) << out;
    EXPECT_TRUE(follows(out, gift, "settings LuckyGiftSpinValueKey = 0 (int)")) << out;
    EXPECT_FALSE(follows(out, gift, "settings LuckyGiftSpinTimeKey = 0 (int)")) << out;
    EXPECT_TRUE(follows(out, gift, "21600, 4001,")) << out;
    // A new carousel two seconds after the claim.
    EXPECT_TRUE(follows(out, "close LuckGiftRewardPanel", "open LuckyGiftPanel")) << out;
    const std::string wheel = "== the spin wheel from the HUD, a video spin";
    EXPECT_TRUE(follows(out, wheel, "open SpinPanel")) << out;
    EXPECT_TRUE(follows(out, wheel, "settings SpinValue = 1 (int)")) << out;
    EXPECT_TRUE(follows(out, "settings SpinValue = 1 (int)", "open CollectRewardPanel")) << out;
    EXPECT_TRUE(follows(out, "open CollectRewardPanel", "close CollectRewardPanel")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
