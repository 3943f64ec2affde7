// The lucky gift as the player meets it: the free-spin countdown, the prize layout, the carousel's
// steps and the prize popup's payments.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "island/HudFixture.h"
#include "rewards/LuckGiftRewardPanel.h"
#include "rewards/LuckyGiftManager.h"
#include "rewards/LuckyGiftPanel.h"

namespace {

int setting(const char* key) {
    // A key that was never stored reads as 0, so an expected 0 does not tell a missing value from
    // a stored zero.
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

}  // namespace

class LuckyGiftTest : public HudTest {
  protected:
    void TearDown() override {
        // random is a static hook shared by all tests, and some tests replace it with a lambda
        // that refers to their own local generator. It has to be put back before the next test
        // draws a number.
        LuckyGiftManager::random = [] { return engine::arc4random(); };
        HudTest::TearDown();
    }
};

TEST_F(LuckyGiftTest, CarouselStepsRunTwoTurnsPlusTheDistance) {
    const struct {
        int current, target;
        size_t moves, slowFirst, fast, slowLast;
    } cases[] = {{4, 7, 21, 4, 11, 6}, {5, 5, 18, 3, 9, 6}, {8, 0, 19, 4, 10, 5}};
    // The number of moves is 18, two turns of nine cells, plus the forward distance modulo 9. From
    // 4 to 7 that is 18 + 3 = 21; from 8 to 0 the carousel wraps, giving 18 + 1 = 19; staying on 5
    // still takes the full 18.
    for (const auto& c : cases) {
        const std::vector<float> steps = luckyGiftSpinSteps(c.current, c.target);
        // The size must be asserted first, because the checks below do iterator arithmetic that
        // assumes this many steps.
        ASSERT_EQ(steps.size(), c.moves) << c.current << " -> " << c.target;
        EXPECT_EQ(static_cast<size_t>(std::count(steps.begin(), steps.begin() + c.slowFirst, 0.5f)),
                  c.slowFirst);
        // The three counts add up to the number of moves, for example 4 + 11 + 6 = 21. As the slow
        // steps are checked at both ends, the 0.35 steps can only sit in the middle.
        EXPECT_EQ(static_cast<size_t>(std::count(steps.begin(), steps.end(), 0.35f)), c.fast);
        EXPECT_EQ(static_cast<size_t>(std::count(steps.end() - c.slowLast, steps.end(), 0.5f)), c.slowLast);
        // Walking the moves from the current cell must end on the target: (4 + 21) % 9 = 7.
        EXPECT_EQ((c.current + c.moves) % 9, static_cast<size_t>(c.target));
    }
}

TEST_F(LuckyGiftTest, ANewPlayerWaitsSixHoursWithoutANotification) {
    launch();
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    // The first launch stores the present time as the start of the countdown, so the whole 6 *
    // 3600 = 21600 seconds remain and no spin is held yet.
    EXPECT_EQ(setting("LuckyGiftSpinTimeKey"), static_cast<int>(GameApplication::getTime()));
    EXPECT_EQ(manager->remainingSeconds, 21600);
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 0);
}

TEST_F(LuckyGiftTest, TheCountdownGrantsOneSpinWhenItEnds) {
    launch();
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    auto* settings = engine::UserDefault::getInstance();
    // 3 s left: 3, 2, 1, 0, then the fourth tick grants the spin.
    settings->setIntegerForKey("LuckyGiftSpinTimeKey",
                               static_cast<int>(GameApplication::getTime() - 21600 + 3));
    // The stored start time is only read on loading, so the changed setting needs this call before
    // the manager counts from it.
    manager->loadLuckyGiftData();
    EXPECT_EQ(manager->remainingSeconds, 3);
    // updateGiftTime is called by hand, one second at a time, so the label can be compared after
    // each tick.
    for (int expected : {2, 1, 0}) {
        manager->updateGiftTime(1);
        EXPECT_EQ(manager->countdownLabel->getString(), StorePanel::convertTimeToString(expected));
    }
    // Reaching 0 is not enough for the grant; it comes with the tick after it.
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 0);
    manager->updateGiftTime(1);
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 1);
    // A stored time of 0 means that no countdown is running while a spin is held.
    EXPECT_EQ(setting("LuckyGiftSpinTimeKey"), 0);
    EXPECT_EQ(manager->countdownLabel->getString(), "");

    // Ended two days ago: exactly one spin.
    settings->setIntegerForKey("LuckyGiftSpinValueKey", 0);
    settings->setIntegerForKey("LuckyGiftSpinTimeKey",
                               static_cast<int>(GameApplication::getTime() - 2 * 86400));
    manager->loadLuckyGiftData();
    // Two days hold eight periods of six hours, yet time away must not pile up spins.
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 1);
    EXPECT_EQ(setting("LuckyGiftSpinTimeKey"), 0);

    // Spending the last spin starts a new countdown.
    manager->addLuckyGiftSpin(-1);
    EXPECT_EQ(setting("LuckyGiftSpinTimeKey"), static_cast<int>(GameApplication::getTime()));
    EXPECT_EQ(manager->remainingSeconds, 21600);
}

