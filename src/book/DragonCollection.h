// The collections tab of the dragon book (book tabs 702 and 703): every dragon set with its
// dragons, its progress and its reward, in the normal layout (each set's dragons as tappable
// cells, one or two rows of them) or the compact layout (one short line per set).
//
// Rules it keeps:
// - Everything is read once, when the tab is created: each set gets its player row then if it
//   has none, and a set whose dragons are all owned (at level 1 or more) and whose reward is
//   unpaid is paid then, once, without a sign beyond the score bar. Nothing refreshes while the
//   tab is open; the book creates the tab anew at each tab change.
// - A set is paid only when its player row is stored; a row that could not be stored is tried
//   again at the next creation, and pays nothing meanwhile. The credit and the row's is_claim
//   are written in one transaction.
// - A paid set stays complete (total/total) even after the player parts with one of its dragons.
// - An id of a set that is not in the catalogue counts as not owned and gets no cell.
// - A tap on a dragon puts its product id alone in the application root's selection and opens
//   the product information panel (106) over the book.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/DBCollectionInfo.h"
#include "book/DBMyCollection.h"
#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/StorePanel.h"

class DragonCollection : public StorePanel,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
  public:
    ~DragonCollection() override;
    // Null when the tab cannot be made.
    static DragonCollection* create(bool compact);
    // Whether a set of the shipped list has no row of the player's yet (the book's first opening,
    // or a set added by an update), so that opening the book stores one.
    static bool hasSetWithoutRow();
    using StorePanel::init;
    virtual bool init(bool compact);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadData();
    void loadTableView();
    // Owned dragons of the set (every id once it is paid).
    int countCollectedProduct(int setIndex) const;
    // The dragons per row of the normal layout, joined by ",".
    std::string getProductCountInCell(int setIndex) const;
    void buttonClicked(engine::Ref* sender);

    std::string getTypeName() const override { return "DragonCollection"; }

    bool isCompact = false;
    std::vector<std::unique_ptr<DBCollectionInfo>> collectionInfos;
    std::vector<std::unique_ptr<DBMyCollection>> myCollections;
    std::vector<std::vector<std::unique_ptr<DBProduct>>> collectionProducts;
    engine::TableView* tableView = nullptr;

  private:
    void loadNormalCell(engine::TableViewCell* cell, int index);
    void loadCompactCell(engine::TableViewCell* cell, int index);
    // The title, the progress and the reward line over a set's background.
    void loadSetTexts(engine::Node* cell, engine::Node* background, int index, float fontOffset,
                      const std::string& frameImage, const std::string& barImage);
};
