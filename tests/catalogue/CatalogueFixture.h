// A new player's island (level 1) with the store's pages at hand: open the shell as the HUD does,
// read its page's cells, find and answer alerts, and start a tutorial or a guidance request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/MainStorePanel.h"
#include "catalogue/ProductList.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "island/HudFixture.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"

class CatalogueTest : public HudTest {
  protected:
    void TearDown() override {
        if (MainStorePanel::getInstance()) MainStorePanel::getInstance()->removeFromParentAndCleanup(true);
        HudTest::TearDown();
    }

    static std::shared_ptr<DBGoals> goalRow(int type, const std::string& target, bool tutorial) {
        auto goal = std::make_shared<DBGoals>();
        goal->goal_type = type;
        goal->goal_target = target;
        goal->goal_tutorial = tutorial ? 1 : 0;
        return goal;
    }
    // The running manager with a made-up pair of that goal.
    static std::shared_ptr<GoalData> goalPair(int type, const std::string& target, bool tutorial) {
        std::shared_ptr<GoalData> pair = goalsteps::madeUpStep(type);
        pair->goalInfo->goal_target = target;
        pair->goalInfo->goal_tutorial = tutorial ? 1 : 0;
        return pair;
    }
    Goal* startTutorial(int type, const std::string& target) {
        Goal* manager = goalsteps::startTutorial(type);
        if (manager) manager->tutorialGoals = {goalPair(type, target, true)};
        return manager;
    }
    Goal* requestAssist(int type, const std::string& target) {
        Goal* manager = Goal::sharedManager();
        if (!manager) return nullptr;
        manager->stopAllActions();
        manager->tutorialGoals.clear();
        manager->listGoalPending = true;
        manager->listGoal = goalPair(type, target, false);
        return manager;
    }

    // No tutorial step and no go-to left on the running manager.
    static void clearGoals() {
        if (Goal* manager = Goal::sharedManager()) {
            manager->tutorialGoals.clear();
            manager->listGoalPending = false;
            manager->listGoal.reset();
            manager->arrowTarget = 0;
        }
    }

    MainStorePanel* shell() const { return MainStorePanel::getInstance(); }
    ProductList* page() const { return shell() ? dynamic_cast<ProductList*>(shell()->tabContent) : nullptr; }
    // Opens the store through the HUD on the tab of that kind (1: the goals' choice).
    ProductList* openStore(int panelId = 1) {
        hud()->loadStorePanel(panelId);
        return page();
    }
    void closeStore() {
        if (shell()) shell()->removeFromParentAndCleanup(true);
    }
    static std::vector<int> shownIds(const ProductList* list) {
        std::vector<int> ids;
        for (const SingleProductInfo* info : list->shownProducts)
            ids.push_back(info->product->productid);
        return ids;
    }
    // The on-screen cell button of row n.
    static ScrollableButton* cellButton(ProductList* list, ssize_t n) {
        engine::TableViewCell* cell = list->productTable->cellAtIndex(n);
        return cell ? dynamic_cast<ScrollableButton*>(cell->getChildByName("btnProduct")) : nullptr;
    }
    // The texts of the price labels of row n's cell.
    static std::vector<std::string> priceTexts(ProductList* list, ssize_t n) {
        std::vector<std::string> texts;
        if (ScrollableButton* button = cellButton(list, n))
            for (engine::Node* child : button->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child);
                    label && label->getName() == "lblPrice")
                    texts.push_back(label->getString());
        return texts;
    }
    // The player drags the list until row n shows and taps its cell.
    void pressRow(ProductList* list, int n) {
        ASSERT_NE(taps::showRow(*run, list->productTable, n), nullptr) << "row " << n << " never shows";
        tapOn(cellButton(list, n));
    }

    size_t childrenNamed(const std::string& name) const {
        size_t n = 0;
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == name) ++n;
        return n;
    }
    std::vector<AlertView*> alerts() const {
        std::vector<AlertView*> found;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) found.push_back(a);
        return found;
    }
    // The player answers each alert on the HUD by its first button.
    void dismissAlerts() {
        for (AlertView* a : alerts())
            ASSERT_TRUE(taps::answer(*run, a, 0));
    }
};
