/*
 * Lists the stored items in a horizontal table, from which each can be put out on the island or
 * sold. The application's inventoryProducts and inventoryProductInfos are parallel lists: one
 * index names the same item in both, and that index is the tag of the cell's buttons. Using an
 * item closes the panel and passes the index to the island. Selling goes from sellCallBack through
 * an alert to sellProduct, with selectedIndex carrying the choice across the wait. The lists must
 * change together, followed by a reload that renumbers the tags.
 */
#include "catalogue/InventoryPanel.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Takes the shorter list, so an index below the count is valid in both: 5 rows with 4 infos give 4
// items.
size_t itemCount() {
    GameApplication* a = app();
    return a ? std::min(a->inventoryProducts.size(), a->inventoryProductInfos.size()) : 0;
}

const std::string& folder() {
    return GlobalConstants::StoreInventoryPanelPath;
}

// Returns -1 for a sender that is not a node; callers treat a negative index as no item.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

InventoryPanel* InventoryPanel::create() {
    return engine::createWith<InventoryPanel>();
}

bool InventoryPanel::init() {
    if (!StorePanel::init()) return false;
    setName("InventoryPanel");
    GameApplication* a = app();
    if (a) a->currentPanelName = "InventoryPanel";
    if (a && a->currentHud) a->currentHud->updateUserInfo("InventoryPanel");
    const float s = UiMetrics::scale();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        colorBackground->setOpacity(127);
        // The dimming, top bar and cross button all move down by the same 44 scaled points. The
        // panel's height is cut by that amount too, so these values must change together.
        colorBackground->setPositionY(colorBackground->getPositionY() - 44 * s);
    }
    loadTopBar(folder() + "top-bar-inventory.png");
    topBar->setPositionY(topBar->getPositionY() - 44 * s);
    loadScrollCrossButton();
    if (scrollCrossButton) {
        scrollCrossButton->setPositionY(scrollCrossButton->getPositionY() - 44 * s);
        scrollCrossButton->getSprite()->setName("btnCross");
        // The button lives on the HUD, above the panel.
        if (a && a->currentHud) {
            // Taking the button off the panel could free it, so it is held until the HUD has it.
            // Passing false leaves its actions and callbacks running. From here on the panel no
            // longer removes it as a child, which is why removeFromParentAndCleanup is overridden.
            scrollCrossButton->retain();
            scrollCrossButton->removeFromParentAndCleanup(false);
            a->currentHud->addChild(scrollCrossButton, 2);
            scrollCrossButton->release();
        }
    }
    loadTableView();
    // The panel's touches end where its dimming does: the score bar above stays bright and takes
    // its own presses.
    setContentSize(engine::Size(getContentSize().width, getContentSize().height - 44 * s));
    return true;
}

void InventoryPanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size win = UiMetrics::winSize();
    // One row of cells high: a view of the panel's height would run above the window and take
    // the presses on the score bar, which the panel leaves bright above its dimming.
    inventoryTable = engine::TableView::create(
        this, engine::Size(safe.size.width - 10 * s, cellSizeForTable(nullptr).height));
    inventoryTable->setName("inventoryTable");
    inventoryTable->setDirection(engine::ScrollView::Direction::Horizontal);
    inventoryTable->setDelegate(this);
    inventoryTable->setPosition(safe.origin.x + 5 * s, win.height / 2 - 136 * s);
    addChild(inventoryTable, 10);
    inventoryTable->reloadData();
}

engine::Size InventoryPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// Cells share one size and the table argument is not read, so loadTableView can ask for the height
// with null before the table exists.
engine::Size InventoryPanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return {280 * s, 272 * s};
}

ssize_t InventoryPanel::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(itemCount());
}

