// tools/host/coin_bubble.velk as a person runs it: no offers while no video is loaded, then the
// double-coins button and the coin bubble; the bubble's window and a video pay 6000 coins once,
// and the bubble is back 5 s later.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(CoinBubbleScript, AVideoFromTheBubblePays6000CoinsAndTheBubbleComesBack) {
    const HostOutput r = runHostScript("--script " + hostScriptPath("coin_bubble.velk"));
    ASSERT_EQ(r.status, 0) << r.out;

    const std::string none = r.between("== a new player without a video", "== a video loaded");
    EXPECT_NE(none.find("AdsAnimation name=AdsAnimation"), std::string::npos) << none;
    EXPECT_EQ(none.find("nodeCoinBubble"), std::string::npos) << none;

    const std::string offers = r.between("== a video loaded", "== the video for the coins");
    EXPECT_NE(offers.find("name=btnCoinsDouble"), std::string::npos) << offers;
    // The bubble starts just left of the screen.
    EXPECT_NE(offers.find("name=btnCoinBubble tag=0 pos=(0,0) size=(120,120)"), std::string::npos) << offers;
    EXPECT_NE(offers.find("open AdsZonePanel"), std::string::npos) << offers;
    EXPECT_NE(offers.find("file=Images/Ads/ad-panel-gold-icon.png"), std::string::npos) << offers;
    EXPECT_NE(offers.find("name=btnWatchAd"), std::string::npos) << offers;

    const std::string video = r.between("== the video for the coins", "== the bubble is back");
    EXPECT_NE(video.find("coins 1000,"), std::string::npos) << video;
    EXPECT_TRUE(
        follows(video, "VideoAdsManager: show a video for AdsAnimation_CoinsFinal", "close AdsZonePanel"))
        << video;
    EXPECT_NE(video.find("AdsAnimation: 6000 coins for the video"), std::string::npos) << video;
    EXPECT_NE(video.find("coins 7000,"), std::string::npos) << video;
    EXPECT_NE(video.find("You get 6000 Coins."), std::string::npos) << video;
    EXPECT_NE(video.find("Reward???"), std::string::npos) << video;
    EXPECT_EQ(video.find("nodeCoinBubble"), std::string::npos) << video;

    const std::string back = r.between("== the bubble is back", "end frames=");
    EXPECT_NE(back.find("name=btnCoinBubble"), std::string::npos) << back;
    EXPECT_NE(back.find("missing: 0"), std::string::npos) << back;
}

}  // namespace
