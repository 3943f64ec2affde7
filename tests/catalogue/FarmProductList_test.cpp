// The farm's crop list on a new player's plot: the rows a goal narrows it to, the locked row,
// the cell pictures by row, and one list at a time.
#include <gtest/gtest.h>

#include <functional>

#include "../farm/FarmFixture.h"
#include "PlayWindows.h"
#include "catalogue/CatalogueGoals.h"
#include "engine/sprite.h"
#include "goals/GoalSteps.h"
#include "panels/FarmProductList.h"
#include "testing/layout_check.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

class CropListTest : public FarmTest {
  protected:
    FarmProductList* openOnPlot() {
        plot()->setObjectSelected();
        run->advance(0.3);
        return FarmProductList::sharedManager();
    }
    static std::vector<int> rowIds(const FarmProductList* list) {
        std::vector<int> ids;
        for (const CropProductInfo* crop : list->cropRows)
            ids.push_back(crop->product->productid);
        return ids;
    }
    static ScrollableButton* rowButton(FarmProductList* list, ssize_t n) {
        engine::TableViewCell* cell = list->cropTable->cellAtIndex(n);
        return cell ? dynamic_cast<ScrollableButton*>(cell->getChildByName("btnCrop")) : nullptr;
    }
    // The player drags the list until row n shows and taps its cell.
    void press(FarmProductList* list, int n) {
        ASSERT_NE(taps::showRow(*run, list->cropTable, n), nullptr) << "row " << n << " never shows";
        tapOn(rowButton(list, n));
    }
    // The running manager with that goal as its tutorial step, or as the goal list's go-to.
    Goal* goalWith(int type, const std::string& target, bool tutorial) {
        std::shared_ptr<GoalData> pair = goalsteps::madeUpStep(type);
        pair->goalInfo->goal_target = target;
        pair->goalInfo->goal_tutorial = tutorial;
        Goal* manager = Goal::sharedManager();
        manager->stopAllActions();
        manager->tutorialGoals.clear();
        if (tutorial) {
            manager->tutorialGoals = {pair};
        } else {
            manager->listGoalPending = true;
            manager->listGoal = pair;
        }
        return manager;
    }
};

TEST_F(CropListTest, AllCropsInOrderWithTheLockedOneAndTheCellsByRow) {
    launch();
    FarmProductList* list = openOnPlot();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rowIds(list), (std::vector<int>{1101, 1102, 1103, 1104}));
    EXPECT_EQ(list->arrowIndex, -1);
    EXPECT_EQ(rowButton(list, 0)->getNormalImage(), "Images/Store/FarmPanel/bg-farm-panel-cell-1.png");
    EXPECT_EQ(rowButton(list, 1)->getNormalImage(), "Images/Store/FarmPanel/bg-farm-panel-cell-locked.png");
    auto* locked = dynamic_cast<engine::Label*>(list->cropTable->cellAtIndex(1)->getChildByName("lblLocked"));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getString(), "Level 2 Requried");
    // The third row takes the third picture once the player reaches its level.
    setLevel(9);
    list->cropTable->reloadData();
    EXPECT_EQ(rowButton(list, 1)->getNormalImage(), "Images/Store/FarmPanel/bg-farm-panel-cell-2.png");
    EXPECT_EQ(rowButton(list, 2)->getNormalImage(), "Images/Store/FarmPanel/bg-farm-panel-cell-3.png");
    list->cropTable->scrollToCell(3, false);
    ASSERT_NE(rowButton(list, 3), nullptr);
    EXPECT_EQ(rowButton(list, 3)->getNormalImage(), "Images/Store/FarmPanel/bg-farm-panel-cell-1.png");
    list->cropTable->scrollToCell(0, false);
    setLevel(1);

    // The locked crop only alerts.
    const int coins = amount(1);
    press(list, 1);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't Buy???");
    EXPECT_EQ(alert->getMessage(), "Level 2 Requried");
    EXPECT_EQ(amount(1), coins);
    alert->removeFromParentAndCleanup(true);

    // A second panel 107 opens nothing.
    hud()->loadStorePanel(107);
    EXPECT_EQ(FarmProductList::sharedManager(), list);
    size_t lists = 0;
    for (engine::Node* child : hud()->getChildren())
        lists += child->getName() == "FarmProductList";
    EXPECT_EQ(lists, 1u);

    // It slides in to the right edge and out again.
    const float s = UiMetrics::scale();
    EXPECT_FLOAT_EQ(list->getPositionX(), 1920 - list->background->getContentSize().width * s / 2);
    // Held, so the list can be looked at after it has gone.
    engine::RefPtr<FarmProductList> held(list);
    FarmProductList::removeFarmProductList();
    EXPECT_EQ(FarmProductList::sharedManager(), nullptr);
    run->advance(0.3);
    EXPECT_EQ(list->getParent() == nullptr || list->getPositionX() >= 1920, true);
}

