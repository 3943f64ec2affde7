// Timer slots of island objects: countdowns, their ends, the farm's half time, the finish-now
// price on a bar button, action icons, and time spent away from the game.
#include <algorithm>

#include "core/GameApplication.h"
#include "engine/label.h"
#include "island/ObjectsFixture.h"
#include "ui/VELKMenu.h"

namespace {

// Starts timers on test objects standing on a launched island, moves them on and reads back the
// slot's state and the codes the object was sent. Most countdowns are stepped by hand through
// tick, so a hundred seconds pass without waiting; the clock or frames are moved only where a test
// is about them. Code 9 marks a timer's end and code 8 a farm's half time. Start times are set
// relative to now(), which reads the game's own clock.
class ObjectTimersTest : public HudTest {
  protected:
    static int now() { return static_cast<int>(GameApplication::getTime()); }
    static long countOf(const std::vector<int>& codes, int code) {
        return std::count(codes.begin(), codes.end(), code);
    }
    // One call of updateProgressBar takes one second off each running slot of the object, whatever
    // the clock says.
    static void tick(Objects* o, int times) {
        for (int i = 0; i < times; ++i)
            o->updateProgressBar();
    }
};

TEST_F(ObjectTimersTest, AnExpiredTimerEndsAtOnceWithoutABar) {
    launch();
    TestObject* o = TestObject::make(0);
    // Started 10 seconds ago for 5, so it ended 5 seconds ago. The slot never runs, and the end
    // code comes on a later frame, not from inside this call.
    o->setProgressBar(now() - 10, 5, 0, true);
    EXPECT_FALSE(o->slots[0].running);
    EXPECT_EQ(o->slots[0].barBackground, nullptr);
    EXPECT_EQ(countOf(o->codes, 9), 0);
    run->advance(0.05);
    EXPECT_EQ(countOf(o->codes, 9), 1);
}

TEST_F(ObjectTimersTest, ADSecondTimerEndsAtTickDPlusOneLowerSlotsFirst) {
    launch();
    TestObject* o = TestObject::make(0);
    o->setProgressBar(now(), 5, 0, true);
    ASSERT_NE(o->slots[0].barBackground, nullptr);
    // Five steps bring 5 down to 0, which is still shown as running; the sixth step ends it and
    // takes the bar away.
    tick(o, 5);
    EXPECT_EQ(countOf(o->codes, 9), 0);
    EXPECT_EQ(o->slots[0].barTimeLabel->getString(), " 0s");
    tick(o, 1);
    EXPECT_EQ(countOf(o->codes, 9), 1);
    EXPECT_EQ(o->slots[0].barBackground, nullptr);

    TestObject* two = TestObject::make(0, {140, 130});
    // Slot 1 is started before slot 0, so the expected order 0, 1 can come only from the slot
    // number and not from the order of starting.
    two->setProgressBar(now(), 3, 1, false);
    two->setProgressBar(now(), 3, 0, false);
    tick(two, 4);
    EXPECT_EQ(two->finishedSlots, (std::vector<int>{0, 1}));
    // Exactly 0 left runs and ends at the next tick.
    TestObject* zero = TestObject::make(0, {120, 130});
    zero->setProgressBar(now() - 5, 5, 0, false);
    EXPECT_TRUE(zero->slots[0].running);
    tick(zero, 1);
    EXPECT_EQ(countOf(zero->codes, 9), 1);
}

TEST_F(ObjectTimersTest, AFarmHearsHalfTimeOnce) {
    launch();
    TestObject* farm = TestObject::make(1);
    farm->setProgressBar(now(), 100, 0, false);
    // After 50 steps exactly half is left, which is not yet below half. Step 51 leaves 49 and
    // sends the code.
    tick(farm, 50);
    EXPECT_EQ(countOf(farm->codes, 8), 0);
    tick(farm, 1);
    EXPECT_EQ(farm->slots[0].secondsLeft, 49);
    EXPECT_EQ(countOf(farm->codes, 8), 1);
    // The timer ends at step 101, so the last ten of these 111 steps show that neither code is
    // sent again.
    tick(farm, 60);
    EXPECT_EQ(countOf(farm->codes, 8), 1);
    EXPECT_EQ(countOf(farm->codes, 9), 1);
}

TEST_F(ObjectTimersTest, TheBarButtonShowsThePriceOfTheTimeLeft) {
    launch();
    TestObject* o = TestObject::make(0);
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create("Images/Button/btn-collect-coin", "instant-level"));
    VELKMenu::create(items);
    // The price is written on a button of the shared menu, so the menu must exist and this object
    // must be the selected one before the slot is tied to a button.
    o->setSelectedObjectSelf();
    const struct {
        int seconds, ticks;
        const char* price;
    } cases[] = {{179, 0, "-1"}, {360, 0, "-2"}, {360, 181, "-1"}};
    for (const auto& c : cases) {
        // The start is set back so that c.seconds of the 360 are left: for 179 it lies 181 seconds
        // ago. The last case steps 360 down by 181 to the same 179, and so to the same price.
        o->setProgressBar(now() - 360 + c.seconds, 360, 0, false);
        o->loadProgressBarMenuItemInfo(0, 0, true);
        tick(o, c.ticks);
        EXPECT_EQ(o->slots[0].menuPriceLabel->getString(), c.price) << c.seconds << " after " << c.ticks;
    }
    EXPECT_EQ(o->slots[0].menuTimeLabel->getString(), "00:02:59");
}

