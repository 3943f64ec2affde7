/*
 * Shows dragon products borrowed from the open dragon book as a table of tappable rows. init needs
 * a book, and it points dragonList at one of the book's lists before adding the table, since the
 * row count and the cells are both read from that list. Each button carries its list position as
 * its tag, and buttonClicked turns the tag back into a product id for the application root. The
 * tags are therefore right only while the list keeps its order.
 */
#include "book/DragonariumPanel.h"

#include <algorithm>

#include "book/DragonBookPanel.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "island/GameHud.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

constexpr float kRowHeight = 130;

}  // namespace

DragonariumPanel::~DragonariumPanel() = default;

DragonariumPanel* DragonariumPanel::create(bool all) {
    return engine::createWith<DragonariumPanel>(all);
}

bool DragonariumPanel::init(bool all) {
    if (!DragonBookPanel::sharedManager()) {
        engine::log("DragonariumPanel: no dragon book is open");
        return false;
    }
    if (!StorePanel::init()) return false;
    setName("DragonariumPanel");
    isAll = all;
    DragonBookPanel::placeTabContent(this);
    loadData();
    // The last argument is half the width left beside 750 scaled units: a content width of 850 at
    // scale 1 gives 50.
    tableView = DragonBookPanel::addTabTable(this, this, this, "dragonariumTable",
                                             (getContentSize().width - 750 * UiMetrics::scale()) / 2);
    return true;
}

void DragonariumPanel::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void DragonariumPanel::loadData() {
    if (DragonBookPanel* book = DragonBookPanel::sharedManager())
        dragonList = isAll ? &book->allProducts : &book->ownedProducts;
}

engine::Size DragonariumPanel::cellSizeForTable(engine::TableView*) {
    return engine::Size(getContentSize().width, kRowHeight * UiMetrics::scale());
}

engine::Size DragonariumPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

ssize_t DragonariumPanel::numberOfCellsInTableView(engine::TableView*) {
    const size_t count = dragonList ? dragonList->size() : 0;
    // Rounds up so that a partly filled last row counts: 17 dragons give (17 + 7) / 8 = 3 rows,
    // and an empty list gives 7 / 8 = 0.
    return static_cast<ssize_t>((count + kPerRow - 1) / kPerRow);
}

engine::TableViewCell* DragonariumPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A recycled cell still holds the items of the row it showed before, so it is emptied first.
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("dragonariumRow-" + std::to_string(idx));
    if (!dragonList || idx < 0) return cell;
    const size_t first = static_cast<size_t>(idx) * kPerRow;
    // The last row may be short: with 17 dragons, row 2 starts at 16 and ends at min(17, 24) = 17,
    // which is one item.
    const size_t end = std::min(dragonList->size(), first + kPerRow);
    for (size_t i = first, n = 0; i < end; ++i, ++n) {
        engine::Node* item = StorePanel::loadProductForCollection((*dragonList)[i].get());
        if (auto* button = dynamic_cast<ScrollableButton*>(item->getChildByName("btnProductCell"))) {
            button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
            // The tag is the position in the whole list, not the column, so a tap needs no row
            // number.
            button->setTag(static_cast<int>(i));
        }
        // The content size leaves out the item's own scale, so it is multiplied in before the
        // items are spaced.
        const engine::Size size(item->getContentSize().width * item->getScaleX(),
                                item->getContentSize().height * item->getScaleY());
        // For a scaled width of 80, the third item (n = 2) lands at 40 + 2 * 87.5 = 215.
        item->setPosition(size.width / 2 + static_cast<float>(n) * (size.width + 7.5f), size.height / 2);
        cell->addChild(item);
    }
    return cell;
}

void DragonariumPanel::buttonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    GameApplication* app = GameApplication::sharedApplication();
    if (!button || !app || !dragonList) return;
    const int index = button->getTag();
    // The list belongs to the book, so the tag is checked against its present size rather than the
    // size when the row was built.
    if (index < 0 || static_cast<size_t>(index) >= dragonList->size()) return;
    app->selectedObjectIds.clear();
    app->selectedObjectIds.push_back((*dragonList)[static_cast<size_t>(index)]->productid);
    if (app->currentHud) app->currentHud->loadStorePanel(106);
}
