/*
 * Fills a horizontal table from the catalogue and turns taps on its cells into purchases,
 * conversions or video rewards. The unit list is loaded before the table is built, because the
 * table asks for its row count and cells as it reloads. A cell's button carries its unit's index
 * as a tag, and a tap uses that tag to find the unit again. Real-money taps go to the purchase
 * controller and come back later through provideContent, while conversions wait for an alert's
 * answer. Payouts run inside a database step or the controller's credit call. The static helpers
 * build cells and credit units for the small offer panel too.
 */
#include "store/InAppPurchasePanel.h"

#include <cstdlib>

#include "bridges/VELKFirebaseManager.h"
#include "bridges/config/Config.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "rewards/PiggyBankManager.h"
#include "store/InAppController.h"
#include "store/StoreShell.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

constexpr char kBonusPaidKey[] = "isFirstTimeInAppPurchase";
// The alert callback receives just a tag and a button index, so these two values tell the yes/no
// question from the plain notice.
constexpr int kConfirmAlertTag = 2;
constexpr int kCannotAlertTag = 1;

// "type,amount" of the first item of a reward or a cost.
struct Item {
    int type = 0;
    // Kept as text because a money price has decimals: "29.99" is shown whole, where atoi would
    // cut it to 29. Code that needs a number converts it itself.
    std::string amount = "0";
};
// Reads the first two comma-separated parts and ignores the rest: "1,10000" gives type 1 and
// amount "10000". Text without a comma keeps the amount "0", and a type that is not a number
// becomes 0.
Item firstItem(const std::string& text) {
    const auto parts = GameApplication::componentSeparatedByString(text, ",");
    Item item;
    item.type = std::atoi(parts[0].c_str());
    if (parts.size() > 1) item.amount = parts[1];
    return item;
}

std::string resourceIcon(int type) {
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png";
}

// A type without a database row gives an empty name, so the alert and analytics texts are still
// built, with a gap in them.
std::string resourceName(int type) {
    auto row = DBResources::resourceForType(type);
    return row ? row->resource_name : std::string();
}

// Read afresh on each call, so a cell shows the state at the time it was built. After the bonus is
// paid the table has to be reloaded before the badges go.
bool bonusOpen() {
    return !engine::UserDefault::getInstance()->getBoolForKey(kBonusPaidKey);
}

// The content size leaves out the node's own scale, so it is multiplied in here.
float shownWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

// An icon scaled to a height, `gap` right of a label, on its line.
void iconRightOf(engine::Node* parent, engine::Label* label, int type, float height, float gap) {
    auto* icon = engine::Sprite::create(resourceIcon(type));
    icon->setName("imgResource");
    // The scale is set before the position, because shownWidth below reads it. With a label 60
    // wide at x 0, a gap of 5 and an icon shown 30 wide, the icon's centre lands at 0 + 30 + 5 +
    // 15 = 50.
    icon->setScale(height / icon->getContentSize().height);
    icon->setPosition(label->getPosition().x + shownWidth(label) / 2 + gap + shownWidth(icon) / 2,
                      label->getPosition().y);
    parent->addChild(icon, 2);
}

}  // namespace

InAppPurchasePanel* InAppPurchasePanel::create() {
    return engine::createWith<InAppPurchasePanel>();
}

bool InAppPurchasePanel::init() {
    if (!StorePanel::init()) return false;
    setName("InAppPurchasePanel");
    if (colorBackground) colorBackground->setVisible(false);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("InAppPurchasePanel::Open", "0", "0", 1);
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size win = UiMetrics::winSize();
    // The panel is 260 scaled points shorter than the window and is raised by 160, which leaves
    // 160 free below it and 100 above it.
    setContentSize(engine::Size(safe.size.width, win.height - 260 * s));
    setPosition(safe.origin.x, 160 * s);
    scheduleOnce([this](float) { setTitle("Treasure"); }, 0.05f, "setTitle");
    loadInAppUnitData();
    loadTableView();
    return true;
}

