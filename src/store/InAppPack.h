// The older pack panel: a full window with the three resource packs in a horizontal row, each
// with its picture, its price and, before the first real-money purchase, the pulsing "2x" badge.
// Nothing in the game opens it; the timed pack offer took its place.
//
// A bought pack is parked for the reward chest (panel 602) without "InX2Disable", so the chest
// pays it twice when it is the player's first real-money purchase, as the badge says.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/table_view.h"
#include "store/InAppDelegate.h"
#include "store/InAppUnit.h"
#include "ui/StorePanel.h"

class InAppPack : public StorePanel,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public InAppDelegate {
  public:
    static InAppPack* create();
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

    std::string getTypeName() const override { return "InAppPack"; }

    // A pack's cell: its picture as a button (tag = index), the price plate, and the badge when
    // asked for and the bonus is open. Shared with the timed offer's table form.
    static engine::TableViewCell* packCell(engine::TableView* table, ssize_t idx,
                                           const std::vector<InAppUnit>& units, bool badge,
                                           const std::function<void(engine::Ref*)>& onTap);

    std::vector<InAppUnit> packUnits;
    engine::TableView* packTable = nullptr;
};
