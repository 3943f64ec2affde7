/*
 * Shows the purchasable units in a popup and passes taps to the purchase controller, leaning on
 * the currency tab's static helpers for cells, tag lookup and crediting. Opening loads the units
 * first, then the table that reads them, then the close button, which is placed against the
 * background. A finished purchase returns through provideContent, which refreshes the row only
 * when the bonus was paid. Closing and a bonus purchase both act on the shared start-up queue: the
 * first moves it on, the second empties it.
 */
#include "store/InAppSmallPanel.h"

#include "bridges/config/Config.h"
#include "core/GlobalConstants.h"
#include "engine/sprite.h"
#include "island/StartUpPanel.h"
#include "store/InAppController.h"
#include "store/InAppPurchasePanel.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

InAppSmallPanel* InAppSmallPanel::create() {
    return engine::createWith<InAppSmallPanel>();
}

bool InAppSmallPanel::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("InAppSmallPanel");
    loadSmallBackground(GlobalConstants::InAppPurchasePath + "SmallPanel/bg-in-app-small.png");
    loadInAppUnitData();
    loadTableView();
    loadScrollCrossButton();
    // Its picture goes by the name of every panel's close button.
    if (scrollCrossButton) scrollCrossButton->getSprite()->setName("btnCross");
    if (scrollCrossButton && background) {
        const float s = UiMetrics::scale();
        // The background's content size is unscaled, so its scale is multiplied in to find the
        // visible corner. At scale 1, with a background 800 wide centred on 400 and a button 60
        // wide, the button's centre is at 400 + 400 - 30 - 55 = 715.
        const engine::Size back = background->getContentSize() * background->getScale();
        const engine::Size cross = scrollCrossButton->getContentSize();
        // Its top-right corner on the background's, then 55 left and 70 down.
        scrollCrossButton->setPosition(
            background->getPosition().x + back.width / 2 - cross.width / 2 - 55 * s,
            background->getPosition().y + back.height / 2 - cross.height / 2 - 70 * s);
    }
    return true;
}

void InAppSmallPanel::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
    // Once: the controller may still hold the panel after it closed.
    if (closed_) return;
    // Set before the queue is called, so a second removal set off by that call would stop at the
    // check above and not skip a popup.
    closed_ = true;
    StartUpPanel::sharedManager()->startUpCallBack();
}

void InAppSmallPanel::loadInAppUnitData() {
    units.clear();
    const std::string prefix = Config::sharedManager()->applicationId + ".";
    for (const std::string& suffix : InAppUnit::resourceSuffixes())
        if (auto unit = InAppUnit::getInAppUnit(prefix + suffix)) units.push_back(*unit);
}

void InAppSmallPanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    tableView = engine::TableView::create(this, engine::Size(780 * s, getContentSize().height));
    tableView->setName("inAppTableView");
    tableView->getContainer()->setName("inAppTable");
    tableView->setDirection(engine::ScrollView::Direction::Horizontal);
    tableView->setDelegate(this);
    // The row is 780 wide, so moving left by half of that centres it in the window. With cells of
    // 310, about two and a half show at once, and the cut one hints that the row scrolls.
    tableView->setPosition(win.width / 2 - 390 * s, win.height / 2 - 225 * s);
    addChild(tableView, 15);
    tableView->reloadData();
}

engine::Size InAppSmallPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size InAppSmallPanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(310 * s, 375 * s);
}

ssize_t InAppSmallPanel::numberOfCellsInTableView(engine::TableView*) {
    // There is no video cell here, so a cell's index is also its unit's index and needs no shift
    // by one.
    return static_cast<ssize_t>(units.size());
}

engine::TableViewCell* InAppSmallPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = InAppPurchasePanel::emptyCell(table, idx);
    if (idx < 0 || static_cast<size_t>(idx) >= units.size()) return cell;
    ScrollableButton* button =
        InAppPurchasePanel::createUnitButton(units[static_cast<size_t>(idx)], static_cast<int>(idx), false);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button, 0);
    return cell;
}

void InAppSmallPanel::buttonClicked(engine::Ref* sender) {
    const InAppUnit* unit = InAppPurchasePanel::unitOfButton(units, sender);
    // Units with another kind are ignored, since this panel has no conversion question to ask; so
    // is a sender whose tag matches no unit.
    if (unit && unit->kind == InAppUnit::kRealMoney)
        InAppController::sharedManager()->startPurchaseFor(this, unit->productId);
}

void InAppSmallPanel::provideContent(const std::string& productId) {
    // By the time this returns true the bonus flag is set, so the reload below builds cells
    // without badges. On false the row already looks right and nothing more is done.
    if (!InAppPurchasePanel::creditResourceUnit(productId)) return;
    // Closing the panel later still calls the queue, which by then has been emptied.
    StartUpPanel::sharedManager()->clearStartUp();
    if (tableView) tableView->reloadData();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->setInAppSmallButtonImage();
}