void InAppPurchasePanel::removeFromParentAndCleanup(bool cleanup) {
    // The delayed title callback captures this panel; dropping it here keeps a tab closed within
    // its first 0.05 s from writing its title into the shell afterwards.
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Units keep the order of the suffix list, and a suffix the catalogue does not know is skipped,
// which moves later units forward. Conversion rows are found by position, so the order matters
// beyond looks.
void InAppPurchasePanel::loadInAppUnitData() {
    units.clear();
    const std::string prefix = Config::sharedManager()->applicationId + ".";
    for (const std::string& suffix : InAppUnit::resourceSuffixes()) {
        if (auto unit = InAppUnit::getInAppUnit(prefix + suffix)) units.push_back(*unit);
    }
}

void InAppPurchasePanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    tableView = engine::TableView::create(this, engine::Size(getContentSize().width - 10 * s, 400 * s));
    tableView->setName("inAppTableView");
    tableView->getContainer()->setName("inAppTable");
    tableView->setDirection(engine::ScrollView::Direction::Horizontal);
    tableView->setDelegate(this);
    tableView->setPosition(5 * s, win.height / 2 - 340 * s);
    addChild(tableView, 15);
    tableView->reloadData();
}

void InAppPurchasePanel::setTitle(const std::string& title) {
    StoreShell::setTitle(title);
}

engine::Size InAppPurchasePanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size InAppPurchasePanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(300 * s, 375 * s);
}

ssize_t InAppPurchasePanel::numberOfCellsInTableView(engine::TableView*) {
    // One more than the units, for the video cell in front; with no units loaded the row still
    // shows the video button.
    return static_cast<ssize_t>(units.size()) + 1;
}

engine::TableViewCell* InAppPurchasePanel::emptyCell(engine::TableView* table, ssize_t idx) {
    // A recycled cell still holds the button of its previous index, so its children are removed
    // before it is filled again.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("inAppCell-" + std::to_string(idx));
    // The cell covers its slot of the row, so a finger on its middle is on its button.
    if (engine::TableViewDataSource* source = table->getDataSource())
        cell->setContentSize(source->tableCellSizeForIndex(table, idx));
    return cell;
}

ScrollableButton* InAppPurchasePanel::createUnitButton(const InAppUnit& unit, int tag, bool pulsing) {
    const float s = UiMetrics::scale();
    ScrollableButton* button = StorePanel::createScrollableButton(unit.image + ".png");
    button->setName("btnInAppUnit");
    button->setTag(tag);
    const engine::Size size = button->getContentSize();
    // The button is placed by its centre, so half its size puts its lower-left corner on the
    // cell's origin. The children below are laid out from the picture's centre, hence their
    // negative heights.
    button->setPosition(size.width / 2, size.height / 2);

    const Item reward = firstItem(unit.reward);
    engine::Label* amount = StorePanel::createBattleLabel(reward.amount, 20 * s);
    amount->setName("lblAmount");
    amount->setColor(engine::Color3B::WHITE);
    amount->setPosition(0, -90 * s);
    button->addChild(amount, 2);
    iconRightOf(button, amount, reward.type, 30 * s, 5 * s);

    auto* plate = engine::Sprite::create(GlobalConstants::StorePath + "bg-buy-price.png");
    plate->setName("imgPricePlate");
    plate->setScale(s);
    // The list's lower edge lies 150 scaled points below the picture's centre: the tag (and the
    // price on it) sits just inside it rather than half a tag lower, where the list cut it off.
    plate->setPosition(0, -125 * s);
    button->addChild(plate, 1);
    const Item cost = firstItem(unit.cost);
    // Money is shown as text with " $", as in "29.99 $". Any other cost is a game resource and
    // gets the bare amount with that resource's icon beside it.
    const bool money = cost.type == InAppUnit::kRealMoney;
    engine::Label* price = StorePanel::createBattleLabel(money ? cost.amount + " $" : cost.amount, 20 * s);
    price->setName("lblPrice");
    price->setColor(engine::Color3B::WHITE);
    price->setPosition(plate->getPosition());
    button->addChild(price, 2);
    if (!money) iconRightOf(button, price, cost.type, 30 * s, 5 * s);

    if (bonusOpen()) {
        auto* badge = engine::Sprite::create(GlobalConstants::InAppPurchasePath + "imapp_2x.png");
        badge->setName("imgBadge2x");
        badge->setScale(s);
        if (pulsing) {
            badge->setPosition(size.width / 2 - 70 * s, size.height / 2 - 80 * s);
            // ScaleTo takes a final scale, not a factor on the current one, so both targets
            // include the screen scale. The badge shrinks to 85 % and grows back, 1.5 s for a full
            // pulse.
            badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.75f, 0.85f * s), engine::ScaleTo::create(0.75f, s))));
        } else {
            badge->setPosition(size.width / 2 - 50 * s, size.height / 2 - 90 * s);
        }
        button->addChild(badge, 3);
    }
    return button;
}

