// The spin wheel as the player meets it: its board, the light's laps, the spin count, the video
// spin and the prize popup's payments.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBResources.h"
#include "core/db/RefusedWrite.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "rewards/CollectRewardPanel.h"
#include "rewards/LuckGiftRewardPanel.h"
#include "rewards/SpinPanel.h"

// Each test launches the HUD, opens the wheel on it and drives it by direct callbacks or by taps,
// with run->advance playing out the light and the popups. Chance comes in through the static
// SpinPanel::random: aimAt or a test puts a fixed draw there, so the stop or the board is known
// beforehand. Results are read from the wheel's own fields, the stored spin count and the resource
// amounts, mostly as differences from a balance taken earlier. The wheel and its popup are found
// by name among the HUD's children, so a null popup means that none is on show.
class SpinWheelTest : public HudTest {
  protected:
    void TearDown() override {
        // The source is static and outlives the test, so a fixed draw left here would also decide
        // the boards and stops of later tests.
        SpinPanel::random = [] { return engine::arc4random(); };
        HudTest::TearDown();
    }
    SpinPanel* openWheel() {
        // The setting is turned on before loadSpinPanel, so that opening does not depend on what
        // the launch left in it. A wheel that did not open comes back as null, which the tests
        // assert on.
        engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
        SpinPanel::loadSpinPanel();
        return dynamic_cast<SpinPanel*>(hud()->getChildByName("SpinPanel"));
    }
    CollectRewardPanel* popup() const {
        return dynamic_cast<CollectRewardPanel*>(hud()->getChildByName("CollectRewardPanel"));
    }
    // The next draw lands on board index `target`.
    static void aimAt(SpinPanel* wheel, int target) {
        // A slot's share of the draw starts at the sum of the weights before it, and that sum
        // itself already belongs to the slot. For target 2 the draw is cumulativeWeights[1], the
        // first value past slots 0 and 1. The number is taken from the present board, so aim again
        // after a board is rebuilt.
        const uint32_t r = target == 0 ? 0 : static_cast<uint32_t>(wheel->cumulativeWeights[target - 1]);
        SpinPanel::random = [r] { return r; };
    }
};

TEST_F(SpinWheelTest, TheLightRunsItsLapsAndStopsOnTheTarget) {
    launch();
    setLevel(6);
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // The steps are seven laps of eight slots plus the signed distance: 0 to 3 gives 56 + 3 = 59,
    // 3 to 3 gives 56, and 7 to 0 gives 56 - 7 = 49. The three delay counts add up to the steps,
    // as in 7 + 44 + 8 = 59.
    const struct {
        int lit, target, steps;
        long slow, fast, last;
    } cases[] = {{0, 3, 59, 7, 44, 8}, {3, 3, 56, 7, 42, 7}, {7, 0, 49, 6, 36, 7}};
    for (const auto& c : cases) {
        // Both indices are set, so every case starts from a known slot and not from where the
        // previous spin stopped.
        wheel->litIndex = wheel->previousLitIndex = c.lit;
        SpinPanel::addSpin(1);
        wheel->updateSpinValue();
        aimAt(wheel, c.target);
        wheel->spinStartCallBack(wheel->startButton);
        EXPECT_EQ(wheel->steps, c.steps) << c.lit << " -> " << c.target;
        // The longest case takes 7 * 0.2 + 44 * 0.08 + 8 * 0.3 = 7.32 seconds of delays, so 30
        // seconds cover the run and the popup that follows it.
        run->advance(30);
        EXPECT_EQ(wheel->litIndex, c.target);
        EXPECT_EQ(std::count(wheel->delays.begin(), wheel->delays.end(), 0.2f), c.slow);
        EXPECT_EQ(std::count(wheel->delays.begin(), wheel->delays.end(), 0.08f), c.fast);
        EXPECT_EQ(std::count(wheel->delays.begin(), wheel->delays.end(), 0.3f), c.last);
        EXPECT_EQ(SpinPanel::spinValue(), 0);
        ASSERT_NE(popup(), nullptr);
        // Claiming clears the popup away, so that the next case's lookup by name cannot find this
        // one.
        popup()->claimRewardCallBack(nullptr);
    }
}