TEST_F(ObjectTimersTest, AVideoTakesTenMinutesOffOrFinishesTheTimer) {
    launch();
    TestObject* o = TestObject::make(0);
    int64_t start = now();
    int saves = 0;
    o->setProgressBar(static_cast<int>(start), 3600, 0, true);
    // The start time is changed in place, and the callback lets the caller store it; it runs once
    // for each cut.
    o->videoCutInstantSlot(start, 3600, [&] { ++saves; });
    EXPECT_EQ(start, now() - 600);
    EXPECT_EQ(o->slots[0].secondsLeft, 2999);  // the cut, then one step of the bar
    EXPECT_EQ(saves, 1);
    o->slots[0].secondsLeft = 600;
    o->videoCutInstantSlot(start, 3600, [&] { ++saves; });
    // With 600 or less left, the start goes back by the whole duration and 5 seconds more (3600 +
    // 5), so the timer counts as over by the clock too.
    EXPECT_EQ(start, now() - 3605);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(o->slots[0].running);  // until the bar has filled
    run->advance(0.3);
    EXPECT_FALSE(o->slots[0].running);
    EXPECT_EQ(countOf(o->codes, 9), 1);
}

TEST_F(ObjectTimersTest, OnlySomeActionKindsDrawAnIconAndHabitatsKeepTheirPriority) {
    launch();
    TestObject* o = TestObject::make(0);
    // These kinds are stored as the pending action but leave the object without a picture.
    for (int kind : {1, 3, 8, 10}) {
        o->addAction(kind);
        EXPECT_EQ(o->actionKind, kind);
        EXPECT_EQ(o->actionSprite, nullptr) << kind;
    }
    for (int kind : {4, 7, 9, 11}) {
        o->removeAction();
        o->addAction(kind);
        ASSERT_NE(o->actionSprite, nullptr) << kind;
    }
    // On a habitat, kind 9 outranks 11: a later 11 is ignored, while a later 9 replaces 11 and
    // takes its picture off.
    TestObject* habitat = TestObject::make(3);
    habitat->addAction(9);
    habitat->addAction(11);
    EXPECT_EQ(habitat->actionKind, 9);
    habitat->removeAction();
    habitat->addAction(11);
    engine::Node* movie = habitat->actionSprite;
    habitat->addAction(9);
    EXPECT_EQ(habitat->actionKind, 9);
    EXPECT_EQ(movie->getParent(), nullptr);
}

TEST_F(ObjectTimersTest, TimeAwayComesOffTheRunningTimersWhenTheGameReturns) {
    launch();
    TestObject* o = TestObject::make(0);
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create("Images/Button/btn-collect-coin", "instant-level"));
    VELKMenu::create(items);
    o->setSelectedObjectSelf();
    o->setProgressBar(now(), 3600, 0, false);
    o->loadProgressBarMenuItemInfo(0, 0, true);
    run->background();
    // The clock jumps while the game is in the background, so the steps of the bar cannot account
    // for the time. 3600 - 1800 leaves 1800 seconds, priced at 1800 / 180 = 10.
    run->moveClock(1800);
    run->foreground();
    EXPECT_EQ(o->slots[0].secondsLeft, 1800);
    EXPECT_EQ(o->slots[0].menuPriceLabel->getString(), "-10");
    run->background();
    // 4000 is more than the 1800 left: the timer ends once on return and does not go below zero.
    run->moveClock(4000);
    run->foreground();
    EXPECT_EQ(countOf(o->codes, 9), 1);
    EXPECT_FALSE(o->slots[0].running);
}

}  // namespace
