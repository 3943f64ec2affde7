// The inventory (panel 402): every stored product in one horizontal strip, each with a use and a
// sell button ("use-" + i and "sell-" + i). The cells show the root's inventory lists as they are
// when each cell is built; the panel keeps no copy.
//
// Rules it keeps:
// - Use takes the product out onto the island; only an egg (a dragon below level 1) needs a free
//   nursery slot, else "Your nursery is Full.".
// - Sell asks first ("Sell???", "... for N coins", or " bucks" for any other resource); "YES"
//   credits the whole sell price and deletes the stored row in one transaction, then takes the
//   entry out of both lists and rebuilds the strip.
// - The close button sits on the HUD and goes with the panel.
#pragma once

#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class InventoryPanel : public StorePanel,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate,
                       public AlertViewDelegate {
  public:
    static constexpr int kSellAlertTag = 1;
    static constexpr int kNurseryFullAlertTag = 4;

    static InventoryPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void loadTableView();

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    void useCallBack(engine::Ref* sender);
    void sellCallBack(engine::Ref* sender);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void sellProduct();
    int buttonClicked(engine::Ref* sender);

    // The question of a sell price "type,amount"; empty when it has fewer than two parts.
    static std::string sellQuestion(const std::string& name, const std::string& sellPrice);

    std::string getTypeName() const override { return "InventoryPanel"; }

    engine::TableView* inventoryTable = nullptr;
    int selectedIndex = -1;
};
