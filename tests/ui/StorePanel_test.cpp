// The panel base: its furniture where the player expects it, the close paths, and the touches it
// keeps from what lies below.
#include "ui/StorePanel.h"

#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "testing/harness.h"
#include "ui/LoadingLayer.h"
#include "ui/ScrollableButton.h"

namespace {

// A panel that counts how often its own close ran.
class CountingPanel : public StorePanel {
  public:
    // The two factories differ in the init they run: this one takes the default full window, the
    // other the small window that closes on a touch outside.
    static CountingPanel* full() { return engine::createWith<CountingPanel>(); }
    static CountingPanel* small() {
        // Built by hand because a different init has to run. After autorelease the caller owns
        // nothing, and the parent it is added to keeps the panel alive.
        auto* p = new CountingPanel();
        p->initWithSmallWindow();
        p->autorelease();
        return p;
    }
    void removeFromParentAndCleanup(bool cleanup) override {
        // Counted before the base call, since that call may destroy the panel and its members with
        // it.
        ++(*closes);
        StorePanel::removeFromParentAndCleanup(cleanup);
    }
    // Outlives the panel.
    int* closes = &ownCount;
    int ownCount = 0;
};

class StorePanelTest : public UiTest {
  protected:
    // The panel on the HUD, as an opener adds it.
    template <class P>
    P* open(P* panel) {
        // Returns the type it was given, so a test can reach a subclass's members without a cast.
        hud->addChild(panel, 1);
        return panel;
    }
    int closes = 0;
};

TEST_F(StorePanelTest, FullWindowPanelIsDimmedAndWindowSized) {
    auto* panel = open(engine::createWith<StorePanel>());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->application, app.get());
    EXPECT_EQ(panel->getContentSize(), engine::Size(kWidth, kHeight));
    ASSERT_NE(panel->colorBackground, nullptr);
    EXPECT_EQ(panel->getChildByName("colorBackground"), panel->colorBackground);
    EXPECT_EQ(panel->colorBackground->getLocalZOrder(), -1);
    // 127 of 255 is about half, so what lies below still shows through.
    EXPECT_EQ(panel->colorBackground->getOpacity(), 127);
    EXPECT_EQ(panel->colorBackground->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(panel->colorBackground->getContentSize(), engine::Size(kWidth, kHeight));
    EXPECT_EQ(panel->background, nullptr);

    // Each call dims once more; the member keeps the last layer.
    auto* first = panel->colorBackground;
    // The earlier layer is not replaced but stays as a child, which makes two children and a
    // darker window.
    panel->loadBackGroundColor();
    EXPECT_NE(panel->colorBackground, first);
    EXPECT_EQ(panel->getChildrenCount(), 2u);
}

TEST_F(StorePanelTest, EmbeddedPanelHasNoSizeDimmingOrTouches) {
    auto* panel = new StorePanel();
    ASSERT_TRUE(panel->initWithCustomContentSize());
    panel->autorelease();
    open(panel);
    EXPECT_EQ(panel->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(panel->colorBackground, nullptr);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // press tells whether anything took the touch. False at the window's centre means this init
    // registers no listener, leaving touches to whatever the panel is embedded in.
    EXPECT_FALSE(press({512, 384}));
}

TEST_F(StorePanelTest, FurnitureSitsWhereItsImagesAndTheSafeAreaPutIt) {
    auto* panel = open(engine::createWith<StorePanel>());
    panel->loadBackGround("Images/Store/bg-store-small.png");  // 500 x 340, stretched to the window
    // The two axes are stretched separately, 1024 / 500 = 2.048 and 768 / 340 = about 2.26, so the
    // picture fills the window without keeping its proportions.
    EXPECT_FLOAT_EQ(panel->background->getScaleX(), kWidth / 500);
    EXPECT_FLOAT_EQ(panel->background->getScaleY(), kHeight / 340);
    EXPECT_EQ(panel->background->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(panel->background->getLocalZOrder(), 0);

    panel->loadTopBar();  // 1024 x 96
    // The centre lies half of 96 below the window's top, so the bar's upper edge meets it.
    EXPECT_EQ(panel->topBar->getPosition(), engine::Vec2(512, 768 - 48));
    EXPECT_EQ(panel->topBar->getLocalZOrder(), 1);

    panel->loadCrossButton();  // 60 x 64
    auto* menu = panel->getChildByName("menuCross");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 15);
    EXPECT_EQ(panel->crossButton->getParent(), menu);
    EXPECT_FLOAT_EQ(panel->crossButton->getScale(), 2);
    // From the window's centre: 5 points inside the safe area's right half and the top.
    EXPECT_EQ(panel->crossButton->getPosition(), engine::Vec2(402, 310));

    panel->loadScrollCrossButton();
    ASSERT_NE(panel->scrollCrossButton, nullptr);
    // Here the doubling is in the content size, 60 x 64 becoming 120 x 128, while the scale stays
    // 1. The plain button above keeps its size and is scaled by 2.
    EXPECT_EQ(panel->scrollCrossButton->getContentSize(), engine::Size(120, 128));
    EXPECT_FLOAT_EQ(panel->scrollCrossButton->getScale(), 1);
    EXPECT_EQ(panel->scrollCrossButton->getPosition(), engine::Vec2(874, 694));
    EXPECT_EQ(panel->scrollCrossButton->getLocalZOrder(), 15);
    EXPECT_EQ(panel->scrollCrossButton->getNormalImage(), "Images/Store/btn-cross.png");

    panel->loadBackButton();  // 64 x 64
    auto* backMenu = panel->backButton->getParent();
    EXPECT_EQ(backMenu->getLocalZOrder(), 1);
    // The button stays at its menu's origin and the menu carries the place: 40 for the safe area,
    // 64 for half the doubled picture and a gap of 10.
    EXPECT_EQ(panel->backButton->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(backMenu->getPosition(), engine::Vec2(40 + 64 + 10, 768 - 64 - 10));

    panel->loadBottomBar();
    EXPECT_EQ(panel->bottomBar->getPosition(), engine::Vec2(512, 96));
}

TEST_F(StorePanelTest, TitleBoxFollowsTheBackgroundAndASecondCallOnlyChangesTheText) {
    auto* withBack = open(engine::createWith<StorePanel>());
    withBack->loadSmallBackground("Images/Store/bg-store-small.png");  // 500 wide at scale 2
    withBack->loadTitle("Dragons");
    engine::Label* title = withBack->titleLabel;
    ASSERT_NE(title, nullptr);
    // The width is the background's as shown less 400: 500 x 2 - 400 = 600. Without a background
    // the window's width is used, 1024 - 400 = 624, as the last panel here shows.
    EXPECT_EQ(title->getDimensions(), engine::Size(600, 148));
    EXPECT_EQ(title->getPosition(), engine::Vec2(512, 768 - 74));
    EXPECT_EQ(title->getLocalZOrder(), 1);
    EXPECT_EQ(title->getTTFConfig().fontFilePath, "fonts/RifficFree-Bold.ttf");
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 56);
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_EQ(title->getString(), "Dragons");

    // At scale 1 the background is only 500 wide, so measuring again would change the box. The
    // unchanged 600 below shows that a second call sets the text alone.
    withBack->background->setScale(1);
    withBack->loadTitle("Eggs");
    EXPECT_EQ(withBack->titleLabel, title);
    EXPECT_EQ(title->getString(), "Eggs");
    EXPECT_EQ(title->getDimensions(), engine::Size(600, 148));
    size_t labels = 0;
    for (auto* child : withBack->getChildren())
        if (dynamic_cast<engine::Label*>(child)) ++labels;
    EXPECT_EQ(labels, 1u);

    auto* bare = open(engine::createWith<StorePanel>());
    bare->loadTitle("Settings");
    EXPECT_EQ(bare->titleLabel->getDimensions(), engine::Size(624, 148));
}

TEST_F(StorePanelTest, CloseAndBackButtonsRunTheSubclassClose) {
    auto* panel = open(CountingPanel::full());
    // Redirected before the tap, because the tap takes the panel away and its own count with it.
    panel->closes = &closes;
    panel->loadCrossButton();
    tap(centreOf(panel->crossButton));
    EXPECT_EQ(closes, 1);
    // The empty HUD shows that the override passed the call on and the panel really left.
    EXPECT_EQ(hud->getChildrenCount(), 0u);

    auto* other = open(CountingPanel::full());
    other->closes = &closes;
    other->loadBackButton();
    tap(centreOf(other->backButton));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(hud->getChildrenCount(), 0u);

    auto* scrolling = open(CountingPanel::full());
    scrolling->closes = &closes;
    scrolling->loadScrollCrossButton();
    // Aimed at the sprite, since this button's picture is centred on its origin and does not cover
    // its own rectangle.
    tap(centreOf(scrolling->scrollCrossButton->getSprite()));
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(hud->getChildrenCount(), 0u);
}

TEST_F(StorePanelTest, SmallWindowClosesOnlyWhenATouchEndsOutsideItsBackground) {
    auto* panel = open(CountingPanel::small());
    panel->closes = &closes;
    // The background covers x 12 to 1012 and y 44 to 724, so the outside point at x 1018 is 6 past
    // its right edge and still on the window.
    panel->loadSmallBackground("Images/Store/bg-store-small.png");  // 1000 x 680 around the centre
    const engine::Vec2 inside{512, 384};
    const engine::Vec2 outside{1018, 384};

    // A touch beside the background is taken as well, so nothing below reacts to it; ending it
    // inside leaves the panel open.
    EXPECT_TRUE(press(outside));
    release(inside);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(press(inside));
    release(inside);
    EXPECT_EQ(closes, 0);
    // Only the end counts.
    EXPECT_TRUE(press(inside));
    EXPECT_EQ(closes, 0);
    release(outside);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(hud->getChildrenCount(), 0u);
}

TEST_F(StorePanelTest, SmallWindowWithoutBackgroundNeverClosesByATouch) {
    auto* panel = open(CountingPanel::small());
    panel->closes = &closes;
    // With no background there is no inside or outside to judge by, so even a tap in the window's
    // corner must not close the panel.
    tap({1, 1});
    tap({1023, 767});
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(panel->getParent(), hud);
}

TEST_F(StorePanelTest, FullWindowPanelKeepsEveryTouchFromAButtonBelow) {
    int fired = 0;
    auto* below = StorePanel::createButton("Images/Store/btn-back.png");
    below->setCallback([&](engine::Ref*) { ++fired; });
    below->setPosition(-300, -200);
    scene->addChild(engine::Menu::create(below), 0);
    // Measured while the button is on the scene, and used again after the panel has gone, so both
    // taps land on the same point.
    const engine::Vec2 onButton = centreOf(below);

    auto* panel = open(engine::createWith<StorePanel>());
    tap(onButton);
    EXPECT_EQ(fired, 0);
    // Two opposite corners and the centre: the panel has to take touches over the whole window,
    // not only where it draws something.
    for (engine::Vec2 p : {engine::Vec2(0, 0), engine::Vec2(1023, 767), engine::Vec2(512, 384)}) {
        EXPECT_TRUE(press(p));
        release(p);
    }
    EXPECT_EQ(fired, 0);

    panel->removeFromParentAndCleanup(true);
    // The same tap now fires, which proves that the button could be reached and that the panel
    // alone held the earlier touches back.
    tap(onButton);
    EXPECT_EQ(fired, 1);
}

TEST_F(StorePanelTest, LoadingOverlaySaysLoadingAndOnlyBlocks) {
    auto* overlay = LoadingLayer::create();
    ASSERT_NE(overlay, nullptr);
    hud->addChild(overlay, 1);
    engine::Label* text = nullptr;
    // The label is found by its type among the children, as the test has no name or member to ask
    // for.
    for (auto* child : overlay->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Loading");
    EXPECT_EQ(text->getPosition(), engine::Vec2(512, 384 + 28));
    EXPECT_EQ(text->getLocalZOrder(), 20);
    EXPECT_TRUE(text->isBold());
    EXPECT_FLOAT_EQ(text->getTTFConfig().fontSize, 80);
    EXPECT_EQ(text->getTTFConfig().fontFilePath, "fonts/arial.ttf");

    // The touch is taken but starts no close, even when it ends far from where it began; only the
    // code that added the overlay removes it.
    EXPECT_TRUE(press({10, 10}));
    release({1000, 700});
    EXPECT_EQ(overlay->getParent(), hud);
    overlay->removeFromParentAndCleanup(true);
    EXPECT_EQ(hud->getChildrenCount(), 0u);
}

TEST_F(StorePanelTest, ProfileDefaultsAndStoredValues) {
    const std::string dir = harness::makeTempDir("velk-ui");
    // Moved to a file in a fresh folder before the first read, so the defaults come from having
    // nothing stored.
    engine::UserDefault::getInstance()->setFilePath(dir + "UserDefault.xml");
    EXPECT_EQ(StorePanel::getPlayerName(), "Player1");
    EXPECT_EQ(StorePanel::getSelectAvatarId(), 1);
    StorePanel::setPlayerName("Ayla");
    StorePanel::setSelectAvatarId(4);
    // Reads the file again, so the values below come from disk and not from memory: the setters
    // must have written them out.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(StorePanel::getPlayerName(), "Ayla");
    EXPECT_EQ(StorePanel::getSelectAvatarId(), 4);
    EXPECT_EQ(engine::UserDefault::getInstance()->typeForKey("profileCharacterId"), "int");
    harness::removeTree(dir);
}

}  // namespace
