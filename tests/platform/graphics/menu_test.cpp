/*
 * Drives menus with raw touches sent to the dispatcher and checks which item's callback fires,
 * then checks alignment, item images and coordinates. A menu's origin is the window centre, so an
 * item left at its default position is tapped at (512, 384). The menu picks an item when the touch
 * begins, follows it while the finger moves and fires it only on a release over it. Item callbacks
 * and swallowing panels write to the same list, which therefore shows who got a touch.
 */
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "graphics_env.h"

namespace graphics_test {
namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuItemSprite;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

class MenuTest : public GraphicsTest {
  protected:
    // The base set-up has to come first, as it creates the asset folder the images are written to.
    // The sizes matter: 60 x 64 and 100 x 40 are behind the hit points and aligned positions in
    // the tests.
    void SetUp() override {
        GraphicsTest::SetUp();
        writePng("btn.png", 60, 64);
        writePng("btn-on.png", 60, 64);
        writePng("btn-off.png", 60, 64);
        writePng("wide.png", 100, 40);
    }

    // A button that notes its name in `fired` when tapped.
    MenuItemImage* button(const std::string& name, const std::string& file = "btn.png") {
        // `name` is copied into the callback, which runs long after this call. The item has no
        // disabled image.
        auto* item = MenuItemImage::create(file, "btn-on.png", [this, name](engine::Ref* sender) {
            fired.push_back(name);
            senders.push_back(sender);
        });
        item->setName(name);
        return item;
    }

    // A full-window node whose swallowing listener claims every touch.
    engine::Node* swallowingPanel(const std::string& name, int z = 0) {
        auto* panel = engine::Layer::create();
        scene_->addChild(panel, z);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Only the began is noted, so a tap that falls through to the panel adds exactly one
        // entry.
        l->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            fired.push_back(name + ":began");
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      panel);
        return panel;
    }

    engine::EventDispatcher* input() { return engine::Director::getInstance()->getEventDispatcher(); }
    // Press and release happen at one point with nothing in between. Tests that look at the
    // pressed state, or use other fingers, call input() themselves.
    void tap(Vec2 p) {
        input()->touchBegan(1, p);
        input()->touchEnded(1, p);
    }

    std::vector<std::string> fired;
    std::vector<engine::Ref*> senders;
};

TEST_F(MenuTest, NewMenuCoversTheWindowWithItsOriginAtTheCentre) {
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
    EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    scene_->addChild(menu);
    // The menu's own origin lies at the window centre, so 100 to the right of it is 512 + 100 =
    // 612.
    EXPECT_EQ(menu->convertToWorldSpace(Vec2(100, 0)), Vec2(612, 384));
}

TEST_F(MenuTest, ItemIsHitInItsOwnSpace) {
    auto* item = button("play");
    item->setPosition(100, 0);
    // The list of items may end with a null, as here, or without one, as in the other tests.
    Menu* menu = Menu::create(item, nullptr);
    scene_->addChild(menu);
    EXPECT_EQ(item->getContentSize(), Size(60, 64));
    // The item is anchored in its middle, so the rectangle starts at 100 - 30 = 70 and 0 - 32 =
    // -32 in the menu's space.
    EXPECT_EQ(item->rect(), engine::Rect(70, -32, 60, 64));

    // In the window the item covers x from 582 to 642 and y from 352 to 416. Points on the border
    // count as hits, and one point beyond it misses.
    struct Case {
        Vec2 at;
        bool hit;
    } cases[] = {
        {{612, 384}, true},  {{642, 416}, true},  {{582, 352}, true},  // centre and corners
        {{643, 384}, false}, {{612, 417}, false}, {{512, 384}, false},
    };
    for (const auto& c : cases) {
        fired.clear();
        tap(c.at);
        EXPECT_EQ(fired.size(), c.hit ? 1u : 0u) << c.at.x << "," << c.at.y;
    }
    // A scaled item is hit over its scaled size.
    item->setScale(2);
    fired.clear();
    // At scale 2 the item reaches 60 to each side of its centre. A tap 55 away hits, though it
    // would have missed the unscaled half width of 30.
    tap(Vec2(612 + 55, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"play"});
    EXPECT_EQ(senders.back(), item);
}

// The menu is added after the panel with the same z, so it is asked first. Over an item it takes
// the touch and the panel hears nothing.
TEST_F(MenuTest, ItemAboveASwallowingPanelGetsItsTap) {
    swallowingPanel("panel");
    auto* item = button("ok");
    scene_->addChild(Menu::create(item));
    tap(Vec2(512, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"ok"});
    // Off the item the menu claims nothing and the panel below gets the touch.
    fired.clear();
    tap(Vec2(100, 100));
    EXPECT_EQ(fired, std::vector<std::string>{"panel:began"});
}

