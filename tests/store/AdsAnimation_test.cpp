// The coin bubble and the double-coins button over the island: their time gates, the 6000 coins
// for a video, the question window and the bubble's drift.
#include <gtest/gtest.h>

#include <algorithm>

#include "bridges/ads/VideoAdsManager.h"
#include "core/GameApplication.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "java/fake_java.h"
#include "store/AdsAnimation.h"
#include "store/AdsZonePanel.h"

namespace {

// These tests bring up the coin bubble and the double-coins button, take them through a video and
// check what is paid, stamped and hidden. The time gates rest on stamps in the user settings,
// which a test either backdates with stampAgo or lets run out with run->advance. FakeJava plays
// the platform's side, reporting a video as loaded, watched or closed, and an offer needs a loaded
// one before it can show. The drift is tested apart from the rest, first as plain arithmetic
// without a launch and then on the moving bubble.
class AdsAnimationTest : public HudTest {
  protected:
    void TearDown() override {
        // The source is static, so a fixed draw left in it would steer the bubble in later tests.
        AdsAnimation::random = [] { return engine::arc4random(); };
        HudTest::TearDown();
    }
    static AdsAnimation* ads() { return AdsAnimation::sharedManager(); }
    // Backdating the stamp makes a gate see the given seconds as already passed, so its exact edge
    // can be tried without running the game that long.
    static void stampAgo(const char* key, int seconds) {
        engine::UserDefault::getInstance()->setIntegerForKey(
            key, static_cast<int>(GameApplication::getTime() - seconds));
    }
    // An offer counts as shown only while it is attached to the manager; a node that was never
    // made or has been taken down gives false.
    static bool shown(engine::Node* node) { return node && node->getParent() == ads(); }
    AlertView* alert() const {
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) return a;
        return nullptr;
    }
};

TEST_F(AdsAnimationTest, TheOffersWaitForAVideoAndTheirTimeGates) {
    launch();
    ASSERT_EQ(ads()->getParent(), hud());
    // Nothing loaded: no offer at 120 s, and the next look 120 s later.
    run->advance(121);
    EXPECT_FALSE(shown(ads()->doubleNode));
    EXPECT_FALSE(shown(ads()->coinNode));
    java::FakeJava::videoLoaded();
    // The clock stands at 121 seconds, so 120 more carry it past the look at 240, the first to
    // find a video.
    run->advance(120);
    EXPECT_TRUE(shown(ads()->doubleNode));
    EXPECT_TRUE(shown(ads()->coinNode));

    // Both gates include their edge: 300 seconds open the button and 5 the bubble, while 299 and 4
    // do not. Both offers are on show when the first case starts, so it also checks that the load
    // calls take an offer down again.
    const struct {
        int doubleAgo, coinsAgo;
        bool doubleShown, coinShown;
    } cases[] = {{299, 4, false, false}, {300, 5, true, true}};
    for (const auto& c : cases) {
        stampAgo("CoinsDoubleFor5Min", c.doubleAgo);
        stampAgo("CoinsRewardTime", c.coinsAgo);
        ads()->loadCoinsDoubleFor5Min();
        ads()->loadCoinsNode();
        EXPECT_EQ(shown(ads()->doubleNode), c.doubleShown) << c.doubleAgo;
        EXPECT_EQ(shown(ads()->coinNode), c.coinShown) << c.coinsAgo;
    }
}

TEST_F(AdsAnimationTest, ABubbleTapAndAVideoPay6000CoinsOnceAndTheBubbleReturnsAfterFiveSeconds) {
    launch();
    java::FakeJava::videoLoaded();
    // The direct call makes the look at once, without the 120 second wait.
    ads()->loadAds(0);
    ASSERT_TRUE(shown(ads()->coinNode));
    const int coins = amount(1);
    ads()->coinsCallback(nullptr);
    EXPECT_EQ(ads()->getCoinsValue(), 6000);
    auto* window = dynamic_cast<AdsZonePanel*>(hud()->getChildByName("AdsZonePanel"));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->findDescendant("imgAdZoneIcon"), nullptr);
    window->watchCallBack(nullptr);
    EXPECT_EQ(hud()->getChildByName("AdsZonePanel"), nullptr);
    // The value 2 marks the coins as owed while the video plays; with nothing owed the field is
    // -1.
    EXPECT_EQ(ads()->pendingReward, 2);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "AdsAnimation_CoinsFinal");
    java::FakeJava::watchVideo();
    run->advance(0.1);
    // The storage capacity caps the payment: with 1000 coins and room for 5000, the balance would
    // end at 5000 and not at 7000.
    EXPECT_EQ(amount(1), std::min(coins + 6000, DBResources::capacityOfResource(1)));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Reward???");
    EXPECT_EQ(alert()->getMessage(), "You get 6000 Coins.");
    EXPECT_FALSE(shown(ads()->coinNode));
    EXPECT_FALSE(shown(ads()->doubleNode));
    // The payment stamps the present time, and the bubble's five seconds count from there.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CoinsRewardTime"),
              static_cast<int>(GameApplication::getTime()));
    // Another close pays nobody.
    java::FakeJava::videoClosed();
    run->advance(0.1);
    EXPECT_EQ(amount(1), std::min(coins + 6000, DBResources::capacityOfResource(1)));

    // With a new video ready, only the time gate can hold the bubble back. About 4.6 seconds after
    // the payment it is still away, and at about 5.2 it is there.
    java::FakeJava::videoLoaded();
    run->advance(4.5);
    EXPECT_FALSE(shown(ads()->coinNode));
    run->advance(0.6);
    EXPECT_TRUE(shown(ads()->coinNode));
}

