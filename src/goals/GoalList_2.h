// The goal list the HUD's goal-list button opens (panel 109): one row per goal the player's level
// has unlocked, finished goals first. A finished goal's Claim pays it (with its group) and takes
// the row away; Go closes the list and takes the player to the goal's object. While the tutorial
// asks to claim a goal (type 204) the list stays open and only Claim works; during another
// tutorial step an arrow bobs under the close button and Claim and Go do nothing.
#pragma once

#include <string>

#include "engine/table_view.h"
#include "goals/DBGoals.h"
#include "ui/StorePanel.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

class GoalList_2 : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    ~GoalList_2() override;
    static GoalList_2* create();
    bool init() override;
    void loadGoalData();
    // Raises the tutorial's next words, opened while the list was being built, above it.
    void onEnter() override;
    void loadTutorial();
    // The tutorial arrow that bobs under a panel's close button, made on first need.
    static void showArrowAtClose(engine::Node* panel, engine::Sprite*& arrow, engine::MenuItemSprite* cross);
    void loadTableView();
    engine::Node* loadRewardNode(const std::string& reward, bool small);
    void crossCallBack(engine::Ref* sender);
    void goalGotoCallBack(engine::Ref* sender);
    void claimCallBack(engine::Ref* sender);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "GoalList_2"; }

    GoalDataList goalListData;
    engine::TableView* goalTableView = nullptr;
    int tutorialHandIndex = -1;
    engine::Sprite* tutorialArrow = nullptr;
};
