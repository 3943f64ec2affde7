// The panel of a type-1 challenge: its components as a strip of reward cards with their state and
// reduced price, the units of the component in progress with the currency each needs, a gem
// counter and, for a date-bound challenge, a countdown.
//
// Rules it keeps:
// - Showing a component's units completes every unit whose currency reached its value and resets
//   that currency, so the same currency serves the next unit.
// - A bought currency unit costs the currency's gem value and is not held by the capacity or the
//   earn limit.
// - The panel never outlives its challenge object: it closes when the countdown it shows falls
//   below 0, and the open-panel slot no longer names it however it goes.
#pragma once

#include <vector>

#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class Challenge;
class DBChallengeUnit;

class Challenge1 : public StorePanel,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public AlertViewDelegate {
  public:
    ~Challenge1() override;
    static Challenge1* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);
    void removeFromParentAndCleanup(bool cleanup) override;

    void crossCallBack(engine::Ref* sender);
    void buttonClicked(engine::Ref* sender);
    void buyCallBack(engine::Ref* sender);
    void unitCallBack(engine::Ref* sender);
    void itemCallBack(engine::Ref* sender);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void updateChallengeComponent();
    void updateChallengeResource(int position);
    void updateScoreBar();

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "Challenge1"; }

    Challenge* challenge = nullptr;
    engine::TableView* componentStrip = nullptr;
    int shownComponent = -1;
    engine::Node* unitContainer = nullptr;
    std::vector<DBChallengeUnit*> unitList;
    std::vector<engine::MenuItemSprite*> unitButtons;
    std::vector<engine::MenuItemSprite*> buyButtons;
    int pendingComponent = -1;
    engine::Label* gemLabel = nullptr;
    engine::Label* countdownLabel = nullptr;

  private:
    void loadUnitView(int component);
    void loadTimeInfo();
    void refreshCountdown(float elapsed);
    // Completes the unit when its currency reached the value; true when the unit is done.
    bool completeWhenCollected(DBChallengeUnit& unit);
    std::string amountText(const DBChallengeUnit& unit) const;
    void close();
    bool hasCountdown = false;
};