TEST_F(MenuTest, FiresOnlyOnReleaseOverThePressedItem) {
    auto* a = button("a");
    auto* b = button("b");
    Menu* menu = Menu::create(a, b);
    // The row is 120 wide and starts at -60, which puts the centres at 482 and 542 in the window.
    // The point `off` is well above both.
    menu->alignItemsHorizontallyWithPadding(0);  // a at -30, b at +30
    scene_->addChild(menu);
    Vec2 onA(482, 384), onB(542, 384), off(482, 600);

    input()->touchBegan(1, onA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // Leaving the item only drops the highlight. The menu still remembers it as pressed, so
    // sliding back selects it again.
    input()->touchMoved(1, off);
    EXPECT_FALSE(a->isSelected());
    input()->touchMoved(1, onA);
    EXPECT_TRUE(a->isSelected());
    input()->touchMoved(1, off);
    input()->touchEnded(1, off);
    EXPECT_TRUE(fired.empty());

    // Sliding onto the neighbour fires neither.
    input()->touchBegan(1, onA);
    input()->touchMoved(1, onB);
    // The pressed item is fixed when the touch begins, so the neighbour under the finger is
    // neither highlighted nor fired.
    EXPECT_FALSE(b->isSelected());
    input()->touchEnded(1, onB);
    EXPECT_TRUE(fired.empty());

    // A cancelled touch lets go without firing.
    input()->touchBegan(1, onA);
    input()->touchCancelled(1, onA);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(fired.empty());

    // A full tap after the cancelled one shows that the menu was left ready for a new touch.
    input()->touchBegan(1, onB);
    input()->touchEnded(1, onB);
    EXPECT_EQ(fired, std::vector<std::string>{"b"});
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

// Each step undoes the switch before it, so only one reason to refuse is in force at a time. Each
// of the four taps then has to reach the panel below.
TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusClaimNothing) {
    swallowingPanel("panel");
    auto* item = button("go");
    Menu* menu = Menu::create(item);
    scene_->addChild(menu);
    Vec2 centre(512, 384);

    item->setEnabled(false);
    tap(centre);
    item->setEnabled(true);
    item->setVisible(false);
    tap(centre);
    item->setVisible(true);
    menu->setEnabled(false);
    tap(centre);
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(centre);
    EXPECT_EQ(fired, std::vector<std::string>(4, "panel:began"));

    menu->setVisible(true);
    fired.clear();
    // With every switch back on, the item takes the tap again and the panel hears nothing.
    tap(centre);
    EXPECT_EQ(fired, std::vector<std::string>{"go"});
}

// A menu hidden, paused or taken out while a finger is down never hears that finger lift; it
// must not keep the pressed item and refuse every later touch.
TEST_F(MenuTest, MenuLeftByAFingerDownTakesTheNextTap) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; the menu and the
        // scene are passed in.
        void (*away)(Menu*, engine::Node* scene);
        void (*back)(Menu*, engine::Node* scene);
    } cases[] = {
        {"hidden", [](Menu* m, engine::Node*) { m->setVisible(false); },
         [](Menu* m, engine::Node*) { m->setVisible(true); }},
        {"paused", [](Menu* m, engine::Node*) { m->pause(); }, [](Menu* m, engine::Node*) { m->resume(); }},
        {"taken out",
         [](Menu* m, engine::Node*) {
             // The extra reference keeps the menu alive while it has no parent. It is given back
             // only once the scene holds the menu again.
             m->retain();
             m->removeFromParentAndCleanup(false);
         },
         [](Menu* m, engine::Node* scene) {
             scene->addChild(m);
             m->release();
         }},
    };
    for (const auto& c : cases) {
        fired.clear();
        auto* item = button("go");
        Menu* menu = Menu::create(item);
        scene_->addChild(menu);
        Vec2 centre(512, 384);
        input()->touchBegan(1, centre);
        EXPECT_TRUE(item->isSelected()) << c.what;
        c.away(menu, scene_);
        // The finger lifts while the menu cannot hear it. The highlight must already be gone at
        // this point, before the menu returns.
        input()->touchEnded(1, centre);
        EXPECT_FALSE(item->isSelected()) << c.what;
        c.back(menu, scene_);
        tap(centre);
        // Exactly one entry is expected: the release during the absence must not have fired, and
        // the tap afterwards must.
        EXPECT_EQ(fired, std::vector<std::string>{"go"}) << c.what;
        // All rounds use the same spot in the same scene, so each menu is taken out before the
        // next one is added.
        menu->removeFromParent();
    }
}