engine::TableViewCell* InventoryPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A recycled cell still holds another item's picture and buttons, whose tags would act on the
    // wrong index, so it is emptied and built anew.
    cell->removeAllChildrenWithCleanup(true);
    cell->setName("inventoryCell-" + std::to_string(idx));
    GameApplication* a = app();
    // An index out of range yields an empty cell, not null.
    if (!a || idx < 0 || static_cast<size_t>(idx) >= itemCount()) return cell;
    const DBMyProduct* row = a->inventoryProducts[static_cast<size_t>(idx)].get();
    const DBProduct* product = a->inventoryProductInfos[static_cast<size_t>(idx)].get();
    if (!row || !product) return cell;
    const float s = UiMetrics::scale();
    const int n = static_cast<int>(idx);
    // The cell's contents are drawn in its unscaled points.
    auto* content = engine::Node::create();
    content->setName("cellContent");
    content->setScale(s);
    cell->addChild(content);
    // The cell itself is not scaled, only its content node, so its size is given in scaled points.
    cell->setContentSize(cellSizeForTable(table));

    auto* bg = engine::Sprite::create(folder() + "bg-inventory-product-cell.png");
    bg->setName("imgCell");
    bg->setAnchorPoint(engine::Vec2(0, 0));
    content->addChild(bg);
    const engine::Size size = bg->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    engine::Label* name = createBattleLabel(product->name, 20);
    name->setName("lblName");
    name->setDimensions(size.width, 30);
    name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setTextColor(engine::Color4B(95, 59, 31, 255));
    name->setPosition(centre + engine::Vec2(0, 90));
    bg->addChild(name);

    auto* picture = engine::Sprite::create(product->categoryid == 3 ? Objects::getEggName(row->productid)
                                                                    : Objects::getIconName(product));
    picture->setName("imgProduct");
    picture->setPosition(centre);
    bg->addChild(picture);

    engine::MenuItemSprite* use = createButton(folder() + "btn-inventory-use.png");
    use->setName("use-" + std::to_string(n));
    // The tag is the item's place in the lists at this moment; it holds until the next removal,
    // after which the table has to be reloaded.
    use->setTag(n);
    use->setCallback([this](engine::Ref* sender) { useCallBack(sender); });
    engine::MenuItemSprite* sell = createButton(folder() + "btn-inventory-sell.png");
    sell->setName("sell-" + std::to_string(n));
    sell->setTag(n);
    sell->setCallback([this](engine::Ref* sender) { sellCallBack(sender); });
    auto* menu = engine::Menu::create();
    menu->setName("menuInventory");
    menu->addChild(use);
    menu->addChild(sell);
    menu->alignItemsHorizontallyWithPadding(15);
    // Half the button's height plus 20 leaves 20 points below the buttons: a height of 60 puts the
    // menu's centre at 50.
    menu->setPosition(size.width / 2, use->getContentSize().height / 2 + 20);
    bg->addChild(menu, 1);
    return cell;
}

int InventoryPanel::buttonClicked(engine::Ref* sender) {
    return tagOf(sender);
}

// Puts the chosen item out onto the island. The index is checked again because it comes from a tag
// set when the cell was built. The item is not taken off the lists here; createObjectFromInventory
// receives its index.
void InventoryPanel::useCallBack(engine::Ref* sender) {
    const int index = tagOf(sender);
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= itemCount() ||
        !a->inventoryProductInfos[static_cast<size_t>(index)]) {
        engine::log("InventoryPanel: no stored product %d", index);
        return;
    }
    selectedIndex = index;
    const DBProduct* product = a->inventoryProductInfos[static_cast<size_t>(index)].get();
    const DBMyProduct* row = a->inventoryProducts[static_cast<size_t>(index)].get();
    // A hatched dragon is placed like a moved one; only an egg needs a nursery slot.
    const bool egg = DBCategories::getMainCategory(product->categoryid) == 3 &&
                     (!row || Objects::getProductLevel(row) < 1);
    // The check comes before the panel is removed, so with a full nursery the player keeps both
    // the panel and the item.
    if (egg && Nursery::getNurseryIndex() == -1) {
        AlertView* alert = AlertView::create("Can't Buy???", "Your nursery is Full.", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = kNurseryFullAlertTag;
        alert->show();
        return;
    }
    // The island is fetched before the panel goes. The panel is retained because removal may drop
    // its last reference while this method still runs. Removing it leaves both lists alone, so
    // index still names the same item afterwards.
    GameNode* island = a->currentGameNode;
    retain();
    removeFromParentAndCleanup(true);
    if (island)
        island->createObjectFromInventory(index);
    else
        engine::log("InventoryPanel: no island to take product %d out onto", index);
    release();
}

