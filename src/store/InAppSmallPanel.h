// The small in-app offer (panel 603): a popup window with the twelve resource units of the
// currency tab in one horizontal row, without the video button.
//
// Rules it keeps:
// - Cells look as in the currency tab; while the first-purchase bonus is open each carries a
//   still "2x" badge.
// - The first credited purchase pays twice, empties the start-up popup queue, reloads the row
//   without badges and lets the score bar change its small purchase button; later purchases pay
//   once and leave the queue alone.
// - Closing it (its close button or a touch outside its window) asks the start-up queue for the
//   next popup.
#pragma once

#include <string>
#include <vector>

#include "engine/table_view.h"
#include "store/InAppDelegate.h"
#include "store/InAppUnit.h"
#include "ui/StorePanel.h"

class InAppSmallPanel : public StorePanel,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate,
                        public InAppDelegate {
  public:
    static InAppSmallPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadInAppUnitData();
    void loadTableView();

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    void buttonClicked(engine::Ref* sender);
    void provideContent(const std::string& productId) override;

    std::string getTypeName() const override { return "InAppSmallPanel"; }

    std::vector<InAppUnit> units;
    engine::TableView* tableView = nullptr;

  private:
    bool closed_ = false;
};
