// The congratulation on a new player level: the level number and a sideways list of what the
// level unlocks, each cell marked "Available", with one OK button. It does not close on outside
// touches. Its removal, however it happens, asks for the rate prompt at an odd level of 5 or more.
#pragma once

#include <memory>
#include <vector>

#include "engine/table_view.h"
#include "ui/StorePanel.h"

class DBProduct;

class LevelUpdatePanel : public StorePanel,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
  public:
    static LevelUpdatePanel* create();
    ~LevelUpdatePanel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void okCallBack(engine::Ref* sender);
    void buttonClicked(engine::Ref*) {}

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    // Whether closing at this level asks for the rate prompt.
    static bool asksForRating(int level);

    std::string getTypeName() const override { return "LevelUpdatePanel"; }

    std::vector<std::unique_ptr<DBProduct>> unlockedProducts;
    engine::TableView* productTable = nullptr;

  private:
    void loadTableView();
    bool removed = false;
};
