// The farm's crop list (panel 107): a tall panel that slides in from the right while a farm plot
// is selected, one row per crop of the catalogue at the level of the selected farm object, with
// its yield, growing time and price. A press hands the crop to the selected plot, which pays and
// starts growing it.
//
// Rules it keeps:
// - At most one list; a second panel 107 while one is open does nothing. The island and the farm
//   see it closed as soon as it starts sliding out.
// - A tutorial goal of type 32 or 33, or a guidance request of those types, shows the first crop
//   alone with the hint arrow; type 34 shows its own crop alone. During a tutorial only type 32
//   lets a press through.
// - A crop above the player's level shows the locked cell and "Level L Requried"; its press
//   only alerts.
// - It takes the presses on its picture (the top bar and the background) and no others: the
//   score bar's top row above it answers its own.
#pragma once

#include <memory>
#include <vector>

#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

// A crop's summary, at the level row of the selected farm object.
class CropProductInfo : public SingleProductInfo {
  public:
    int yield = 0;
};

class FarmProductList : public StorePanel,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate,
                        public AlertViewDelegate {
  public:
    static constexpr int kPanelId = 107;
    static constexpr int kCropCategory = 101;

    ~FarmProductList() override;
    static FarmProductList* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    // The open list, or null.
    static FarmProductList* sharedManager();
    // Slides the open list out and removes it.
    static void removeFarmProductList();
    // Tells the HUD how panel 107 opens (only while no list is open).
    static void registerPanel();
    // Opens panel 107 through the HUD.
    static void openFromHud();
    // The press on row n (the sender's tag).
    void buyCallBack(engine::Ref* sender);
    // The press on the row of that crop, when the list shows it.
    void buyCrop(int cropId);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}
    void alertViewCallBack(int, int) override {}

    std::string getTypeName() const override { return "FarmProductList"; }

    std::vector<std::unique_ptr<CropProductInfo>> crops;
    std::vector<CropProductInfo*> shownCrops;
    std::vector<CropProductInfo*> cropRows;
    float headerHeight = 0;
    engine::TableView* cropTable = nullptr;
    int arrowIndex = -1;
    int touchedIndex = -1;

  private:
    void buyRow(int n);
    // Replaces the panel's touch handler, which takes every press in its column.
    void takePressesOnPicture();
    std::vector<std::unique_ptr<DBProduct>> products_;
};
