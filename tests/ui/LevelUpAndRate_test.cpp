// The level-up panel of a new level and the rate prompt that may follow it.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/application.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "skeleton/skeleton.h"
#include "ui/LevelUpdatePanel.h"
#include "ui/RateUsPanel.h"
#include "ui/SpineObject.h"

namespace {

class LevelUpTest : public PanelTest {
  protected:
    // The level must be set before the panel is made: create() takes no level, and the panel's
    // number and products follow the player's current one.
    LevelUpdatePanel* open(int level) {
        setLevel(level);
        auto* panel = LevelUpdatePanel::create();
        stage()->addChild(panel, 1);
        return panel;
    }
};

TEST_F(LevelUpTest, ALevelThatUnlocksNothingShowsOnlyItsNumberInTheCentre) {
    LevelUpdatePanel* panel = open(9);
    EXPECT_EQ(panel->titleLabel->getString(), "9");
    EXPECT_EQ(panel->titleLabel->getPosition(), engine::Vec2(960, 540));
    EXPECT_EQ(panel->productTable, nullptr);
    EXPECT_EQ(run->find("tableProducts"), nullptr);
    EXPECT_EQ(app()->currentPanelName, "LevelUpdatePanel");
    // The whole list is compared, so any further request to the HUD or the goal chain while the
    // panel opens would fail here too.
    EXPECT_EQ(calls, (std::vector<std::string>{"updateUserInfo LevelUpdatePanel"}));
}

TEST_F(LevelUpTest, LevelSixShowsTheStormDragonAndItsHabitatAsAvailable) {
    LevelUpdatePanel* panel = open(6);
    ASSERT_NE(panel->productTable, nullptr);
    // Fatal on purpose, because cells 0 and 1 are fetched and dereferenced below.
    ASSERT_EQ(panel->productTable->numberOfCells(), 2);
    // The level label sits at the top of the background, which is 50 points above the centre.
    EXPECT_FLOAT_EQ(panel->titleLabel->getPosition().y, 540 + 390 - 55.5f + 7.5f);

    engine::TableViewCell* dragonCell = panel->productTable->cellAtIndex(0);
    engine::TableViewCell* habitatCell = panel->productTable->cellAtIndex(1);
    ASSERT_NE(dragonCell, nullptr);
    ASSERT_NE(habitatCell, nullptr);
    // Both products share one cell layout: the label hangs under the button, not the cell, so its
    // position is relative to the button.
    for (auto* cell : {dragonCell, habitatCell}) {
        engine::Node* button = cell->getChildByName("btnProduct");
        ASSERT_NE(button, nullptr);
        // The cast yields null both for a missing child and for one of another class, so the next
        // check covers both.
        auto* available = dynamic_cast<engine::Label*>(button->getChildByName("lblAvailable"));
        ASSERT_NE(available, nullptr);
        EXPECT_EQ(available->getString(), "Available");
        EXPECT_EQ(available->getPosition(), engine::Vec2(0, -195));
    }
    auto* name =
        dynamic_cast<engine::Label*>(dragonCell->getChildByName("btnProduct")->getChildByName("lblName"));
    EXPECT_EQ(name->getString(), "Gale");

    // The dragon is an animated skeleton under its own child name, whereas the habitat further
    // down is a plain sprite named "imgProduct".
    auto* dragon =
        dynamic_cast<SpineObject*>(dragonCell->getChildByName("btnProduct")->getChildByName("spineProduct"));
    ASSERT_NE(dragon, nullptr);
    ASSERT_NE(dragon->skeleton, nullptr);
    EXPECT_EQ(dragon->skeleton->getJsonFile(), "Images/Animal/Animation/p3004b.json");
    // Holds for a bounds width of 135: 135 / 120 = 1.125, and taking out the UI scale of 1.5
    // leaves 0.75.
    EXPECT_FLOAT_EQ(dragon->skeleton->getSkeletonBounds().size.width / 120 / 1.5f, 0.75f);
    EXPECT_EQ(dragon->getLocalZOrder(), 1000);
    EXPECT_EQ(dragon->getPosition(), engine::Vec2(0, -60));
    // Track 0 has no entry when nothing is playing, and the next line dereferences it.
    ASSERT_NE(dragon->skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(dragon->skeleton->getCurrent(0)->getAnimationName(), "idle");

    auto* icon = dynamic_cast<engine::Sprite*>(
        habitatCell->getChildByName("btnProduct")->getChildByName("imgProduct"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFileName(), "Images/Habitat/Icon/i5004.png");
    EXPECT_EQ(icon->getPosition(), engine::Vec2(0, 15));
}

TEST_F(LevelUpTest, ClosingAtAnOddLevelFromFiveOnAsksForTheRatePrompt) {
    const struct {
        int level;
        bool asks;
    } cases[] = {{6, false}, {7, true}, {8, false}, {9, true}, {10, false}, {11, true}, {13, true}};
    for (const auto& c : cases) {
        // The record grows across the loop; without this, the request made at level 7 would still
        // be found at level 8.
        calls.clear();
        LevelUpdatePanel* panel = open(c.level);
        panel->okCallBack(nullptr);
        // A search rather than a comparison of the whole list, since opening the panel records its
        // own "updateUserInfo" entry first.
        const bool asked = std::find(calls.begin(), calls.end(), "openPanel 114") != calls.end();
        EXPECT_EQ(asked, c.asks) << "level " << c.level;
    }
    // Below 6 the panel never shows; the rule still holds there.
    EXPECT_TRUE(LevelUpdatePanel::asksForRating(5));
    // 3 is odd but below the lower bound of 5, so being odd is not enough; 4 fails on both counts.
    EXPECT_FALSE(LevelUpdatePanel::asksForRating(3));
    EXPECT_FALSE(LevelUpdatePanel::asksForRating(4));
}

TEST_F(LevelUpTest, TheCloseItselfAsksOnceAndAnOkTapClosesThePanel) {
    LevelUpdatePanel* panel = open(7);
    // Removes the panel without going through the button's callback, which shows that the request
    // hangs on the closing and not on the tap.
    panel->removeFromParentAndCleanup(true);
    panel = open(7);
    tap(centreOf(run->find("btnOk")));
    EXPECT_EQ(shown<LevelUpdatePanel>(), 0);
    // The record is not cleared between the two closes, so 2 means one request from each. If the
    // Ok path asked both in its callback and on removal, the count would be 3.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "openPanel 114"), 2);
    // A full-window panel stays through an outside tap.
    open(9);
    tap({100, 100});
    EXPECT_EQ(shown<LevelUpdatePanel>(), 1);
}

class RateTest : public PanelTest {
  protected:
    RateUsPanel* open() {
        auto* panel = RateUsPanel::create();
        stage()->addChild(panel, 1);
        return panel;
    }
};

TEST_F(RateTest, TheMessageAndTheButtonsSitAsLaidOut) {
    RateUsPanel* panel = open();
    auto* message = dynamic_cast<engine::Label*>(panel->getChildByName("lblMessage"));
    ASSERT_NE(message, nullptr);
    // The leading blanks centre the lines by hand and belong to the text, so the match is exact.
    EXPECT_EQ(message->getString(), "   Write a review\n  to help us make\nthis game better");
    EXPECT_EQ(message->getPosition(), engine::Vec2(960, 660));
    EXPECT_EQ(app()->currentPanelName, "RateUsPanel");
    EXPECT_EQ(calls, (std::vector<std::string>{"updateUserInfo RateUsPanel"}));
    // Two buttons of 300 wide with 45 between them, centred 157.5 below the middle.
    EXPECT_EQ(centreOf(run->find("btnRateIt")), engine::Vec2(787.5f, 382.5f));
    // The centres lie half of 300 + 45 from the middle: 960 + 172.5 = 1132.5 here and 960 - 172.5
    // = 787.5 for the other, at a height of 540 - 157.5 = 382.5.
    EXPECT_EQ(centreOf(run->find("btnMaybeLater")), engine::Vec2(1132.5f, 382.5f));
}

TEST_F(RateTest, RateItOpensTheStorePageOfThisBuildThenCloses) {
    open();
    // The list of opened pages is static and outlives a panel or a launch, so it is emptied right
    // before the tap it should witness.
    engine::Application::clearOpenedURLs();
    tap(centreOf(run->find("btnRateIt")));
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"market://details?id=org.velk.islands"}));
    EXPECT_EQ(shown<RateUsPanel>(), 0);

