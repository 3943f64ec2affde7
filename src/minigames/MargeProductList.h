// The merge shop: every level of the chain in a horizontal strip. With h the highest level
// reached, levels up to h - 2 can be bought at their price, h - 1 and h cannot yet, and the
// levels above h are locked. A purchase charges, counts and drops the box together; each one
// makes the level's next price dearer by its base amount.
#pragma once

#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}  // namespace engine

class MargeProductList : public StorePanel,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate,
                         public AlertViewDelegate {
  public:
    enum class LevelClass { Buyable, NotYet, Locked };

    ~MargeProductList() override;
    static MargeProductList* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override {}
    void alertViewCallBack(int alertTag, int buttonIndex) override {}

    void loadScoreBar();
    void loadTableView();
    void buttonClicked(engine::Ref* sender);
    void updateScoreBar();
    // Buys one item of the level; false when the level cannot be bought or the player cannot pay.
    bool buyLevel(int level);

    static LevelClass classOf(int level, int highest);
    static std::string notYetText(const std::string& theme);
    static std::string lockedText(const std::string& theme);

    std::string getTypeName() const override { return "MargeProductList"; }

    engine::TableView* tableView = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Node* coinIcon = nullptr;
    engine::Node* coinCounter = nullptr;
    int coinAmount = 0;

  private:
    std::string theme() const;
};
