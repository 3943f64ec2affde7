// The movie theatre's offer: its texts and button, 5 gems and a piggy-bank share for every video
// watched to its end while it is open, and nothing for a video that ends after it closed.
#include "ui/MovieTheaterPanel.h"

#include <gtest/gtest.h>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "panels/StandInsCatalogue.h"
#include "rewards/PiggyBankManager.h"
#include "ui/CollectResource.h"

namespace {

class MovieTheaterPanelTest : public HudTest {
  protected:
    MovieTheaterPanel* open() {
        hud()->loadStorePanel(301);
        return dynamic_cast<MovieTheaterPanel*>(hud()->getChildByName("MovieTheaterPanel"));
    }
    // The Java side reports a video watched to its end and closed.
    static void watchToTheEnd() {
        VideoAdsManager* ads = VideoAdsManager::sharedManager();
        ads->videoAdsShowCompleted();
        ads->loadRewardAdsComplete();
    }
    std::string text(MovieTheaterPanel* panel, const std::string& name) const {
        auto* label = dynamic_cast<engine::Label*>(panel->findDescendant(name));
        return label ? label->getString() : "(none)";
    }
    void TearDown() override {
        PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
        HudTest::TearDown();
    }
};

TEST_F(MovieTheaterPanelTest, OffersFiveGemsForAVideo) {
    launch();
    MovieTheaterPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 1000);
    EXPECT_EQ(panel->titleLabel->getString(), "EARN REWARDS");
    EXPECT_EQ(text(panel, "lblWatchForRewards"), "WATCH A VIDEO FOR REWARDS?");
    EXPECT_EQ(text(panel, "lblYourPrize"), "YOUR\nPRIZE");
    EXPECT_EQ(text(panel, "lblWatchForPrize"), "Watch a video for Prize!");
    EXPECT_EQ(text(panel, "lblButtonTitle"), "WATCH\nVIDEO");
    EXPECT_EQ(text(panel, "lblReward"), "5");
    // The button's centre: 190s below the window's centre (s = 1.5).
    const engine::Vec2 button = harness::Harness::centreOf(panel->findDescendant("btnWatchVideo"));
    EXPECT_NEAR(button.x, 960, 0.5);
    EXPECT_NEAR(button.y, 540 - 285, 0.5);
    // The close button sits inside the window's top-right corner.
    const engine::Vec2 cross = harness::Harness::centreOf(panel->crossButton);
    EXPECT_LT(cross.x, 960 + 450);
    EXPECT_LT(cross.y, 540 + 375);
    EXPECT_GT(cross.x, 960 + 300);
}

TEST_F(MovieTheaterPanelTest, EveryWatchedVideoPaysAgainWhileThePanelStaysOpen) {
    launch();
    setLevel(6);
    PiggyBankManager::remote = [] { return PiggyBankRemote{1, 6, 300, 400}; };
    MovieTheaterPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    const int gems = DBResources::amountOfResource(2);
    const int piggy = PiggyBankManager::sharedManager()->getPiggyBankGems();
    for (int i = 0; i < 2; ++i) {
        java::Bridge::clearCalls();
        panel->theaterCallBack(nullptr);
        EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "MovieTheaterPanel");
        EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, panel);
        watchToTheEnd();
    }
    EXPECT_EQ(DBResources::amountOfResource(2), gems + 10);
    EXPECT_EQ(PiggyBankManager::sharedManager()->getPiggyBankGems(), piggy + 4);
    EXPECT_EQ(panel->getParent(), hud());
    bool flying = false;
    for (engine::Node* child : hud()->getChildren())
        flying = flying || (dynamic_cast<CollectResource*>(child) && child->getLocalZOrder() == 10000);
    EXPECT_TRUE(flying);
    // No store shell, no header to refresh.
    EXPECT_EQ(MainStorePanel::getInstance(), nullptr);

    MainStorePanel* shell = MainStorePanel::sharedManager();
    ASSERT_NE(shell->gemAmountLabel, nullptr);
    panel->theaterCallBack(nullptr);
    watchToTheEnd();
    EXPECT_EQ(shell->gemAmountLabel->getString(), StorePanel::getStringFromValue(gems + 15));
    shell->removeFromParentAndCleanup(true);
}

TEST_F(MovieTheaterPanelTest, AVideoThatEndsAfterThePanelWentPaysNothing) {
    launch();
    MovieTheaterPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    const int gems = DBResources::amountOfResource(2);
    panel->theaterCallBack(nullptr);
    // Closed and destroyed while the video plays.
    panel->removeFromParent();
    run->advance(0.1);
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, nullptr);
    const size_t from = mark();
    watchToTheEnd();
    EXPECT_EQ(DBResources::amountOfResource(2), gems);
    EXPECT_EQ(countSince(from, "nothing waits for its reward"), 1u);

    // A panel still held by someone but off the HUD drops a reward that reaches it.
    MovieTheaterPanel* held = open();
    held->retain();
    held->removeFromParent();
    held->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(DBResources::amountOfResource(2), gems);
    EXPECT_EQ(countSince(from, "MovieTheaterPanel: a video ended after the panel closed"), 1u);
    held->release();
}

}  // namespace