    // Starts the game anew under another package id, on the same data folder. Pointers into the
    // earlier run are dead from here on, so the panel is opened again.
    launch("org.velk.islands.two");
    open();
    engine::Application::clearOpenedURLs();
    tap(centreOf(run->find("btnRateIt")));
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"market://details?id=org.velk.islands.two"}));
}

TEST_F(RateTest, MaybeLaterOrAnOutsideTouchClosesWithoutOpeningAnything) {
    engine::Application::clearOpenedURLs();
    open();
    tap(centreOf(run->find("btnMaybeLater")));
    EXPECT_EQ(shown<RateUsPanel>(), 0);
    open();
    // The same point leaves the level-up panel standing; this one is closed by a touch outside it.
    tap({100, 100});
    EXPECT_EQ(shown<RateUsPanel>(), 0);
    RateUsPanel* panel = open();
    // A bare item serves as the sender, because the callback tells the buttons apart by tag. Tag 3
    // belongs to neither, so the panel must stay.
    engine::MenuItem other;
    other.setTag(3);
    panel->rateUsCallBack(&other);
    EXPECT_EQ(shown<RateUsPanel>(), 1);
    // The list was emptied once at the top, so this covers all three attempts together.
    EXPECT_TRUE(engine::Application::openedURLs().empty());
}

}  // namespace