// Builds the question from a price of the form "type,amount": "1,500" asks for 500 coins, and a
// type other than 1 reads as bucks. Fewer than two fields give an empty string, which sellCallBack
// takes as not for sale.
std::string InventoryPanel::sellQuestion(const std::string& name, const std::string& sellPrice) {
    const auto fields = GameApplication::componentSeparatedByString(sellPrice, ",");
    if (fields.size() < 2) return "";
    const int type = db::leadingInt(fields[0]);
    const int amount = db::leadingInt(fields[1]);
    return "Do you want to sell " + name + " for " + std::to_string(amount) +
           (type == 1 ? " coins" : " bucks");
}

void InventoryPanel::sellCallBack(engine::Ref* sender) {
    const int index = tagOf(sender);
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= itemCount() ||
        !a->inventoryProductInfos[static_cast<size_t>(index)])
        return;
    // Kept for sellProduct, which runs only once the alert is answered and is given no index.
    selectedIndex = index;
    const DBProduct* product = a->inventoryProductInfos[static_cast<size_t>(index)].get();
    const std::string question = sellQuestion(product->name, product->sellPrice);
    if (question.empty()) {
        // Static, so the message is logged once per run of the program, for the first such
        // product, however often the button is pressed.
        static bool told = false;
        if (!told)
            engine::log("InventoryPanel: product %d has no sell price to ask about", product->productid);
        told = true;
        return;
    }
    AlertView* alert = AlertView::create("Sell???", question, this);
    // The order of the buttons matters: NO gets index 0 and YES index 1, the value
    // alertViewCallBack tests for.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kSellAlertTag;
    alert->show();
}

// Only a YES to the sale leads to action; the nursery alert arrives here too and needs nothing
// done.
void InventoryPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kSellAlertTag && buttonIndex == 1) sellProduct();
}

void InventoryPanel::sellProduct() {
    GameApplication* a = app();
    // The range is tested again, since the lists may have changed while the alert was open.
    if (!a || selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= itemCount()) return;
    const size_t i = static_cast<size_t>(selectedIndex);
    // Shared copies keep the item and its info alive after the lists drop them, as the log line
    // after the erase still reads product.
    const std::shared_ptr<DBProduct> product = a->inventoryProductInfos[i];
    const std::shared_ptr<DBMyProduct> row = a->inventoryProducts[i];
    if (!product || !row) return;
    // The pay and the removal stand or fall together.
    const bool stored = db::runStep([&] {
        DBResources::addResource(product->sellPrice);
        DBMyProduct::deleteProduct(row->my_productid);
    });
    if (!stored) {
        // The step put the score bar back to what is stored; the item stays on the list, unsold.
        engine::log("InventoryPanel: the sale of product %d was not stored; it stays in the inventory",
                    product->productid);
        if (inventoryTable) inventoryTable->reloadData();
        return;
    }
    // The lists in memory change only after the step is stored, and at the same position in both.
    // Erasing from just one would pair later rows with the wrong product.
    a->inventoryProducts.erase(a->inventoryProducts.begin() + static_cast<std::ptrdiff_t>(i));
    a->inventoryProductInfos.erase(a->inventoryProductInfos.begin() + static_cast<std::ptrdiff_t>(i));
    engine::log("InventoryPanel: sold product %d", product->productid);
    // The last of a kind of dragon leaves the dragon book's count of kinds owned.
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->updateDragonBookHud();
    // Items behind the sold one have moved up: after selling index 2, the former 3 is now 2.
    // Rebuilding the cells gives their buttons the new tags.
    if (inventoryTable) inventoryTable->reloadData();
}

// Takes down the cross button as well, since it hangs on the HUD and would otherwise stay on
// screen after the panel.
void InventoryPanel::removeFromParentAndCleanup(bool cleanup) {
    GameApplication* a = app();
    // The parent is compared so that only a button still on the HUD is removed here; one left on
    // the panel goes with the panel.
    if (scrollCrossButton && a && a->currentHud && scrollCrossButton->getParent() == a->currentHud)
        scrollCrossButton->removeFromParentAndCleanup(true);
    // Cleared before the base call, which may free the panel, and so that a second call does not
    // reach for a removed button.
    scrollCrossButton = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}