engine::TableViewCell* InAppPurchasePanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = emptyCell(table, idx);
    if (idx == 0) {
        ScrollableButton* video = StorePanel::createScrollableButton(GlobalConstants::InAppPurchasePath +
                                                                     "inapp_coin_cell_bg_ads.png");
        video->setName("btnInAppVideo");
        // This tag equals that of the first unit's button. They do not clash, because the video
        // button has its own callback, which never looks at the tag.
        video->setTag(0);
        video->setPosition(video->getContentSize().width / 2, video->getContentSize().height / 2);
        video->setCallback([this](engine::Ref* sender) { buttonAdsClicked(sender); });
        cell->addChild(video, 0);
        return cell;
    }
    // Cell 0 is the video, so cell 1 stands for units[0] and cell 12 for units[11]. The tag holds
    // this unit index, not the cell's.
    const size_t index = static_cast<size_t>(idx - 1);
    if (index >= units.size()) return cell;
    ScrollableButton* button = createUnitButton(units[index], static_cast<int>(index), true);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button, 0);
    return cell;
}

const InAppUnit* InAppPurchasePanel::unitOfButton(const std::vector<InAppUnit>& units, engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The negative test comes before the cast, since a tag of -1 would turn into a huge unsigned
    // index. The returned pointer points into the caller's vector and holds only until that vector
    // is changed.
    if (!button || button->getTag() < 0 || static_cast<size_t>(button->getTag()) >= units.size())
        return nullptr;
    return &units[static_cast<size_t>(button->getTag())];
}

void InAppPurchasePanel::buttonClicked(engine::Ref* sender) {
    const InAppUnit* found = unitOfButton(units, sender);
    if (!found) return;
    const InAppUnit& unit = *found;
    const int index = static_cast<int>(found - units.data());
    if (unit.kind == InAppUnit::kRealMoney) {
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeInAppPurchaseStart", unit.productId, "0",
                                                                 1);
        // Nothing is credited here. The panel is handed over as the delegate, and the payout
        // happens in provideContent.
        InAppController::sharedManager()->startPurchaseFor(this, unit.productId);
        return;
    }
    const Item reward = firstItem(unit.reward);
    const Item cost = firstItem(unit.cost);
    if (DBResources::isResourcesAvailable(unit.cost, false)) {
        // The alert's answer does not say which unit was asked about, so the index is kept here
        // for completeConversionPurchase.
        conversionIndex = index;
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeInAppConversionStart", unit.title, "0",
                                                                 1);
        AlertView* alert =
            AlertView::create("Confirm???",
                              "Do you want to purchase " + reward.amount + " " + resourceName(reward.type) +
                                  " for " + cost.amount + " " + resourceName(cost.type) + "?",
                              this);
        // NO is added first because alertViewCallBack takes button index 0 as the refusal and any
        // other index as consent.
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = kConfirmAlertTag;
        alert->show();
        return;
    }
    AlertView* alert = AlertView::create("Can't Purchase!",
                                         "You don't have enough " + resourceName(2) + " to buy " +
                                             reward.amount + " " + resourceName(reward.type) + ".",
                                         this);
    alert->addButtonWithTitle("OK");
    alert->alertTag = kCannotAlertTag;
    alert->show();
}

void InAppPurchasePanel::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kConfirmAlertTag && buttonIndex != 0) completeConversionPurchase();
}