TEST_F(AdsAnimationTest, TheDoubleCoinsVideoStampsItsKeyAndTheButtonWaitsFiveMinutes) {
    launch();
    java::FakeJava::videoLoaded();
    ads()->loadAds(0);
    ASSERT_TRUE(shown(ads()->doubleNode));
    ads()->coinsDoubleFor5MinCallback(nullptr);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "AdsAnimation_CoinsDouble");
    // The reward is handed over directly, so this test covers what follows a watched video and not
    // the playing of it.
    ads()->provideContentForViewAdd("rewarded Add");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getMessage(), "You enable x2 coins reward for 5 min.");
    EXPECT_FALSE(shown(ads()->doubleNode));
    // The coin bubble goes with it, and comes back with the next look.
    EXPECT_FALSE(shown(ads()->coinNode));
    java::FakeJava::videoLoaded();
    // One second short of the five minutes the button is still away; the next 1.1 seconds bring
    // the total to 300.1 and pass the gate.
    run->advance(299);
    EXPECT_FALSE(shown(ads()->doubleNode));
    run->advance(1.1);
    EXPECT_TRUE(shown(ads()->doubleNode));
    EXPECT_TRUE(shown(ads()->coinNode));
}

TEST_F(AdsAnimationTest, TheGemWindowOnlyCloses) {
    launch();
    AdsZonePanel* window = AdsZonePanel::create(3);
    ASSERT_NE(window, nullptr);
    hud()->addChild(window, 10);
    auto* icon = dynamic_cast<engine::Sprite*>(window->findDescendant("imgAdZoneIcon"));
    ASSERT_NE(icon, nullptr);
    // The icon has to be read before watchCallBack, which removes the window.
    EXPECT_EQ(icon->getFileName(), "Images/Ads/ad-panel-gem-icon.png");
    window->watchCallBack(nullptr);
    EXPECT_EQ(hud()->getChildByName("AdsZonePanel"), nullptr);
    // Unlike the coin window, this one leaves no reward waiting for a video.
    EXPECT_EQ(ads()->pendingReward, -1);
}

TEST_F(AdsAnimationTest, TheBubbleDriftsTowardsTheOppositeQuarter) {
    const engine::Size window(1920, 1080);
    // This stands for the largest draw below k. With half the window being 960 by 540, it gives
    // 959 and 539.
    const auto high = [](uint32_t k) { return k - 1; };
    // Each target lies 100 * 1.5 = 150 plus the draw away on both axes. From (100, 100) that is
    // (1209, 789), and from (1800, 1000) it is (691, 311). The exact centre belongs to no quarter
    // and gets all four diagonals, in this order. Targets are not held inside the window: 960 +
    // 1109 = 2069 is beyond 1920.
    const struct {
        engine::Vec2 at;
        std::vector<engine::Vec2> targets;
    } cases[] = {
        {{100, 100}, {{100 + 150 + 959, 100 + 150 + 539}}},
        {{1800, 1000}, {{1800 - 150 - 959, 1000 - 150 - 539}}},
        {{960, 540},
         {{960 + 1109, 540 + 689},
          {960 - 1109, 540 + 689},
          {960 + 1109, 540 - 689},
          {960 - 1109, 540 - 689}}},
    };
    for (const auto& c : cases) {
        const std::vector<engine::Vec2> targets = AdsAnimation::driftTargets(c.at, window, 1.5f, high);
        ASSERT_EQ(targets.size(), c.targets.size()) << c.at.x;
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_FLOAT_EQ(targets[i].x, c.targets[i].x) << i;
            EXPECT_FLOAT_EQ(targets[i].y, c.targets[i].y) << i;
        }
    }
}

TEST_F(AdsAnimationTest, TheBubbleMovesForTenSecondsAndThenTurns) {
    launch();
    // The draw is fixed before loadAds, because the bubble's start and first target are drawn when
    // it appears. A draw of 0 leaves just the fixed part of the distance, 100 * s on each axis.
    AdsAnimation::random = [] { return 0u; };
    java::FakeJava::videoLoaded();
    ads()->loadAds(0);
    ASSERT_TRUE(shown(ads()->coinNode));
    const float s = app()->scaleFactor;
    const engine::Vec2 start = ads()->coinNode->getPosition();
    EXPECT_FLOAT_EQ(start.x, -100 * s);
    // The run ends just after the first ten-second leg, and the tolerance of 1 allows for the
    // little the bubble has moved since its turn.
    run->advance(10.05);
    const engine::Vec2 first = ads()->coinNode->getPosition();
    EXPECT_NEAR(first.x, start.x + 100 * s, 1);
    EXPECT_NEAR(first.y, start.y - 100 * s, 1);
}

}  // namespace
