// The list button: a tap survives a slow drag, a fast move gives it up, one button is held at a
// time, and the list below still sees the touch.
#include "ui/ScrollableButton.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/event.h"
#include "engine/sprite.h"

namespace {

// Places buttons directly on the scene and counts their taps. Which button is held is known to the
// class as a whole, so the tests ask it through a static method.
class ScrollableButtonTest : public UiTest {
  protected:
    // Adds a button whose callback counts into the given counter. The callback keeps the pointer,
    // so the counter has to live as long as the button; the tests pass the fixture's members, not
    // locals.
    ScrollableButton* add(const char* normal, const char* pressed, engine::Vec2 at, int* taps) {
        auto* button = ScrollableButton::create(normal, pressed);
        button->setPosition(at);
        button->setCallback([taps, button](engine::Ref* sender) {
            // The sender must be the tapped button itself, not its inner sprite.
            EXPECT_EQ(sender, button);
            ++*taps;
        });
        scene->addChild(button, 1);
        return button;
    }
    int taps = 0;
    int otherTaps = 0;
};

// Two pictures are enough for both looks: the same path given twice makes a button that is tinted
// while held, two different paths make one that swaps its picture.
const char* const kCross = "Images/Store/btn-cross.png";
const char* const kBack = "Images/Store/btn-back.png";

// The button itself stays at scale 1 and only its sprite is doubled. The content size already
// includes that factor, so whoever lays out a list can use it as it is.
TEST_F(ScrollableButtonTest, ContentCarriesTheScaleAndTheSpriteSitsAtTheOrigin) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 128));
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    EXPECT_FLOAT_EQ(button->getSprite()->getScale(), 2);
    EXPECT_EQ(button->getSprite()->getPosition(), engine::Vec2::ZERO);
}

TEST_F(ScrollableButtonTest, OnePictureTurnsGreyWhileHeldAndBackOnRelease) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    // A colour other than white shows that the release brings back the button's own colour and
    // does not merely clear the tint.
    button->setButtonColor(engine::Color3B(200, 100, 50));
    ASSERT_TRUE(press({300, 300}));
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::GRAY);
    EXPECT_TRUE(ScrollableButton::isButtonHeld());
    release({300, 300});
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B(200, 100, 50));
    EXPECT_FALSE(ScrollableButton::isButtonHeld());
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollableButtonTest, TwoPicturesSwapWhileHeldAndAreNeverTinted) {
    auto* button = add(kCross, kBack, {300, 300}, &taps);
    ASSERT_TRUE(press({300, 300}));
    EXPECT_EQ(button->getSprite()->getFileName(), kBack);
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::WHITE);
    release({300, 300});
    EXPECT_EQ(button->getSprite()->getFileName(), kCross);
    EXPECT_EQ(taps, 1);
}

// What counts is the distance of a single move, not the sum of them: many short moves keep the
// tap, one long one loses it.
TEST_F(ScrollableButtonTest, SlowDragStillTapsAndOneFastSampleCancels) {
    add(kCross, kCross, {300, 300}, &taps);
    // 5 x s = 10 points per sample is the limit.
    ASSERT_TRUE(press({300, 300}));
    engine::Vec2 p{300, 300};
    for (int i = 0; i < 5; ++i) {
        // 4.9 * 2 = 9.8 points, just under the limit. Five of them add up to 49, still inside the
        // sprite's half width of 60, so the release falls on the button.
        p.x += 4.9f * kScale;
        move(p);
    }
    release(p);
    EXPECT_EQ(taps, 1);

    ASSERT_TRUE(press({300, 300}));
    // Exactly 10 points, which already cancels: the limit itself is not allowed.
    move({300 + 5 * kScale, 300});
    EXPECT_FALSE(ScrollableButton::isButtonHeld());
    move({300, 300});  // back over the button: the tap stays given up
    release({300, 300});
    EXPECT_EQ(taps, 1);
}

// The second argument is the touch's number. The second finger's press is refused and its release
// does not disturb the first button, which still gets its tap. Once that one is let go, the other
// button works again.
TEST_F(ScrollableButtonTest, WhileOneIsHeldAnotherIgnoresItsTouch) {
    add(kCross, kCross, {300, 300}, &taps);
    add(kCross, kCross, {600, 300}, &otherTaps);
    ASSERT_TRUE(press({300, 300}, 0));
    EXPECT_FALSE(press({600, 300}, 1));
    release({600, 300}, 1);
    release({300, 300}, 0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(otherTaps, 0);
    tap({600, 300});
    EXPECT_EQ(otherTaps, 1);
}

// A cancelled touch must undo all that the press did, the tint and the hold, but without calling
// the callback. A hold left behind would block the other button.
TEST_F(ScrollableButtonTest, CancelledTouchLeavesEveryButtonUsable) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    add(kCross, kCross, {600, 300}, &otherTaps);
    ASSERT_TRUE(press({300, 300}));
    dispatcher()->touchCancelled(0, {300, 300});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::WHITE);
    tap({600, 300});
    EXPECT_EQ(otherTaps, 1);
}

TEST_F(ScrollableButtonTest, HiddenOrMissedSpriteTakesNoTouch) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    // 61 points from the centre is one beyond the half width of 60.
    EXPECT_FALSE(press({300 + 61, 300}));  // the sprite is 120 wide around its centre
    button->getSprite()->setVisible(false);
    EXPECT_FALSE(press({300, 300}, 1));
    EXPECT_EQ(taps, 0);
}

// The button takes the touch without swallowing it; otherwise a list could not be scrolled by a
// drag that begins on one of its buttons.
TEST_F(ScrollableButtonTest, TheListBelowStillSeesTheTouch) {
    add(kCross, kCross, {300, 300}, &taps);
    int listTouches = 0;
    auto* list = engine::Node::create();
    list->setContentSize({1024, 768});
    // Lower than the buttons, which sit at order 1, so the button is asked first.
    scene->addChild(list, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++listTouches;
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, list);
    tap({300, 300});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(listTouches, 1);
}

TEST_F(ScrollableButtonTest, ButtonRemovedWhileHeldDoesNotLockTheOthers) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    add(kCross, kCross, {600, 300}, &otherTaps);
    ASSERT_TRUE(press({300, 300}, 0));
    // The touch is still down and its release is not sent, so the removal itself has to give up
    // the hold shared by all buttons. The next tap uses another touch number for the same reason.
    button->removeFromParentAndCleanup(true);
    EXPECT_FALSE(ScrollableButton::isButtonHeld());
    tap({600, 300}, 1);
    EXPECT_EQ(otherTaps, 1);
}

// With a locked look the colours are the other way round: grey at rest, white during the press,
// grey again after it.
TEST_F(ScrollableButtonTest, LockedLookKeepsTheOldTintForThePress) {
    auto* button = add(kCross, kCross, {300, 300}, &taps);
    button->setButtonColorEnable(engine::Color3B::GRAY);
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::GRAY);
    ASSERT_TRUE(press({300, 300}));
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::WHITE);
    release({300, 300});
    EXPECT_EQ(button->getSprite()->getColor(), engine::Color3B::GRAY);

    button->setImage(kBack, ScrollableButton::Pressed);
    EXPECT_EQ(button->getSprite()->getFileName(), kCross);  // shown at the next press
    // The normal picture is the one on show at rest, so replacing it is visible at once.
    button->setImage(kBack, ScrollableButton::Normal);
    EXPECT_EQ(button->getSprite()->getFileName(), kBack);
}

}  // namespace
