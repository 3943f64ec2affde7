// The watch-ads chests panel: a small window with a horizontal table of chests, each opened
// after its number of rewarded videos.
//
// Rules it keeps:
// - A cell shows the chest's count as "watched/needed" with a video icon while it counts, and
//   "Free" once the count has reached the number (also above it, left from older builds).
// - A tap on a counting chest starts a video for it; every video watched to its end adds one
//   to the chest tapped last, and its cell is rebuilt one second later.
// - A tap on a ready chest empties the start-up queue, closes the panel, keeps the reward (and
//   the chest's dragon) under "InAppCollection" for the in-app reward panel, starts the count
//   again from 0 and asks the HUD for that panel. What it needs is read before it closes.
// - Closing otherwise lets the start-up queue show its next popup.
// - A panel that goes while its video plays is never paid (it leaves the video manager).
#pragma once

#include <string>

#include "bridges/ads/AdsPackChestUnit.h"
#include "bridges/ads/VideoAdsManager.h"
#include "engine/table_view.h"
#include "ui/StorePanel.h"

class AdsPackChest : public StorePanel,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate,
                     public VideoAdsDelegate {
  public:
    static AdsPackChest* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadTableView();
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override {}

    void buttonClicked(engine::Ref* sender);
    // One reward item: its icon and amount on a small plate.
    engine::Node* getResouceNode(int type, int amount);
    void provideContentForViewAdd(std::string text) override;
    void updateTableData(float dt);

    std::string getTypeName() const override { return "AdsPackChest"; }

    // The process-wide chest list; not owned.
    const AdsPackChestUnit::List* chestUnits = nullptr;
    engine::TableView* tableView = nullptr;
    // The cell tapped last.
    int selectedIndex = 0;

  private:
    const AdsPackChestUnit* unitAt(int index) const;
};