TEST_F(SpinWheelTest, ABoardHoldsKindsOneToSixAndTwoOfTheRest) {
    launch();
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // The draw picks which of kinds 7, 8 and 9 stays out: 0 drops 7, 1 drops 8, 2 drops 9. The
    // totals show that kind 7 weighs 10 more than kind 8 and 20 more than kind 9.
    const struct {
        uint32_t leftOut;
        int weight, missing;
    } cases[] = {{0, 500, 7}, {1, 510, 8}, {2, 520, 9}};
    for (const auto& c : cases) {
        SpinPanel::random = [c] { return c.leftOut; };
        wheel->removeSlots();
        wheel->loadBoard();
        EXPECT_EQ(wheel->totalWeight, c.weight);
        // As a set, the kinds compare without regard to their order on the board, and a size of 8
        // also rules out a kind that appears twice.
        const std::set<int> kinds(wheel->slotKinds.begin(), wheel->slotKinds.end());
        EXPECT_EQ(kinds.size(), 8u);
        EXPECT_EQ(kinds.count(c.missing), 0u);
        EXPECT_EQ(wheel->slots.size(), 8u);
    }
}

TEST_F(SpinWheelTest, NoSpinDisablesStartAndAVideoAddsOneWithANewBoard) {
    launch();
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->countLabel->getString(), "Spin X 0");
    EXPECT_FALSE(wheel->startButton->isEnabled());
    // The direct call goes past the disabled button, so it is the callback's own check of the spin
    // count that keeps the steps at 0.
    wheel->spinStartCallBack(wheel->startButton);
    EXPECT_EQ(wheel->steps, 0);
    const SingleSlot* before = wheel->slots[0];
    // The reward callback is called directly, without playing a video. It has to raise the stored
    // count, refresh the label and the button, and replace the slots.
    wheel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(SpinPanel::spinValue(), 1);
    EXPECT_EQ(wheel->countLabel->getString(), "Spin X 1");
    EXPECT_TRUE(wheel->startButton->isEnabled());
    EXPECT_NE(wheel->slots[0], before);
}

// The prize popups of the wheel and of the lucky gift: a tap on claim pays the prize, a tap on the
// double button followed by a watched video pays it twice (a spin is never doubled).
TEST_F(SpinWheelTest, APrizePopupPaysOnClaimAndTwiceAfterADoubleVideo) {
    launch();
    setLevel(10);
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // The popup and its claim or double button, made once the popup has risen.
    struct Shown {
        StorePanel* popup = nullptr;
        // The button is looked up at the time of the call. A pointer taken right after create
        // would be too early, because the buttons do not exist until the popup has risen.
        std::function<engine::MenuItemSprite*(bool doubled)> button;
    };
    const auto wheelPrize = [wheel](int kind) {
        // The popup takes its prize from the slot it is given, so changing the kind of slot 0 is
        // enough to choose the prize without a spin.
        wheel->slots[0]->kind = kind;
        CollectRewardPanel* shown = CollectRewardPanel::create(wheel->slots[0]);
        return Shown{shown, [shown](bool doubled) {
                         return (doubled ? shown->doubleButton : shown->claimButton).get();
                     }};
    };
    const auto giftPrize = [](int) {
        // Resource 1 is coins, so this gift is 600 coins and its doubled row expects 1200.
        LuckGiftRewardPanel* shown = LuckGiftRewardPanel::create(1, 600);
        return Shown{shown, [shown](bool doubled) {
                         return (doubled ? shown->doubleButton : shown->claimButton).get();
                     }};
    };
    const struct {
        const char* what;
        std::function<Shown(int)> make;
        int kind;
        bool watched;
        int coins, food, spins;
    } cases[] = {
        {"wheel coins and food", wheelPrize, 7, false, 850, 100, 0},
        {"wheel coins and food", wheelPrize, 7, true, 1700, 200, 0},
        {"wheel spin", wheelPrize, 6, false, 0, 0, 1},
        {"lucky gift coins", giftPrize, 0, false, 600, 0, 0},
        {"lucky gift coins", giftPrize, 0, true, 1200, 0, 0},
    };
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.watched ? ", video watched" : ", claimed"));
        // The balances are read before the popup is made, so a payment at creation would show in
        // the differences too.
        const int coins = DBResources::amountOfResource(1);
        const int food = DBResources::amountOfResource(3);
        const int spins = SpinPanel::spinValue();
        const Shown shown = c.make(c.kind);
        ASSERT_NE(shown.popup, nullptr);
        // Held here: a paid popup takes itself away and is freed at the end of that frame.
        shown.popup->retain();
        hud()->addChild(shown.popup, 10);
        run->advance(1.5);
        if (c.watched) {
            // A video is ready on the Java side, so the double button shows one.
            java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "true");
            ASSERT_NE(shown.button(true), nullptr);
            run->tap(harness::Harness::centreOf(shown.button(true)));
            ads->videoAdsShowCompleted();
            ads->loadRewardAdsComplete();
        } else {
            ASSERT_NE(shown.button(false), nullptr);
            run->tap(harness::Harness::centreOf(shown.button(false)));
        }
        // This leaves time for the payment and for the popup to close, both of which are checked
        // below.
        run->advance(2.5);
        EXPECT_EQ(DBResources::amountOfResource(1) - coins, c.coins);
        EXPECT_EQ(DBResources::amountOfResource(3) - food, c.food);
        EXPECT_EQ(SpinPanel::spinValue() - spins, c.spins);
        EXPECT_EQ(shown.popup->getParent(), nullptr) << "the popup closes after it paid";
        shown.popup->release();
    }
}

