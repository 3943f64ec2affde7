// The free-reward chests: the prize table, the keys kept across panels, the draw without
// repeats, the video refill and the complete button.
#include <gtest/gtest.h>

#include <set>

#include "core/db/DBResources.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "rewards/FreeRewardsManager.h"
#include "rewards/FreeRewardsPanel.h"

namespace {

// Drives the real free-reward panel on a launched HUD and checks what it shows against what it
// stores. State lives in three places: the key count and key time in the user defaults, the prize
// rows with their collected flags in the shared manager, and a static random source on the panel.
// A test therefore writes the settings before it opens the panel, puts in its own random source
// where a draw matters, and lets the run advance so that timers and flying keys finish. Closing a
// panel keeps the stored keys, which is why cases in a loop set them anew.
class FreeRewardsTest : public HudTest {
  protected:
    // The random source is static and some tests install lambdas that hold references to their
    // locals, so it is put back before the next test can draw from it.
    void TearDown() override {
        FreeRewardsPanel::randomSource = [] { return engine::arc4random(); };
        HudTest::TearDown();
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    // Reads the stored count, not the panel's own, so a test can compare the two. With nothing
    // stored yet the answer is 3.
    static int keys() { return settings()->getIntegerForKey("TagFreeRewardsNumberOfKeys", 3); }
    // Goes straight to the manager without the HUD button, and so also works while a tutorial
    // runs.
    FreeRewardsPanel* open() {
        FreeRewardsManager::loadFreeRewardsPanel();
        return FreeRewardsPanel::peekManager();
    }
    // Taps a chest and runs until its key has arrived.
    void openChest(FreeRewardsPanel* panel, int slot) {
        panel->freeRewardsSlots[static_cast<size_t>(slot)]->slotCallBack(nullptr);
        // The prize and the opened mark come only once the key has landed, so a check made before
        // this second has passed would find the chest closed.
        run->advance(1.0);
    }
};

TEST_F(FreeRewardsTest, ThePrizeTableHoldsNineFixedRowsWeighing520) {
    launch();
    const auto& units = FreeRewardsManager::sharedManager()->freeRewardsUnits;
    ASSERT_EQ(units.size(), 9u);
    // Each row is resource type, amount, weight; the place in the table is the unit's index.
    const int expected[9][3] = {{1, 400, 90}, {1, 750, 80},  {2, 3, 70},   {3, 45, 70}, {2, 7, 60},
                                {3, 105, 60}, {1, 1200, 30}, {3, 145, 30}, {2, 10, 30}};
    int total = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(units[i]->unitIndex, i);
        EXPECT_EQ(units[i]->resourceType, expected[i][0]) << i;
        EXPECT_EQ(units[i]->amount, expected[i][1]) << i;
        EXPECT_EQ(units[i]->weight, expected[i][2]) << i;
        total += units[i]->weight;
    }
    EXPECT_EQ(total, 520);
    // Indexes run from 0 to 8, so 9 is the first one outside the table and yields null.
    EXPECT_EQ(FreeRewardsUnit::create(9), nullptr);
}

TEST_F(FreeRewardsTest, TheGiftIconCyclesAndTheButtonIsPlacedAtAnyLevel) {
    launch();
    FreeRewardsManager* manager = FreeRewardsManager::sharedManager();
    EXPECT_FALSE(flag("isShowFreeRewardsButton"));
    const float s = app()->scaleFactor;
    const engine::Size size = manager->hudButton->getContentSize() * s;
    EXPECT_FLOAT_EQ(manager->hudMenu->getPositionY(), size.height / 2 + 20 * s);
    // Each call moves the icon on by one frame and 3 wraps to 1, so four calls pass the wrap once.
    for (int frame : {2, 3, 1, 2}) {
        manager->changeFreeRewardsIconImage(0.5f);
        EXPECT_EQ(manager->iconFrame, frame);
    }
    setLevel(6);
    EXPECT_TRUE(flag("isShowFreeRewardsButton"));
    EXPECT_FLOAT_EQ(manager->hudMenu->getPositionX(),
                    app()->safeAreaRect.origin.x + size.width / 2 + 120 * s);
}

TEST_F(FreeRewardsTest, TheHudButtonWaitsForTheTutorialButTheDirectOpeningDoesNot) {
    launch();
    // The button comes in from level 6; a tutorial then holds its tap.
    setLevel(6);
    Goal* goal = startTutorial(1);
    // The tap must have landed on the button; otherwise the missing panel below would prove
    // nothing about the tutorial.
    ASSERT_TRUE(taps::where(*run, button("btnFreeRewards")));
    EXPECT_EQ(FreeRewardsPanel::peekManager(), nullptr);
    FreeRewardsPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), hud());
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    goal->tutorialGoals.clear();
}