// The touch ends while the menu is hidden, so no release or cancel reaches it. A later finger with
// another id must still be able to press the item.
TEST_F(MenuTest, APressedItemWhoseTouchEndedElsewhereIsDroppedByTheNextTouch) {
    auto* item = button("go");
    Menu* menu = Menu::create(item);
    scene_->addChild(menu);
    Vec2 centre(512, 384);
    input()->touchBegan(1, centre);
    // A listener drops the touch without the menu hearing it: the touch is gone all the same.
    menu->setVisible(false);
    input()->touchCancelled(1, centre);
    menu->setVisible(true);
    // A second finger while the first is still down is refused; once it is up, a tap fires.
    input()->touchBegan(2, centre);
    // The menu follows one touch at a time. With no panel underneath, nobody else claims the third
    // finger and the dispatcher returns false.
    EXPECT_FALSE(input()->touchBegan(3, centre));
    input()->touchEnded(2, centre);
    EXPECT_EQ(fired, std::vector<std::string>{"go"});
}

TEST_F(MenuTest, TopmostItemWinsWhereItemsOverlap) {
    auto* low = button("low");
    auto* high = button("high");
    Menu* menu = Menu::create(high, low);
    // `low` comes later in the list and would otherwise lie on top, so the z order is what makes
    // `high` win here.
    high->setLocalZOrder(1);
    scene_->addChild(menu);
    tap(Vec2(512, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"high"});
    // A disabled item on top lets the one below take the tap.
    high->setEnabled(false);
    fired.clear();
    tap(Vec2(512, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"low"});
}