TEST_F(SpinWheelTest, TheCloseButtonAsksTheStartUpQueueForItsNextPopup) {
    launch();
    setLevel(6);
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->crossButton, nullptr);
    StartUpPanel* queue = StartUpPanel::sharedManager();
    // The queue is replaced by a single known entry, so whatever the launch queued cannot open in
    // its place.
    queue->queue = {7};
    // Only log lines after this mark are counted, which ties the panel line to the tap on the
    // cross.
    const size_t from = mark();
    run->tap(harness::Harness::centreOf(wheel->crossButton));
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_TRUE(queue->queue.empty());
    EXPECT_EQ(countSince(from, "GameHud: panel 604"), 1u);
}

// The spin spent and its whole prize are one step at the light's stop: a failed write keeps
// neither, shows no popup, and the next spin pays once (the popup only shows it).
TEST_F(SpinWheelTest, ASpinWhosePrizeIsNotStoredKeepsTheSpinAndPaysOnceLater) {
    launch();
    setLevel(10);
    DBUserInfo::sharedManager()->updateLevel(DBUserInfo::sharedManager()->uid);
    SpinPanel* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // All eight slots get the same kind, so the prize is known wherever the light stops.
    for (int i = 0; i < 8; ++i)
        wheel->slots[static_cast<size_t>(i)]->kind = 7;  // 850 coins and 100 food at level 10
    SpinPanel::addSpin(1);
    // The start button is really tapped below, so it must first be enabled for the new spin; a
    // wheel without spins keeps it disabled.
    wheel->updateSpinValue();
    const int coins = DBResources::amountOfResource(1);
    const int food = DBResources::amountOfResource(3);
    {
        // The food is written after the coins: the coins go with it.
        db_test::RefusedWrite refused(app()->UserDatabase, "UPDATE", "resources");
        // The refusal must last until the light has stopped, since that is when the prize is
        // written. It ends with this block, which lets the second spin store its prize.
        aimAt(wheel, 2);
        ASSERT_TRUE(run->tap(harness::Harness::centreOf(wheel->startButton)));
        run->advance(30);
    }
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(SpinPanel::spinValue(), 1);
    // Reloading reads the settings back from storage, so the second check shows that the kept spin
    // is stored and not just held in memory.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(SpinPanel::spinValue(), 1);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);
    EXPECT_EQ(DBResources::amountOfResource(3), food);
    EXPECT_TRUE(wheel->startButton->isEnabled());

    // The kinds are set again, so the second spin has the same prize whatever board the failed one
    // left behind.
    for (int i = 0; i < 8; ++i)
        wheel->slots[static_cast<size_t>(i)]->kind = 7;
    aimAt(wheel, 2);
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(wheel->startButton)));
    run->advance(30);
    EXPECT_EQ(SpinPanel::spinValue(), 0);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 850);
    EXPECT_EQ(DBResources::amountOfResource(3), food + 100);
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(popup()->claimButton);
    // The prize was stored when the light stopped, so claiming must leave the balance at +850; a
    // second payment would make it +1700.
    popup()->claimRewardCallBack(nullptr);
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 850);
}
