// The older goal list: a full-window panel titled "Goals", one row per goal the player's level has
// unlocked (finished goals first), each with its title, detail text and rewards, a GO button that
// closes the list and takes the player to the goal's object, and a Skip button that completes the
// goal at once for 5 gems.
// - While a tutorial goal is pending an arrow bobs under the close button, and GO and Skip do
//   nothing.
// - Skip charges the gems and completes the goal in one transaction; the goal manager's rules then
//   hold (a goal of a group still open waits for the rest). A goal no longer among the manager's
//   active ones still costs the gems and only leaves the list. Without the gems nothing is charged
//   and the player is asked to buy some.
// - An information section shows one goal's texts, picture and rewards; it is built on demand.
// The game's router opens the newer list (panel 109); this one is reached from the host tool.
#pragma once

#include <string>

#include "engine/table_view.h"
#include "goals/DBGoals.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class GoalList : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    // What a skip costs.
    static constexpr const char* kSkipCost = "2,5";

    ~GoalList() override;
    static GoalList* create();
    bool init() override;
    void loadTutorial();
    void loadGoalData();
    void loadTableView();
    void goalGotoCallBack(engine::Ref* sender);
    void skipCallBack(engine::Ref* sender);
    void loadSingleGoalInfo();
    std::string getGoalGotoString(const GoalData* goal) const;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "GoalList"; }

    float infoTopMargin = 0;
    GoalDataList goalListData;
    engine::TableView* goalTableView = nullptr;
    int selectedGoalIndex = 0;
    engine::Node* goalInfoNode = nullptr;
    engine::Label* goalTitleLabel = nullptr;
    engine::Label* goalDescriptionLabel = nullptr;
    engine::Sprite* goalPicture = nullptr;
    engine::Node* goalRewardNode = nullptr;
    engine::MenuItemSprite* goToButton = nullptr;
    engine::Label* goToDescriptionLabel = nullptr;
    engine::Sprite* tutorialArrow = nullptr;
};