TEST_F(LuckyGiftTest, EveryLayoutHoldsTheNineKindsOnce) {
    launch();
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    std::mt19937 generator;
    for (int seed = 0; seed < 1000; ++seed) {
        // Each round is seeded with its own number, so a failing layout can be repeated from the
        // seed printed with it.
        generator.seed(static_cast<unsigned>(seed));
        LuckyGiftManager::random = [&generator] { return static_cast<uint32_t>(generator()); };
        manager->loadData();
        ASSERT_EQ(manager->layout.size(), 9u);
        // Nine entries with nine distinct values leave no room for a repeated or missing kind.
        EXPECT_EQ(std::set<int>(manager->layout.begin(), manager->layout.end()).size(), 9u) << seed;
        EXPECT_EQ(manager->totalWeight, 100);
        // The last cumulative weight has to equal the total, or a draw near the top of the range
        // would match no cell.
        EXPECT_EQ(manager->cumulativeWeights.back(), 100);
        const int pick = manager->getSelectedIndex();
        EXPECT_TRUE(pick >= 0 && pick < 9);
    }
}

TEST_F(LuckyGiftTest, TheDragonPrizeIsAnUnownedGemDragonOr3003) {
    launch();
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    const struct {
        int level;
        std::set<int> allowed;
    } cases[] = {{6, {3003}}, {14, {3003, 3010}}, {21, {3003, 3010, 3011}}};
    for (const auto& c : cases) {
        // The level decides which dragons are on offer: 3003 alone at 6, 3010 as well at 14, and
        // 3011 too at 21.
        setLevel(c.level);
        std::set<int> seen;
        for (uint32_t r = 0; r < 20; ++r) {
            // A constant replaces the random source for each draw. Going through 0 to 19 and
            // collecting the results in a set checks which products can come up, not how often.
            LuckyGiftManager::random = [r] { return r; };
            seen.insert(manager->getProductId());
        }
        EXPECT_EQ(seen, c.allowed) << c.level;
    }
}

TEST_F(LuckyGiftTest, ADragonGoesFreeIntoTheInventoryAndOpensItWithoutANewCarousel) {
    launch();
    setLevel(6);
    // The balances are read after setLevel, so only the popup's own effect is compared with them
    // later.
    const int coins = DBResources::amountOfResource(1);
    const int gems = DBResources::amountOfResource(2);
    const size_t inventory = app()->inventoryProducts.size();
    LuckGiftRewardPanel* popup = LuckGiftRewardPanel::create(9, 3003);
    ASSERT_NE(popup, nullptr);
    hud()->addChild(popup, 10);
    // The dragon is in the inventory as soon as the popup is on the HUD, before time advances or
    // the claim button is pressed. Claiming therefore does not pay it a second time.
    ASSERT_EQ(app()->inventoryProducts.size(), inventory + 1);
    EXPECT_EQ(app()->inventoryProducts.back()->productid, 3003);
    EXPECT_EQ(app()->inventoryProducts.back()->ext1, "1");
    // Both inventory lists stay in step, as the island's own road keeps them.
    ASSERT_EQ(app()->inventoryProductInfos.size(), app()->inventoryProducts.size());
    EXPECT_EQ(app()->inventoryProductInfos.back()->productid, 3003);
    EXPECT_FALSE(app()->inventoryNoticePending);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);
    EXPECT_EQ(DBResources::amountOfResource(2), gems);
    // The buttons are looked at only after the popup has had time to bring them in.
    run->advance(1.5);
    ASSERT_TRUE(popup->claimButton);
    // The double button exists for this prize but is attached to nothing, so the player is not
    // offered two dragons.
    EXPECT_EQ(popup->doubleButton->getParent(), nullptr);
    // Only log entries after this mark are counted, so an earlier opening of the inventory panel
    // cannot satisfy the check.
    const size_t from = mark();
    popup->claimRewardCallBack(nullptr);
    EXPECT_EQ(countSince(from, "panel 402"), 1u);
    // The wait gives a delayed reopening of the carousel time to happen before its absence is
    // checked.
    run->advance(2.5);
    EXPECT_EQ(hud()->getChildByName("LuckyGiftPanel"), nullptr);
}

TEST_F(LuckyGiftTest, ClosingDuringASpinPaysAndSpendsNothing) {
    launch();
    setLevel(6);
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    manager->addLuckyGiftSpin(1);
    manager->loadLuckyGiftPanel();
    LuckyGiftPanel* panel = manager->openPanel;
    ASSERT_NE(panel, nullptr);
    panel->spinCallBack(nullptr);
    EXPECT_TRUE(panel->spinning);
    // Two seconds leave the carousel in mid-spin when the panel is removed.
    run->advance(2);
    panel->removeFromParentAndCleanup(true);
    // An uninterrupted spin is over well within this time, so a payment still scheduled after the
    // removal would show up here.
    run->advance(15);
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 1);
    EXPECT_EQ(hud()->getChildByName("LuckGiftRewardPanel"), nullptr);
}

TEST_F(LuckyGiftTest, ThePendingTutorialGoalBlocksTheHudButtonButNotTheTaskRow) {
    launch();
    setLevel(6);
    startTutorial(201);
    press("btnLuckyGift");
    EXPECT_EQ(hud()->getChildByName("LuckyGiftPanel"), nullptr);
    // This is the direct way in, without the HUD button; the tutorial goal must not hold it back.
    LuckyGiftManager::sharedManager()->loadLuckyGiftPanel();
    EXPECT_NE(hud()->getChildByName("LuckyGiftPanel"), nullptr);
}