// Cleanup must not cost the menu its touches for good: once added again it has to hear them. The
// retained reference bridges the time without a parent, and after the release the scene's own
// keeps the menu alive.
TEST_F(MenuTest, MenuAddedAgainAfterCleanupStillTakesTouches) {
    auto* item = button("again");
    Menu* menu = Menu::create(item);
    scene_->addChild(menu);
    menu->retain();
    menu->removeFromParentAndCleanup(true);
    scene_->addChild(menu);
    menu->release();
    tap(Vec2(512, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"again"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Declared ahead of the item because the callback needs the menu, which can only be created
    // from the finished item. The capture by reference sees the value assigned later.
    Menu* menu = nullptr;
    auto* item = MenuItemImage::create("btn.png", "", [&](engine::Ref* sender) {
        menu->removeFromParent();
        // The sender is still read after the removal, so menu and item both have to live until the
        // callback returns, with the item still attached to its menu.
        fired.push_back(static_cast<engine::Node*>(sender)->getParent() == menu ? "kept" : "lost");
    });
    menu = Menu::create(item);
    scene_->addChild(menu);
    tap(Vec2(512, 384));
    EXPECT_EQ(fired, std::vector<std::string>{"kept"});
    // A whole frame is run after the removal before the scene is checked for leftover children.
    frame();
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(MenuTest, AlignsRowsAndColumnsCentredOnTheMenu) {
    auto* a = button("a");
    auto* b = button("b", "wide.png");
    auto* c = button("c");
    c->setScale(0.5f);  // 30 x 32 on screen
    Menu* menu = Menu::create(a, b, c);

    // Widths 60 + 100 + 30 and two gaps of 10: 210 wide, from -105.
    menu->alignItemsHorizontallyWithPadding(10);
    // Each centre is the running edge plus half the item's width: -105 + 30 = -75, then -105 + 60
    // + 10 + 50 = 15, then 15 + 50 + 10 + 15 = 90. The scaled item counts with its scaled width.
    EXPECT_EQ(a->getPosition(), Vec2(-75, 0));
    EXPECT_EQ(b->getPosition(), Vec2(15, 0));
    EXPECT_EQ(c->getPosition(), Vec2(90, 0));

    // Heights 64 + 40 + 32 and two gaps of 7.5: 151 high, from +75.5 down.
    menu->alignItemsVerticallyWithPadding(7.5f);
    // Columns run downwards from the top edge: 75.5 - 32 = 43.5, then 75.5 - 64 - 7.5 - 20 = -16.
    // Aligning in a column also sets x back to 0.
    EXPECT_EQ(a->getPosition(), Vec2(0, 43.5f));
    EXPECT_EQ(b->getPosition(), Vec2(0, -16));
    EXPECT_EQ(c->getPosition(), Vec2(0, -59.5f));

    menu->alignItemsHorizontally();  // the default padding of 5
    // The row is 190 + 2 x 5 = 200 wide, so the first centre is at -100 + 30 = -70.
    EXPECT_EQ(a->getPosition(), Vec2(-70, 0));
}

TEST_F(MenuTest, AMirroredItemTakesItsRealWidthInARow) {
    auto* a = button("a");
    auto* b = button("b", "wide.png");
    b->setScaleX(-1);  // drawn facing the other way, still 100 wide
    Menu* menu = Menu::create(a, b);
    menu->alignItemsHorizontallyWithPadding(10);
    // The row is 60 + 10 + 100 = 170 wide and starts at -85, giving -85 + 30 = -55 and -85 + 70 +
    // 50 = 35. Taken with its sign, the mirrored width would shrink the row and make the items
    // overlap.
    EXPECT_EQ(a->getPosition(), Vec2(-55, 0));
    EXPECT_EQ(b->getPosition(), Vec2(35, 0));
    b->setScale(1, -0.5f);
    menu->alignItemsVerticallyWithPadding(0);  // 64 + 20 high
    // The column is 84 high and starts at +42: 42 - 32 = 10, then 42 - 64 - 10 = -32.
    EXPECT_EQ(a->getPosition(), Vec2(0, 10));
    EXPECT_EQ(b->getPosition(), Vec2(0, -32));
}

TEST_F(MenuTest, ImageItemShowsOneImageAtATimeAndCarriesItsTint) {
    auto* item = MenuItemImage::create("wide.png", "btn-on.png", "btn-off.png", nullptr);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // One digit per image, in the order normal, selected, disabled, so a single string shows that
    // exactly one is visible.
    auto shown = [&] {
        std::string s;
        for (engine::Node* n : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            s += n->isVisible() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    item->selected();
    EXPECT_EQ(shown(), "010");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "001");
    item->setEnabled(true);

    item->setColor(engine::Color3B::GRAY);
    EXPECT_EQ(item->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(item->getNormalImage()->getColor(), engine::Color3B::GRAY);
    // The tint reaches the normal image but not the selected one, which stays white.
    EXPECT_EQ(item->getSelectedImage()->getColor(), engine::Color3B::WHITE);

    // A new normal image brings its size and keeps the item's tint; the old one leaves.
    item->setNormalImage(Sprite::create("btn.png"));
    EXPECT_EQ(item->getContentSize(), Size(60, 64));
    EXPECT_EQ(item->getNormalImage()->getColor(), engine::Color3B::GRAY);
    // Three children as before: the old normal image was replaced, not covered.
    EXPECT_EQ(item->getChildrenCount(), 3u);
    // The item sets position and anchor of the new sprite to zero, so that it fills the item's box
    // from its lower left corner.
    EXPECT_EQ(item->getNormalImage()->getPosition(), Vec2::ZERO);
    EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2::ZERO);

    // Without a selected image the pressed item keeps showing its normal one.
    auto* plain = MenuItemSprite::create(Sprite::create("btn.png"), nullptr);
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, LabelItemIsAsLargeAsItsLabel) {
    auto* label = engine::Label::createWithTTF("Play", "arial.ttf", 20);
    auto* item = engine::MenuItemLabel::create(label, [this](engine::Ref*) { fired.push_back("label"); });
    EXPECT_EQ(item->getContentSize(), Size(40, 24));
    EXPECT_EQ(item->getLabel(), label);
    scene_->addChild(Menu::create(item));
    // The label is 4 x 10 = 40 by 24, so the item reaches 20 and 12 from its centre. This tap lies
    // just inside the lower right corner.
    tap(Vec2(512 + 19, 384 - 11));
    EXPECT_EQ(fired, std::vector<std::string>{"label"});
}

TEST_F(MenuTest, ChildrenOfAnItemUseItsCoordinates) {
    auto* item = button("caption");
    item->setPosition(100, 50);
    auto* icon = Sprite::create("btn.png");
    icon->setPosition(30, 32);  // the item's centre
    item->addChild(icon, 1000);
    scene_->addChild(Menu::create(item));
    // The item's lower left corner is at 512 + 100 - 30 = 582 and 384 + 50 - 32 = 402. Adding the
    // icon's (30, 32) gives (612, 434), so children count from that corner and not from the item's
    // anchor.
    EXPECT_EQ(icon->convertToWorldSpace(Vec2(30, 32)), Vec2(612, 434));
}

}  // namespace
}  // namespace graphics_test
