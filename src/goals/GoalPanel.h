// The compact goal panel (panel 113): a column of goal icons that slides in from the left edge;
// touching an icon opens the goal's detail popup (`SingleGoalInfo`), whose GO takes the player to
// the goal's object. One panel at a time; selecting an island object slides it out. The popup
// keeps its own share of the goal, so it may outlive the panel.
#pragma once

#include <memory>
#include <string>

#include "engine/table_view.h"
#include "goals/DBGoals.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}

class SingleGoalInfo : public StorePanel {
  public:
    static SingleGoalInfo* create(std::shared_ptr<GoalData> goal);
    using StorePanel::init;
    virtual bool init(std::shared_ptr<GoalData> goal);
    void loadInfo();
    void loadRewardInfo();
    void loadButtons();
    void updateInfo(std::shared_ptr<GoalData> goal);
    void goalCallBack(engine::Ref* sender);
    std::string getTypeName() const override { return "SingleGoalInfo"; }

    std::shared_ptr<GoalData> goalData;
    engine::Label* goalTitleLabel = nullptr;
    engine::Label* goalDescriptionLabel = nullptr;
    engine::Label* goToDescriptionLabel = nullptr;
    engine::Node* goalRewardNode = nullptr;
};

class GoalPanel : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    ~GoalPanel() override;
    static GoalPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    // The open panel, or null.
    static GoalPanel* sharedManager();
    // Slides the open panel out and removes it (logged).
    static void removeGoalPanel();
    void loadGoalData();
    void loadTableView();
    void loadSingleGoalInfo(int index);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "GoalPanel"; }

    float infoTopMargin = 0;
    GoalDataList goalListData;
    engine::TableView* goalTableView = nullptr;
    SingleGoalInfo* goalInfoPopup = nullptr;
    int selectedGoalIndex = -1;
};