TEST_F(FreeRewardsTest, AKeyComesBack180SecondsAfterTheLastWasSpentAndOnlyOne) {
    launch();
    const int64_t now = engine::DeviceClock::now();
    struct Case {
        int64_t age;
        int keysSeen;
        int secondsLeft;
    };
    // The wait is 180 seconds: an age of 100 leaves 80, 179 leaves 1, and 180 already gives the
    // key. Two days hold 960 such waits and still give one key.
    const Case cases[] = {{100, 0, 80}, {179, 0, 1},  {180, 1, 0},
                          {181, 1, 0},  {3600, 1, 0}, {86400 * 2, 1, 0}};
    for (const Case& c : cases) {
        settings()->setIntegerForKey("TagFreeRewardsNumberOfKeys", 0);
        settings()->setIntegerForKey("TagFreeRewardsKeysTime", static_cast<int>(now - c.age));
        FreeRewardsPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->numberOfKeys, c.keysSeen) << c.age;
        EXPECT_EQ(keys(), c.keysSeen) << c.age;
        EXPECT_EQ(panel->videoNode->isVisible(), c.keysSeen == 0) << c.age;
        // The remaining time is compared only while a key is awaited; the zeros in the other rows
        // are never read.
        if (c.keysSeen == 0) {
            EXPECT_EQ(panel->keySecondsLeft, c.secondsLeft) << c.age;
        }
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(FreeRewardsTest, TheCountdownGivesOneKeyOnlyWithNoKeyInHand) {
    launch();
    const int64_t now = engine::DeviceClock::now();
    settings()->setIntegerForKey("TagFreeRewardsNumberOfKeys", 0);
    // 177 of the 180 seconds are over, so 3 remain: 2.5 seconds bring nothing, 3.5 bring the key.
    settings()->setIntegerForKey("TagFreeRewardsKeysTime", static_cast<int>(now - 177));
    FreeRewardsPanel* panel = open();
    EXPECT_EQ(panel->keySecondsLeft, 3);
    run->advance(2.5);
    EXPECT_EQ(panel->numberOfKeys, 0);
    run->advance(1.0);
    EXPECT_EQ(panel->numberOfKeys, 1);
    EXPECT_EQ(keys(), 1);
    // Another 600 seconds would be room for three more waits, but with a key in hand none is
    // added.
    run->advance(600);
    EXPECT_EQ(panel->numberOfKeys, 1);
}

TEST_F(FreeRewardsTest, AVideoSetsThreeKeysAndAKeyTime360SecondsAgo) {
    launch();
    // The video sets the count and does not add to it: 2 keys become 3, not 5.
    for (int before : {0, 1, 2}) {
        settings()->setIntegerForKey("TagFreeRewardsNumberOfKeys", before);
        settings()->setIntegerForKey("TagFreeRewardsKeysTime", static_cast<int>(engine::DeviceClock::now()));
        FreeRewardsPanel* panel = open();
        // The reward callback is called directly with its tag, so no video has to play.
        panel->provideContentForViewAdd("FreeRewardsPanel_GetKeys");
        EXPECT_EQ(panel->numberOfKeys, 3) << before;
        EXPECT_EQ(keys(), 3) << before;
        EXPECT_EQ(settings()->getIntegerForKey("TagFreeRewardsKeysTime"), engine::DeviceClock::now() - 360)
            << before;
        EXPECT_TRUE(panel->keysNode->isVisible());
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(FreeRewardsTest, TheDrawWalksTheOpenRowsByWeight) {
    launch();
    FreeRewardsPanel* panel = open();
    auto& units = FreeRewardsManager::sharedManager()->freeRewardsUnits;
    struct Case {
        uint32_t random;
        std::set<int> collected;
        int drawn;
    };
    // With nothing collected the weights sum to 520: 89 falls in row 0 (0 to 89), 90 starts row 1,
    // and 520 wraps to 0. With row 0 collected 430 remain, so 79 is still in row 1, 80 starts row
    // 2 and 429 ends in row 8.
    const Case cases[] = {
        {0, {}, 0},  {89, {}, 0},  {90, {}, 1},  {519, {}, 8},  {520, {}, 0},
        {0, {0}, 1}, {79, {0}, 1}, {80, {0}, 2}, {429, {0}, 8}, {5, {0, 1, 2, 3, 4, 5, 6, 7}, 8},
    };
    for (const Case& c : cases) {
        for (auto& unit : units)
            unit->isCollected = c.collected.count(unit->unitIndex) > 0;
        FreeRewardsPanel::randomSource = [&c] { return c.random; };
        EXPECT_EQ(panel->selectFreeRewardsUnitIndex(), c.drawn) << c.random;
    }
    // Rows of no weight leave a uniform pick among the open ones.
    for (auto& unit : units)
        unit->isCollected = unit->unitIndex < 7;
    units[7]->weight = 0;
    units[8]->weight = 0;
    // Rows 7 and 8 are open, so a draw of 3 gives 3 mod 2 = 1, the second of them.
    FreeRewardsPanel::randomSource = [] { return 3u; };
    EXPECT_EQ(panel->selectFreeRewardsUnitIndex(), 8);
    // The rows belong to the shared manager and not to this panel, so their weights are put back.
    units[7]->weight = 30;
    units[8]->weight = 30;
}

TEST_F(FreeRewardsTest, NineChestsHandOutNineDifferentPrizesThenTheCompleteButtonBuildsAFreshPanel) {
    launch();
    uint32_t next = 12345;
    // A fixed sequence that wraps at 32 bits, so the draws are the same on each run.
    FreeRewardsPanel::randomSource = [&next] { return next = next * 1103515245u + 12345u; };
    FreeRewardsPanel* panel = open();
    std::set<int> rows;
    const int coins = DBResources::amountOfResource(1);
    const int gems = DBResources::amountOfResource(2);
    const int food = DBResources::amountOfResource(3);
    for (int slot = 0; slot < 9; ++slot) {
        // Three keys open three chests, so the refill comes before slots 3 and 6.
        if (panel->numberOfKeys == 0) panel->provideContentForViewAdd("FreeRewardsPanel_GetKeys");
        openChest(panel, slot);
        EXPECT_TRUE(panel->freeRewardsSlots[static_cast<size_t>(slot)]->isOpened);
        rows.insert(panel->freeRewardsSlots[static_cast<size_t>(slot)]->openedUnitIndex);
    }
    EXPECT_EQ(rows.size(), 9u);
    // Each amount of the table appears once in these sums, so a repeated or skipped prize would
    // show here too.
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 400 + 750 + 1200);
    EXPECT_EQ(DBResources::amountOfResource(2), gems + 3 + 7 + 10);
    EXPECT_EQ(DBResources::amountOfResource(3), food + 45 + 105 + 145);
    ASSERT_NE(panel->completeMenu, nullptr);
    EXPECT_FALSE(panel->keysNode->isVisible());
    EXPECT_FALSE(panel->videoNode->isVisible());
    panel->completeCallBack(nullptr);
    FreeRewardsPanel* fresh = FreeRewardsPanel::peekManager();
    ASSERT_NE(fresh, nullptr);
    // The old panel's pointer is only compared from here on, not read through.
    EXPECT_NE(fresh, panel);
    for (FreeRewardsSlot* slot : fresh->freeRewardsSlots)
        EXPECT_FALSE(slot->isOpened);
    // The collected flags outlive the panel, so the rebuild has to clear them as well as the
    // chests.
    for (auto& unit : FreeRewardsManager::sharedManager()->freeRewardsUnits)
        EXPECT_FALSE(unit->isCollected);
}

TEST_F(FreeRewardsTest, SpendingTheLastKeyStampsTheKeyTimeAndTapsWhileAKeyFliesDoNothing) {
    launch();
    FreeRewardsPanel* panel = open();
    ASSERT_EQ(panel->numberOfKeys, 3);
    panel->freeRewardsSlots[0]->slotCallBack(nullptr);
    // No time passes between the two taps, so the first key is still in flight.
    panel->freeRewardsSlots[1]->slotCallBack(nullptr);
    run->advance(1.0);
    EXPECT_TRUE(panel->freeRewardsSlots[0]->isOpened);
    EXPECT_FALSE(panel->freeRewardsSlots[1]->isOpened);
    EXPECT_EQ(keys(), 2);
    openChest(panel, 0);  // already open
    EXPECT_EQ(keys(), 2);
    openChest(panel, 1);
    // Taken before the last key is spent; the clock moves on during the tap, so the stamp is
    // checked against a range.
    const int64_t spentFrom = engine::DeviceClock::now();
    openChest(panel, 2);
    EXPECT_EQ(keys(), 0);
    EXPECT_GE(settings()->getIntegerForKey("TagFreeRewardsKeysTime"), spentFrom);
    EXPECT_LE(settings()->getIntegerForKey("TagFreeRewardsKeysTime"), engine::DeviceClock::now());
    EXPECT_TRUE(panel->videoNode->isVisible());
    EXPECT_TRUE(panel->freeRewardsSlots[3]->adsIcon && panel->freeRewardsSlots[3]->adsIcon->isVisible());
    // With no key left a tap on a closed chest leaves it closed.
    openChest(panel, 3);
    EXPECT_FALSE(panel->freeRewardsSlots[3]->isOpened);
}

TEST_F(FreeRewardsTest, TheBestValueBadgeShowsTenGems) {
    launch();
    FreeRewardsPanel* panel = open();
    auto* label = dynamic_cast<engine::Label*>(panel->findDescendant("lblBestValue"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "10");
}

}  // namespace
