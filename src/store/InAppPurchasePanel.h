// The store shell's currency tab: one horizontal row of a video button worth 5 gems, then the
// twelve resource units of the catalogue (gems, coins, food at 1.99, 4.99, 9.99 and 29.99),
// each sold for real money through the purchase flow.
//
// Rules it keeps:
// - A unit cell shows the reward's amount as the catalogue writes it ("10000", never shortened),
//   its resource icon, and its price as the amount and " $" (29.99 $).
// - While the first-purchase bonus is open every unit cell carries the pulsing "2x" badge; the
//   first credited purchase pays twice, reloads the row without badges and lets the score bar
//   change its small purchase button. Later purchases pay once.
// - A watched video pays 5 gems whatever the bonus, and tells the piggy bank.
// - The tab writes "Treasure" into the shell's title 0.05 s after it opens.
// - It stays the purchase flow's delegate after it closes and still credits a late purchase; it
//   never assumes it is on screen.
// - A unit that is not for real money is a resource-for-gems conversion, paid after a question
//   (none in the catalogue today).
#pragma once

#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/table_view.h"
#include "store/InAppDelegate.h"
#include "store/InAppUnit.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ScrollableButton;

class InAppPurchasePanel : public StorePanel,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate,
                           public AlertViewDelegate,
                           public InAppDelegate,
                           public VideoAdsDelegate {
  public:
    static InAppPurchasePanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadInAppUnitData();
    void loadTableView();
    void setTitle(const std::string& title);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    void buttonClicked(engine::Ref* sender);
    void buttonAdsClicked(engine::Ref* sender);
    void provideContent(const std::string& productId) override;
    void provideContentForViewAdd(std::string placement) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void completeConversionPurchase();

    std::string getTypeName() const override { return "InAppPurchasePanel"; }

    // The unit's button of a cell, lower-left corner at the cell's origin, with its amount, icon,
    // price plate and, while the bonus is open, the badge (`pulsing` as in this tab, or still and
    // placed as in the small offer panel). The caller sets the callback.
    static ScrollableButton* createUnitButton(const InAppUnit& unit, int tag, bool pulsing);
    // The unit a cell's button (tagged with its index) stands for; null for any other sender.
    static const InAppUnit* unitOfButton(const std::vector<InAppUnit>& units, engine::Ref* sender);
    // A new or recycled cell, emptied, named "inAppCell-" + index.
    static engine::TableViewCell* emptyCell(engine::TableView* table, ssize_t idx);
    // Credits a bought resource unit, twice while the first-purchase bonus is open; true when
    // that bonus was paid by it.
    static bool creditResourceUnit(const std::string& productId);

    static constexpr char kPlacement[] = "InAppPurchasePanel";
    static constexpr int kVideoGems = 5;

    std::vector<InAppUnit> units;
    engine::TableView* tableView = nullptr;
    int conversionIndex = -1;
};
