// The dragonarium tabs of the dragon book: dragons as a grid of collection cells, eight to a row.
// Tab 704 shows one cell per dragon the player owns, tab 705 every dragon of the catalogue, the
// never-owned ones greyed but still tappable. A tap puts the dragon's product id alone in the
// application root's selection and opens the product information panel (106) over the book.
//
// The tab shows one of the open book's two lists and owns neither: it is made only while a book
// is open and lives inside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/StorePanel.h"

class DragonariumPanel : public StorePanel,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
  public:
    static constexpr int kPerRow = 8;

    ~DragonariumPanel() override;
    // Null when no book is open.
    static DragonariumPanel* create(bool all);
    using StorePanel::init;
    virtual bool init(bool all);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}
    void removeFromParentAndCleanup(bool cleanup) override;

    // Points the tab at the open book's list again.
    void loadData();
    void buttonClicked(engine::Ref* sender);

    std::string getTypeName() const override { return "DragonariumPanel"; }

    bool isAll = false;
    // The open book's list; never null once the tab is made.
    const std::vector<std::unique_ptr<DBProduct>>* dragonList = nullptr;
    engine::TableView* tableView = nullptr;
};