void InAppPurchasePanel::completeConversionPurchase() {
    // The index starts at -1, so a confirmation without a chosen unit ends here with nothing paid
    // or charged.
    if (conversionIndex < 0 || static_cast<size_t>(conversionIndex) >= units.size()) return;
    InAppUnit& unit = units[static_cast<size_t>(conversionIndex)];
    const Item reward = firstItem(unit.reward);
    const Item cost = firstItem(unit.cost);
    // Paid and charged together, or neither.
    db::runStep([&] {
        DBResources::addResource(unit.reward);
        // The cost is charged by adding its negative: a cost of "2,50" adds -50 of type 2.
        DBResources::addResource(cost.type, -std::atoi(cost.amount.c_str()));
    });
    const std::string what = GameApplication::capitalize(resourceName(reward.type)) + "," + reward.amount;
    VELKFirebaseManager* analytics = VELKFirebaseManager::sharedManager();
    analytics->sendAnalyticsEvent("gaeInAppConversionComplete", what, "0", 1);
    analytics->sendAnalyticsEvent("gae" + GameApplication::capitalize(resourceName(cost.type)) + "Spent",
                                  "InAppConversion", what, std::atoi(cost.amount.c_str()));
    // The three conversion rows of that resource take the store's room at 10, 50 and 100 %.
    const size_t first = unit.kind == 1 ? 6 : 9;
    const int percents[] = {10, 50, 100};
    for (size_t k = 0; k < 3 && first + k < units.size(); ++k) {
        InAppUnit& row = units[first + k];
        // Amounts depend on the store's room, which the payout has just changed, so reward and
        // price are worked out again. Only this panel's copies of the units change; the reload
        // below shows them.
        const int amount = InAppUnit::amountResourceForPercent(row.kind, percents[k]);
        row.reward = std::to_string(row.kind) + "," + std::to_string(amount);
        row.cost = "2," + std::to_string(InAppUnit::priceForAmount(amount));
    }
    if (tableView) tableView->reloadData();
}

void InAppPurchasePanel::buttonAdsClicked(engine::Ref*) {
    VideoAdsManager* videos = VideoAdsManager::sharedManager();
    // The placement is set before the video is asked for, so the request runs under this panel's
    // name. The gems come later, in provideContentForViewAdd.
    videos->placementTag = kPlacement;
    videos->showVideoAds(this);
}

void InAppPurchasePanel::provideContentForViewAdd(std::string) {
    // The gems and the piggy bank's share are written in one step, so that neither is stored
    // without the other.
    db::runStep([&] {
        DBResources::addResource(2, kVideoGems);
        PiggyBankManager::sharedManager()->addGemsInPiggyBankGems(2, 5);
    });
    StoreShell::updateScoreBar();
}

// The result does not say whether the purchase was credited: an ordinary later purchase returns
// false as well, just like an unknown product or a credit that was not stored.
bool InAppPurchasePanel::creditResourceUnit(const std::string& productId) {
    auto unit = InAppUnit::getInAppUnit(productId);
    if (!unit) {
        engine::log("InApp: purchase %s not credited (unknown product)", productId.c_str());
        return false;
    }
    // Read before the credit, because the credit itself closes the bonus. The flag is set beside
    // the second payout, so the two belong to one write: a reward of "1,10000" pays 20000 the
    // first time and 10000 after that.
    const bool bonus = bonusOpen();
    const bool stored = InAppController::sharedManager()->creditPurchase([&] {
        DBResources::addResource(unit->reward);
        if (bonus) {
            DBResources::addResource(unit->reward);
            db::StepSettings::setBoolForKey(kBonusPaidKey, true);
        }
    });
    return stored && bonus;
}

void InAppPurchasePanel::provideContent(const std::string& productId) {
    // Only a paid bonus changes how the cells look, so other purchases skip the reload. The table
    // may be absent, and so may the score bar, hence the checks; the resource display is refreshed
    // in every case.
    if (creditResourceUnit(productId)) {
        if (tableView) tableView->reloadData();
        if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->setInAppSmallButtonImage();
    }
    StoreShell::updateScoreBar();
}
