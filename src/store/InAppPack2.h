// The timed pack offer (panel 604): a small window with three picture cards, one per pack with
// a dragon, for the 24 hours the score bar's pack clock runs.
//
// Rules it keeps:
// - Card i starts on item i of its pack; every 1.5 s the time plates show the clock again and one
//   card, drawn at random, moves on to its next item (gems, coins, then the dragon's name; items
//   of amount 0 are left out). The resource icon hides while the dragon shows.
// - Opening it reports goal 210.
// - A bought pack is not credited here: the panel closes, parks the pack's reward with the dragon
//   last ("-1," + id) and "InX2Disable" true for the reward chest, and asks for panel 602.
// - Closing it does not move the start-up queue on.
#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/table_view.h"
#include "store/InAppDelegate.h"
#include "store/InAppUnit.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// One item a card shows.
class ProductViewCell : public engine::Node {
  public:
    static ProductViewCell* create() { return engine::createWith<ProductViewCell>(); }
    bool init() override { return true; }
    std::string getTypeName() const override { return "ProductViewCell"; }

    std::string image;
    std::string amountText;
    // 1 coins, 2 gems, 3 food; -1 the dragon.
    int resourceType = 0;
};

class InAppPack2 : public StorePanel,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public InAppDelegate {
  public:
    static InAppPack2* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadInAppUnitData();
    void loadProductView();
    void setCellForIndex(int card);
    void changeProductView(float dt);
    void productViewCallBack(engine::Ref* sender);
    void buttonClicked(engine::Ref* sender) { productViewCallBack(sender); }
    void provideContent(const std::string& productId) override;

    // The table form, which nothing builds.
    void loadTableView();
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "InAppPack2"; }

    // The seconds the score bar's pack clock has left (0 without a score bar).
    static int packOfferSecondsLeft();

    static constexpr int kCards = 10;

    std::vector<InAppUnit> packUnits;
    engine::TableView* packTable = nullptr;
    std::vector<std::vector<engine::RefPtr<ProductViewCell>>> viewItems;
    int nextItem[kCards] = {};
    engine::Sprite* cardPicture[kCards] = {};
    engine::Sprite* cardIcon[kCards] = {};
    engine::Sprite* cardAmountBack[kCards] = {};
    engine::Label* cardAmount[kCards] = {};
    engine::Label* cardTime[kCards] = {};
};
