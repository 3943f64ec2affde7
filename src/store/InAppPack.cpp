/*
 * Shows the resource packs as a scrolling row of picture buttons and sells them for real money.
 * init loads the units and then builds the table, which reads them through the data source methods
 * and draws them with packCell. A tap goes through buttonClicked to the controller with this panel
 * as the seller, and the paid purchase comes back to provideContent. There the panel leaves the
 * screen, the reward is parked inside the controller's crediting step, and the reward chest opens
 * only if that step succeeded.
 */
#include "store/InAppPack.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "store/InAppCollection.h"
#include "store/InAppController.h"
#include "store/InAppPurchasePanel.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

InAppPack* InAppPack::create() {
    return engine::createWith<InAppPack>();
}

bool InAppPack::init() {
    if (!StorePanel::init()) return false;
    setName("InAppPack");
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        colorBackground->setOpacity(127);
    }
    // Must come before loadTableView, whose reloadData needs the number of cells and gets it from
    // packUnits.
    loadInAppUnitData();
    loadTableView();
    loadScrollCrossButton();
    // Its picture goes by the name of every panel's close button.
    if (scrollCrossButton) scrollCrossButton->getSprite()->setName("btnCross");
    Goal::checkGoalCompletion(210, "0", 1);
    return true;
}

void InAppPack::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void InAppPack::loadInAppUnitData() {
    packUnits = InAppUnit::packUnits();
}

void InAppPack::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    packTable =
        engine::TableView::create(this, engine::Size(safe.size.width - 10 * s, getContentSize().height));
    packTable->setName("packTableView");
    packTable->getContainer()->setName("packTable");
    packTable->setDirection(engine::ScrollView::Direction::Horizontal);
    packTable->setDelegate(this);
    // The table is 10 * s narrower than the safe area and starts 5 * s inside it, which leaves
    // equal margins left and right. The 160 * s is half the cell height given by cellSizeForTable.
    packTable->setPosition(safe.origin.x + 5 * s, win.height / 2 - 160 * s);
    addChild(packTable, 15);
    packTable->reloadData();
}

engine::Size InAppPack::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size InAppPack::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(210 * s, 320 * s);
}

ssize_t InAppPack::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(packUnits.size());
}

engine::TableViewCell* InAppPack::packCell(engine::TableView* table, ssize_t idx,
                                           const std::vector<InAppUnit>& units, bool badge,
                                           const std::function<void(engine::Ref*)>& onTap) {
    engine::TableViewCell* cell = InAppPurchasePanel::emptyCell(table, idx);
    if (idx < 0 || static_cast<size_t>(idx) >= units.size()) return cell;
    const InAppUnit& unit = units[static_cast<size_t>(idx)];
    const float s = UiMetrics::scale();
    ScrollableButton* button = StorePanel::createScrollableButton(unit.image + ".png");
    button->setName("btnInAppPack");
    button->setTag(static_cast<int>(idx));
    button->setCallback(onTap);
    const engine::Size size = button->getContentSize();
    button->setPosition(size.width / 2, size.height / 2);
    cell->addChild(button, 0);

    auto* plate = engine::Sprite::create(GlobalConstants::StorePath + "bg-buy-price.png");
    plate->setName("imgPricePlate");
    plate->setScale(s);
    plate->setPosition(button->getPosition() - engine::Vec2(0, 115 * s));
    cell->addChild(plate, 1);
    // A cost is "type,amount": "2,50" gives type 2 and price "50", drawn with the icon r-2.png
    // beside it, while a real-money cost gets " $" after the price and no icon. Without a comma
    // the price reads "0".
    const auto cost = GameApplication::componentSeparatedByString(unit.cost, ",");
    const int type = std::atoi(cost[0].c_str());
    const std::string price = cost.size() > 1 ? cost[1] : "0";
    engine::Label* label =
        StorePanel::createBattleLabel(type == InAppUnit::kRealMoney ? price + " $" : price, 20 * s);
    label->setName("lblPrice");
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(plate->getPosition());
    cell->addChild(label, 2);
    if (type != InAppUnit::kRealMoney) {
        auto* icon =
            engine::Sprite::create(GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png");
        // Makes the icon 30 * s wide whatever its picture's size. With s = 1 and a label 40 wide,
        // its centre then lies 20 + 15 + 5 = 40 to the right of the label's centre.
        icon->setScale(30 * s / icon->getContentSize().width);
        const float iconWidth = icon->getContentSize().width * icon->getScale();
        const float labelWidth = label->getContentSize().width * label->getScaleX();
        icon->setPosition(label->getPosition().x + labelWidth / 2 + iconWidth / 2 + 5 * s,
                          label->getPosition().y);
        cell->addChild(icon, 2);
    }
    // Despite its name, the flag stays false until the first real-money purchase is credited, so
    // false is what shows the badge.
    if (badge && !engine::UserDefault::getInstance()->getBoolForKey("isFirstTimeInAppPurchase")) {
        auto* mark = engine::Sprite::create(GlobalConstants::InAppPurchasePath + "imapp_2x.png");
        mark->setName("imgBadge2x");
        mark->setScale(s);
        mark->setPosition(size.width / 2 - 70 * s, size.height / 2 - 80 * s);
        mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.75f, 0.85f * s), engine::ScaleTo::create(0.75f, s))));
        button->addChild(mark, 3);
    }
    return cell;
}

engine::TableViewCell* InAppPack::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    return packCell(table, idx, packUnits, true, [this](engine::Ref* sender) { buttonClicked(sender); });
}

void InAppPack::buttonClicked(engine::Ref* sender) {
    // The subtraction below turns the pointer into the unit's place in the list, so the second
    // pack is sent as "pack,1". It needs unitOfButton to point into packUnits itself, not at a
    // copy.
    const InAppUnit* unit = InAppPurchasePanel::unitOfButton(packUnits, sender);
    if (unit && unit->kind == InAppUnit::kRealMoney)
        InAppController::sharedManager()->startPackPurchase(
            this, unit->productId, "pack," + std::to_string(static_cast<int>(unit - packUnits.data())));
}

void InAppPack::provideContent(const std::string& productId) {
    // The panel goes first, yet packTable is still used at the end. That relies on the
    // controller's hold on its delegate, since leaving the parent may drop the last other
    // reference.
    removeFromParentAndCleanup(true);
    auto unit = InAppUnit::getInAppUnitPack(productId);
    if (!unit) {
        engine::log("InApp: purchase %s not credited (unknown product)", productId.c_str());
        return;
    }
    std::string reward = unit->reward;
    // "0" stands for no free product. Any other id joins the reward as an entry of type -1:
    // "1,500" with product 7 becomes "1,500;-1,7".
    if (unit->freeProductId != "0") reward += ";-1," + unit->freeProductId;
    // The lambda can take reward by reference because creditPurchase runs it before returning.
    // Passing false leaves the chest free to double a first purchase.
    if (!InAppController::sharedManager()->creditPurchase(
            [&] { InAppCollection::parkReward(reward, false); }))
        return;
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud) app->currentHud->loadStorePanel(602);
    if (packTable) packTable->reloadData();
}
