// The button bar of a selected island object: one bar at a time, its captions and where the row
// sits, and the presses it forwards.
#include "ui/VELKMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/label.h"
#include "engine/menu.h"

namespace {

// Keeps the names of the pressed buttons in the order of the calls. The sender has to be a node,
// as the result of the cast is used directly.
class Presses : public ButtonCallBackDelegate {
  public:
    void menuCallBack(engine::Ref* sender) override {
        names.push_back(dynamic_cast<engine::Node*>(sender)->getName());
    }
    std::vector<std::string> names;
};

class VELKMenuTest : public UiTest {
  protected:
    // Each pair is a picture, without its folder, and the name the button will carry. The order of
    // the list becomes the order of the row, and the caller owns the items.
    static std::vector<std::unique_ptr<VELKButtonItem>> items(
        const std::vector<std::pair<std::string, std::string>>& list) {
        std::vector<std::unique_ptr<VELKButtonItem>> out;
        for (const auto& [image, name] : list)
            out.push_back(VELKButtonItem::create("Images/Button/" + image, name));
        return out;
    }
    // Counts the direct children of the HUD rather than asking sharedManager(), so a bar left
    // behind by an earlier create would be seen.
    size_t barsOnHud() {
        size_t n = 0;
        for (auto* child : hud->getChildren())
            if (dynamic_cast<VELKMenu*>(child)) ++n;
        return n;
    }
    static std::string caption(engine::Node* button) {
        auto* label = dynamic_cast<engine::Label*>(button->getChildByName("lblText"));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(VELKMenuTest, CaptionsComeFromTheTableOfPictures) {
    auto list = items({{"btn-move", "move"},
                       {"btn-instant-ads", "instant-level-ads"},
                       {"btn-instant", "instant-level"},
                       {"btn-farm-harvest-all", "harvest"},
                       {"btn_alert_view", "other"}});
    // The captions follow the picture and not the name: "instant-level-ads" reads SPEEDUP because
    // of btn-instant-ads, while getName() still returns the second half of the pair.
    auto* bar = VELKMenu::create(list);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(VELKMenu::sharedManager(), bar);
    ASSERT_EQ(bar->buttonCount(), 5u);
    EXPECT_EQ(caption(bar->buttonAtIndex(0)), "MOVE");
    EXPECT_EQ(caption(bar->buttonAtIndex(1)), "SPEEDUP");
    EXPECT_EQ(caption(bar->buttonAtIndex(2)), "INSTANT");
    EXPECT_EQ(caption(bar->buttonAtIndex(3)), "HARVEST ALL");
    EXPECT_EQ(caption(bar->buttonAtIndex(4)), "");  // a label all the same
    EXPECT_EQ(bar->buttonAtIndex(1)->getName(), "instant-level-ads");
    // The index is checked against the count: with five buttons the last is 4, and 5 gives null.
    EXPECT_EQ(bar->buttonAtIndex(5), nullptr);
    // The whole path is compared, case and folder included.
    EXPECT_EQ(VELKMenu::getStaticName(VELKButtonItem::create("btn-move", "x").get()), "");
    EXPECT_EQ(VELKMenu::getStaticName(VELKButtonItem::create("Images/Button/BTN-MOVE", "x").get()), "");
}

TEST_F(VELKMenuTest, CaptionLabelIsUnderTheButtonInCapitals) {
    // The item list is a temporary that is gone after this statement, so the bar must not depend
    // on it when the buttons are read below.
    auto* bar = VELKMenu::create(items({{"btn-sell", "sell"}}));
    auto* button = bar->buttonAtIndex(0);
    auto* label = dynamic_cast<engine::Label*>(button->getChildByName("lblText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDimensions(), engine::Size(108, 108));
    EXPECT_EQ(label->getPosition(), engine::Vec2(54, 56));
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Bottom);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 12);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/RifficFree-Bold.ttf");
    EXPECT_EQ(label->getLocalZOrder(), 1);

    // Naming the button twice must change the text of the existing label. A second label on top of
    // the first would make the count below 2. The text is put in capitals on this path too.
    VELKMenu::setButtonName(button, "Level 3");
    VELKMenu::setButtonName(button, "level 4");
    EXPECT_EQ(caption(button), "LEVEL 4");
    size_t labels = 0;
    for (auto* child : button->getChildren())
        if (child->getName() == "lblText") ++labels;
    EXPECT_EQ(labels, 1u);
    EXPECT_EQ(bar->buttonAtIndex(0), button);
}

// Creating a bar replaces the one already shown. After the second create, first serves only as an
// address to compare and is not dereferenced.
TEST_F(VELKMenuTest, SecondCreateLeavesExactlyOneBar) {
    auto* first = VELKMenu::create(items({{"btn-move", "move"}}));
    auto* second = VELKMenu::create(items({{"btn-sell", "sell"}, {"btn-move", "move"}}));
    EXPECT_NE(first, second);
    EXPECT_EQ(barsOnHud(), 1u);
    EXPECT_EQ(VELKMenu::sharedManager(), second);
    // removeMenu clears the shared pointer and takes the bar off the HUD at once; no frame is run
    // before the checks.
    second->removeMenu();
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    EXPECT_EQ(barsOnHud(), 0u);
}

TEST_F(VELKMenuTest, RowSitsCentredNearTheBottomAndForwardsPresses) {
    auto* bar = VELKMenu::create(items({{"btn-move", "move"}, {"btn-sell", "sell"}}));
    Presses presses;
    bar->delegate = &presses;
    EXPECT_EQ(bar->getParent(), hud);
    // 108 + 60 - 384 = -216, measured from the middle of the window, as 384 is half of 768. The
    // row's centre is then 384 - 216 = 168 from the bottom, the y expected for both buttons.
    EXPECT_EQ(bar->getPosition(), engine::Vec2(0, 108 + 60 - 384));
    // Two 216-point buttons with a 10-point gap, centred on the window, 84 points (x 2) up.
    const engine::Vec2 move = centreOf(bar->buttonAtIndex(0));
    const engine::Vec2 sell = centreOf(bar->buttonAtIndex(1));
    // The centres lie 216 + 10 = 226 apart, so each is 113 from the middle: 399 and 625.
    EXPECT_EQ(move, engine::Vec2(512 - 113, 168));
    EXPECT_EQ(sell, engine::Vec2(512 + 113, 168));
    // The right button is tapped first, so the recorded names prove the order of the presses and
    // not that of the row.
    tap(sell);
    tap(move);
    EXPECT_EQ(presses.names, (std::vector<std::string>{"sell", "move"}));
    EXPECT_EQ(VELKMenu::sharedManager(), bar);  // a press does not remove the bar
}

TEST_F(VELKMenuTest, DelegateMayEndTheSelectionFromThePress) {
    auto* bar = VELKMenu::create(items({{"btn-move", "move"}}));
    struct Ender : ButtonCallBackDelegate {
        // The bar is removed while its own button's callback is still running, so bar and button
        // must stay valid until the press has returned.
        void menuCallBack(engine::Ref*) override { VELKMenu::sharedManager()->removeMenu(); }
    } ender;
    bar->delegate = &ender;
    tap(centreOf(bar->buttonAtIndex(0)));
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    EXPECT_EQ(barsOnHud(), 0u);
}

TEST_F(VELKMenuTest, EmptyListGivesAnEmptyRow) {
    // An empty list is no error: the bar is still created and hung on the HUD, with nothing in it.
    auto* bar = VELKMenu::create({});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttonCount(), 0u);
    EXPECT_EQ(barsOnHud(), 1u);
}

}  // namespace
