/*
 * Shows the player's new level with a sideways scrolling row of the products it unlocks. init
 * reads the level, loads the products into unlockedProducts and builds the table only when there
 * are some; the table then calls back for the cell count, size and contents, all drawn from that
 * list. The OK button removes the panel, and the overridden removal opens the rating panel
 * afterwards at the levels asksForRating picks.
 */
#include "ui/LevelUpdatePanel.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBUserInfo.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kDragonCategory = 3;
constexpr int kRatePanel = 114;

std::string levelUpImage(const char* file) {
    return GlobalConstants::StorePath + "LevelUpPanel/" + file;
}

int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

const engine::Color4B kCellText(95, 59, 31, 255);

}  // namespace

LevelUpdatePanel* LevelUpdatePanel::create() {
    return engine::createWith<LevelUpdatePanel>();
}

LevelUpdatePanel::~LevelUpdatePanel() = default;

// Odd levels from 5 on: 5, 7 and 9 ask, 3 and 6 do not. Level 0, which playerLevel gives without a
// user, does not ask either.
bool LevelUpdatePanel::asksForRating(int level) {
    return level >= 5 && level % 2 == 1;
}

bool LevelUpdatePanel::init() {
    if (!StorePanel::init()) return false;
    setName("LevelUpdatePanel");
    if (application) application->currentPanelName = "LevelUpdatePanel";
    PanelHooks::updateUserInfo("LevelUpdatePanel");
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    const int level = playerLevel();

    loadSmallBackground(levelUpImage("bg-level-up.png"));
    background->setPosition(size.width / 2, size.height / 2 + 50 * s);
    // The height as drawn; the content size alone leaves out the background's scale.
    const float bgH = background->getContentSize().height * background->getScaleY();

    titleLabel = createBattleLabel(std::to_string(level), 50 * s);
    titleLabel->setName("lblNewLevel");
    titleLabel->setDimensions(size.width, 74 * s);
    titleLabel->setTextColor(engine::Color4B::BLACK);
    titleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // Puts the label's upper edge at half the background's height plus 5 * s above the panel's
    // centre. As the background itself sits 50 * s higher, that is 45 * s below its top.
    titleLabel->setPosition(size.width / 2, size.height / 2 + bgH / 2 - 74 * s / 2 + 5 * s);
    addChild(titleLabel);

    // Has to be filled before loadTableView, whose reloadData asks for the number of cells.
    unlockedProducts = DBProduct::loadProductsForLevel(level);
    if (unlockedProducts.empty())
        titleLabel->setPosition(size.width / 2, size.height / 2);
    else
        loadTableView();

    auto* menu = PanelButtons::menuWithButton(levelUpImage("btn-level-update-ok.png"), "btnOk",
                                              [this](engine::Ref* sender) { okCallBack(sender); });
    menu->setPosition(size.width / 2, size.height / 2 - 260 * s);
    addChild(menu, 1);
    return true;
}

void LevelUpdatePanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    const float bgW = background->getContentSize().width * background->getScaleX();
    // The table is 20 * s narrower than the background and its left edge is moved in by 10 * s,
    // which leaves the same margin on both sides.
    productTable = engine::TableView::create(this, engine::Size(bgW - 20 * s, size.height));
    productTable->setName("tableProducts");
    productTable->setDirection(engine::ScrollView::Direction::Horizontal);
    productTable->setDelegate(this);
    productTable->setPosition(size.width / 2 - bgW / 2 + 10 * s, size.height / 2 - 200 * s);
    addChild(productTable, 15);
    productTable->reloadData();
}

engine::Size LevelUpdatePanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// One size for every cell, whatever the index: three products make a row 720 * s wide.
engine::Size LevelUpdatePanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(240 * s, 330 * s);
}

ssize_t LevelUpdatePanel::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(unlockedProducts.size());
}

engine::TableViewCell* LevelUpdatePanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell still holds the button of the product it showed before.
    cell->removeAllChildrenWithCleanup(true);
    if (idx < 0 || static_cast<size_t>(idx) >= unlockedProducts.size()) return cell;
    const DBProduct* product = unlockedProducts[static_cast<size_t>(idx)].get();
    const float s = UiMetrics::scale();

    ScrollableButton* button = createScrollableButton(levelUpImage("bg-level-update-product.png"));
    if (!button) return cell;
    button->setName("btnProduct");
    const engine::Size bs = button->getContentSize();
    button->setPosition(bs.width / 2, bs.height / 2);
    button->setTag(static_cast<int>(idx));
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);

    engine::Label* name = createBattleLabel(product->name, 20 * s);
    name->setName("lblName");
    name->setDimensions(bs.width, 30 * s);
    name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setTextColor(kCellText);
    // Offsets count from the button's origin: this text sits 130 * s above it, "Available" 130 * s
    // below, and the picture between them.
    name->setPosition(0, 130 * s);
    button->addChild(name);

    if (product->categoryid == kDragonCategory) {
        // The shop cell's own scale is stored as text; a text that is no number reads 0.
        const float shopScale = static_cast<float>(std::atof(product->storeScale.c_str()));
        // A stored scale of 1.2 becomes 1.8 here.
        SpineObject* dragon = SpineObject::create(SpineObject::getFileName(product, 1), shopScale * 1.5f);
        dragon->setName("spineProduct");
        button->addChild(dragon, 1000);
        if (dragon->skeleton) dragon->skeleton->update(0);
        dragon->setPosition(0, -40 * s);
        dragon->startAnimation(1);
    } else {
        engine::Sprite* icon = engine::Sprite::create(Objects::getIconName(product));
        icon->setName("imgProduct");
        icon->setPosition(0, 10 * s);
        button->addChild(icon);
    }

    engine::Label* available = createBattleLabel("Available", 20 * s);
    available->setName("lblAvailable");
    available->setDimensions(bs.width, 30 * s);
    available->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    available->setTextColor(kCellText);
    available->setPosition(0, -130 * s);
    button->addChild(available);
    return cell;
}

void LevelUpdatePanel::okCallBack(engine::Ref*) {
    // Goes through the override below, so the rating question is settled there and not here.
    removeFromParentAndCleanup(true);
}

void LevelUpdatePanel::removeFromParentAndCleanup(bool cleanup) {
    // Keeps the panel alive through its own removal, and asks once however often it is removed.
    retain();
    // Has to be read before the base call, which takes the panel off its parent. A second removal,
    // or one of a panel that has no parent, gives false.
    const bool first = !removed && getParent() != nullptr;
    removed = true;
    StorePanel::removeFromParentAndCleanup(cleanup);
    // Comes after the base call, so the rating panel opens once this one has left. The level is
    // read afresh here, not kept from init.
    if (first && asksForRating(playerLevel())) PanelHooks::openPanel(kRatePanel);
    release();
}
