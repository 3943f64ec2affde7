// The orb panel of one portal region: on the left the region's orbs with their cost, time per orb,
// required elements and the number owned; choosing one fills the right list with the player's
// dragons whose elements are exactly that combination, or, when there is none, says which
// combination is needed and offers "Go To Store" (the store filtered to it). Choosing a dragon
// opens the gather-amount strip at the bottom, from which the gathering starts.
//
// Opening it for a region: `OrbPanel::create(region)` added to the current HUD at z-order 1, or
// `OrbPanel::loadOrbPanel(region)`, which does just that. Set `GameApplication::orbToGather` to an
// orb id first to have that orb chosen at once (it is set back to -1 on every opening).
//
// Rules it keeps:
// - The lists are worked out when the panel opens and when an orb is chosen; a second tap on the
//   chosen orb deselects it and closes the strip.
// - Only hatched dragons (the dragon lists of the application root) are offered; one away
//   gathering is listed, and the strip refuses it.
// - Closing it opens the portal again.
#pragma once

#include <string>
#include <vector>

#include "engine/table_view.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}
class OrbCollectInfo;

class OrbPanel : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    ~OrbPanel() override;
    // Region 1; null when the panel cannot be built.
    static OrbPanel* create();
    // Null when the panel cannot be built or the region is not one of the portal's four.
    static OrbPanel* create(int region);
    // Builds the panel of the region and adds it to the current HUD at z-order 1; null when there
    // is no HUD or no panel.
    static OrbPanel* loadOrbPanel(int region);
    void removeFromParentAndCleanup(bool cleanup) override;
    bool init() override;
    virtual bool init(int region);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    // Closes the panel and opens the portal.
    void crossCallBack(engine::Ref* sender);
    void buttonClicked(engine::Ref* sender);
    void productClicked(engine::Ref* sender);
    void goToStoreCallBack(engine::Ref* sender);

    void loadOrbInfo();
    void loadOrbTableView();
    void loadProductTableView();
    void loadProductListWithIndex(int row);
    void loadProductList();
    void loadNoProductInfo();

    std::string getTypeName() const override { return "OrbPanel"; }

    int region = 1;
    // Orb indexes of the region's orbs, one per row of the orb table.
    std::vector<int> orbRows;
    int selectedOrbRow = -1;
    int selectedDragonRow = -1;
    // Dragon indexes of the dragons that match the chosen orb, one per row of the dragon table.
    std::vector<int> dragonRows;
    engine::Node* orbListNode = nullptr;
    engine::Label* orbListTitle = nullptr;
    engine::TableView* orbTable = nullptr;
    engine::Node* productListNode = nullptr;
    engine::Label* productListTitle = nullptr;
    engine::TableView* productTable = nullptr;
    engine::Node* noProductNode = nullptr;
    OrbCollectInfo* collectInfo = nullptr;

  private:
    bool isOrbTable(const engine::TableView* table) const;
    void removeCollectInfo();
    void setCellSelected(engine::TableView* table, int row, bool selected);
    std::string productListTitleText() const;
};
