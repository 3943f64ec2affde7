// The store page of one catalogue kind (8 dragons, 9 habitats, 4 decorations, 10 business
// buildings): one horizontal row of product cells under the store shell, built once per opening.
//
// Rules it keeps:
// - Products: the unlocked ones (unlock level of the next copy 1 … player level) highest level
//   first, then the locked ones up to level 200 lowest first; equal levels keep database order.
// - A pending tutorial goal narrows the page to its product with the hint arrow; else the goal
//   list's guidance request does (and is used up); an orb's element filter, once, narrows the
//   dragons to those of exactly that element set. Business pages leave out the category-12
//   buildings already owned.
// - A cell shows "Coming\nSoon" alone, or the picture, name and either "Level L\nRequried"
//   (grey, covered), "MAX" when every copy is owned, or the price ("FREE" below 1).
// - A press runs the purchase checks in a fixed order: coming soon (nothing), level, sold out,
//   builder, price, then the habitat limit or a free nursery slot; the first refusal is an alert
//   "Can't Buy???". A purchase closes the shell and hands the product to the island.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/db/DBCategories.h"
#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ProductList : public StorePanel,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate,
                    public AlertViewDelegate {
  public:
    // The alert tags of the purchase refusals.
    enum RefusalTag {
        kLevelTag = 1,
        kBuilderTag = 2,
        kSoldOutTag = 3,
        kNurseryTag = 4,
        kHabitatLimitTag = 5
    };

    static ProductList* create(int kind);
    using StorePanel::init;
    bool init(int kind);
    void removeFromParentAndCleanup(bool cleanup) override;

    void setTitle(const std::string& title);
    void loadSelectedTabList(int tab);
    void loadSelectedElementList(int element);
    void buttonClicked(engine::Ref* sender);
    void elementCallBack(engine::Ref* sender);
    void backCallBack(engine::Ref* sender);
    void loadTableView();

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}
    void alertViewCallBack(int, int) override {}

    // The categories of a kind, in order; none for a kind outside the catalogue.
    static std::vector<int> categoriesOfKind(int kind);
    // Whether a product shows under an element filter (0: all).
    static bool matchesElement(const DBProduct* product, int element);

    std::string getTypeName() const override { return "ProductList"; }

    int catalogueKind = 0;
    std::vector<std::unique_ptr<DBCategories>> subCategories;
    std::vector<std::unique_ptr<SingleProductInfo>> allProducts;
    std::vector<SingleProductInfo*> shownProducts;
    bool subCategoryTabsOn = false;
    std::vector<engine::Node*> subCategoryButtons;
    int selectedSubCategory = 0;
    int currentSubCategory = -1;
    int selectedElement = 0;
    int currentElement = -1;
    engine::TableView* productTable = nullptr;
    int arrowIndex = -1;
    std::string title;

  private:
    void loadProductData();
    void loadTabButton();
    void loadElementButton();
    void refuse(int tag, const std::string& message);
    // The catalogue rows the summaries point at.
    std::vector<std::unique_ptr<DBProduct>> products_;
};