TEST_F(CropListTest, PlantingGoalsShowTheFirstCropAndOnlyTypeThirtyTwoPlants) {
    launch();
    struct Case {
        int type;
        const char* target;
        bool tutorial;
        std::vector<int> rows;
        bool plants;
    } cases[] = {
        {33, "0", true, {1101}, false},
        {34, "1103", false, {1103}, false},
        {34, "9999", false, {1101, 1102, 1103, 1104}, false},
        // Last: the plot then grows its crop.
        {32, "0", true, {1101}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Goal* goal = goalWith(c.type, c.target, c.tutorial);
        FarmProductList* list = openOnPlot();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rowIds(list), c.rows);
        const bool arrow = c.rows.size() == 1;
        EXPECT_EQ(list->arrowIndex, arrow ? 0 : -1);
        // A locked crop (Moon Melons needs level 4) shows its level in place of the arrow.
        const bool shown = arrow && c.rows.front() != 1103;
        EXPECT_EQ(list->cropTable->cellAtIndex(0)->getChildByName("imgHintArrow") != nullptr, shown);
        if (c.tutorial) {
            const size_t from = mark();
            press(list, 0);
            EXPECT_EQ(countSince(from, "Goal: report 32"), c.plants ? 1u : 0u);
        }
        if (FarmProductList::sharedManager()) FarmProductList::removeFarmProductList();
        run->advance(0.3);
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        goal->listGoalPending = false;
        goal->tutorialGoals.clear();
    }
}

// The list stands under the score bar's top row, which shows undimmed beside it: each button of
// the row over the list's column answers a press, while a press on the list's own picture (its
// margin beside the rows included) stays the list's and leaves the plot selected.
TEST_F(CropListTest, TheScoreBarOverTheListAnswersItsPressesAndTheListKeepsItsOwn) {
    // The later starts open the daily bonus's calendar: put away, as every panel a press opens.
    const auto closePanels = [this] {
        for (engine::Node* child : std::vector<engine::Node*>(hud()->getChildren()))
            if (dynamic_cast<StorePanel*>(child)) child->removeFromParentAndCleanup(true);
        run->advance(0.3);
    };
    for (const engine::Size window : kPlayWindows) {
        SCOPED_TRACE(window.width);
        run.reset();
        launch(window);
        closePanels();
        const struct {
            const char* button;
            const char* opens;
        } presses[] = {{"btnResource", "GameHud: panel 2 "}, {"btnSettings", "GameHud: panel 110 "}};
        for (const auto& p : presses) {
            SCOPED_TRACE(p.button);
            FarmProductList* list = openOnPlot();
            ASSERT_NE(list, nullptr);
            const engine::Rect picture = layout::worldRect(list->background);
            // The rightmost of that name: the one over the list's column.
            engine::Node* button = nullptr;
            std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
                if (n->getName() == p.button &&
                    (!button || layout::worldRect(n).getMidX() > layout::worldRect(button).getMidX()))
                    button = n;
                for (engine::Node* child : n->getChildren())
                    walk(child);
            };
            walk(hud());
            ASSERT_NE(button, nullptr);
            ASSERT_GT(layout::worldRect(button).getMaxX(), picture.getMinX())
                << "the button stands over the list's column";

            run->tap(engine::Vec2(picture.getMinX() + 8, picture.getMidY()));
            run->advance(0.3);
            EXPECT_EQ(FarmProductList::sharedManager(), list) << "the margin of the list is the list's";

            const size_t from = mark();
            run->tap(harness::Harness::centreOf(button));
            run->advance(0.5);
            EXPECT_EQ(countSince(from, p.opens), 1u);
            closePanels();
        }
    }
}

}  // namespace
