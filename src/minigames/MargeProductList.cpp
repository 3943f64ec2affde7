/*
 * Shows one table cell for each entry of the manager's shop list and sells a level from it. The
 * cell's index, its button's tag and the place in the shop list are one number, the level, so a
 * tap goes from buttonClicked to buyLevel without a lookup. classOf decides both how a cell looks
 * and whether buyLevel goes on, each time from a freshly read highest level. The writes of a
 * purchase run in one database step, after which the bought cell and the coin counters are
 * refreshed.
 */
#include "minigames/MargeProductList.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

MargeProductList::~MargeProductList() = default;

MargeProductList* MargeProductList::create() {
    return engine::createWith<MargeProductList>();
}

// With highest 5, levels 0 to 3 are buyable, 4 and 5 are not yet, and 6 upwards are locked. The
// locked test has to come first, because a level above highest also passes the second test. With
// highest 0 or 1 no level can be bought, as level 0 is then already within one of the highest.
MargeProductList::LevelClass MargeProductList::classOf(int level, int highest) {
    if (level > highest) return LevelClass::Locked;
    if (level >= highest - 1) return LevelClass::NotYet;
    return LevelClass::Buyable;
}

std::string MargeProductList::notYetText(const std::string& theme) {
    return "You can't buy this " + theme + ".";
}

std::string MargeProductList::lockedText(const std::string& theme) {
    return "This " + theme + " is locked.";
}

std::string MargeProductList::theme() const {
    return application && !application->themeWord.empty() ? application->themeWord : std::string("Dragon");
}

bool MargeProductList::init() {
    if (!StorePanel::init()) return false;
    setName("MargeProductList");
    // Set before loadTableView, which takes the strip's width from this content size.
    setContentSize(engine::Size(UiMetrics::safeArea().size.width, UiMetrics::winSize().height));
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(68, 68, 68));
        colorBackground->setOpacity(255);
    }
    loadCrossButton();
    loadScoreBar();
    loadTableView();
    return true;
}

void MargeProductList::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    coinAmount = DBResources::amountOfResource(1);
    coinCounter = createResourceNode(1);
    coinCounter->setName("margeShopCoinCounter");
    // The counter's height is scaled before it is halved, so the gap of 24 x scale to the window's
    // top stays the same for a counter of any size.
    coinCounter->setPosition(
        win.width / 2,
        win.height - coinCounter->getScaleY() * coinCounter->getContentSize().height / 2 - 24 * s);
    addChild(coinCounter, 1);
    // Label and icon are looked up by name inside the resource node. If the label is not found,
    // coinLabel stays null, which is why each use of it is guarded.
    coinLabel = dynamic_cast<engine::Label*>(coinCounter->getChildByName("lblAmountResource"));
    coinIcon = coinCounter->getChildByName("imgResource");
    if (coinLabel) setFontSize(coinLabel, 25 * s);
}

void MargeProductList::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    tableView = engine::TableView::create(this, engine::Size(getContentSize().width - 10 * s, 400 * s));
    tableView->setName("margeShopTable");
    tableView->setDirection(engine::ScrollView::Direction::Horizontal);
    // The strip starts half of 375 below the window's middle, the height of a cell and not the 400
    // of the view, so the cells themselves sit centred.
    tableView->setPosition(UiMetrics::safeArea().origin.x + 5 * s, win.height / 2 - 375 * s / 2);
    tableView->setDelegate(this);
    addChild(tableView, 15);
    tableView->reloadData();
}

engine::Size MargeProductList::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size MargeProductList::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(300 * s, 375 * s);
}

ssize_t MargeProductList::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(MargeManager::sharedManager()->shopList.size());
}

// Builds the whole cell anew on each call. A recycled cell still holds the button of the level it
// showed before, so it is emptied first; an index outside the list gives an empty cell.
engine::TableViewCell* MargeProductList::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    auto& list = MargeManager::sharedManager()->shopList;
    if (idx < 0 || idx >= static_cast<ssize_t>(list.size())) return cell;
    MargeProductListData* entry = list[idx].get();
    const DBProduct* product = entry->product.get();
    const float s = UiMetrics::scale();
    const int level = static_cast<int>(idx);

    ScrollableButton* button =
        createScrollableButton(GlobalConstants::StoreProductListPath + "bg-product-cell-" +
                               std::to_string(product->element) + ".png");
    if (!button) return cell;
    const engine::Size size = button->getContentSize();
    button->setName("btnMargeShopCell-" + std::to_string(level));
    button->setTag(level);
    button->setPosition(size.width / 2, size.height / 2);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);

    // The scale is stored as text, and text that does not start with a number reads as 0. A stored
    // 0.4 shows the dragon at 0.6.
    const float skeletonScale = static_cast<float>(std::atof(product->storeScale.c_str()));
    auto* dragon = SpineObject::create(SpineObject::getFileName(product, 1), skeletonScale * 1.5f);
    dragon->setPosition(0, -30 * s);
    dragon->startAnimation(1);
    button->addChild(dragon, 1);

    auto* name = createBattleLabel(product->name + " " + theme(), 22 * s);
    name->setDimensions(size.width, 30 * s);
    name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setColor(engine::Color3B::WHITE);
    name->setPosition(0, -60 * s);
    button->addChild(name, 2);

    // The plate is created for each class of level, even where it is hidden, because the state
    // text and the price both take their position from it.
    auto* plate = engine::Sprite::create(GlobalConstants::StorePath + "bg-buy-price.png");
    plate->setScale(s);
    plate->setPosition(0, -120 * s);
    button->addChild(plate, 2);

    const int highest = MargeManager::getMaxUnlockProductIndex();
    switch (classOf(level, highest)) {
        case LevelClass::Locked: {
            button->setButtonColor(engine::Color3B::GRAY);
            plate->setVisible(false);
            auto* text = createBattleLabel(lockedText(theme()), 16 * s);
            text->setName("lblMargeShopState");
            text->setColor(engine::Color3B::WHITE);
            text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            text->setPosition(plate->getPosition());
            button->addChild(text, 3);
            // Children of the button are placed from its centre, so the cover starts half a size
            // to the left and below to lie over all of it. Its opacity of 127 replaces the full
            // alpha of its colour, and at order 4 it darkens the text at order 3 as well.
            auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height);
            cover->setOpacity(127);
            cover->setPosition(-size.width / 2, -size.height / 2);
            button->addChild(cover, 4);
            break;
        }
        case LevelClass::NotYet: {
            plate->setVisible(false);
            auto* text = createBattleLabel(notYetText(theme()), 16 * s);
            text->setName("lblMargeShopState");
            text->setColor(engine::Color3B::WHITE);
            text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            text->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
            text->setPosition(plate->getPosition());
            button->addChild(text, 3);
            break;
        }
        case LevelClass::Buyable: {
            // Passing the price through basePrice ensures that there are two parts to index. A
            // price of 1,30 shows the amount 30 beside the image r-1.png.
            const std::vector<std::string> parts = GameApplication::componentSeparatedByString(
                MargeProductListData::basePrice(entry->getProductPrice()), ",");
            auto* amount = createBattleLabel(parts[1], 20 * s);
            amount->setName("lblMargeShopPrice");
            amount->setColor(engine::Color3B::WHITE);
            amount->setPosition(plate->getPosition());
            button->addChild(amount, 3);
            auto* icon = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-" + parts[0] + ".png");
            // Brings an image of any width to 30 units: one 60 wide gets the scale 0.5.
            icon->setScale(30 / icon->getContentSize().width);
            const float amountWidth = amount->getContentSize().width;
            const float iconWidth = icon->getScale() * icon->getContentSize().width;
            // Puts the icon to the right of the centred amount. At scale 1 an amount 40 wide moves
            // the icon's centre by 20 + 15 + 5 = 40.
            icon->setPosition(amount->getPositionX() + amountWidth / 2 + iconWidth / 2 + 5 * s,
                              amount->getPositionY());
            button->addChild(icon, 3);
            break;
        }
    }
    return cell;
}

void MargeProductList::buttonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button) buyLevel(button->getTag());
}

bool MargeProductList::buyLevel(int level) {
    auto& list = MargeManager::sharedManager()->shopList;
    if (level < 0 || level >= static_cast<int>(list.size())) return false;
    const int highest = MargeManager::getMaxUnlockProductIndex();
    const LevelClass kind = classOf(level, highest);
    // Cells that cannot be bought still take taps, and this is where they are turned away. The
    // alert only informs, since alertViewCallBack does nothing.
    if (kind != LevelClass::Buyable) {
        AlertView* alert = AlertView::create(
            "Can't Buy???", kind == LevelClass::Locked ? lockedText(theme()) : notYetText(theme()), this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = 1;
        alert->show();
        return false;
    }
    MargeProductListData* entry = list[level].get();
    // Read before the count goes up, because the price depends on it. With a base of 1,10 and two
    // purchases this one costs 1,30, and the next will cost 1,40; reading it after the increment
    // would charge the later price.
    const std::string price = entry->getProductPrice();
    if (!DBResources::isResourcesAvailable(price, true)) return false;
    // The charge, the count and the bought box are stored together.
    db::runStep([&] {
        DBResources::updateResourceFromBuy(price);
        entry->row->product_count += 1;
        entry->row->updateDatabase();
        // An open board is told to bring in the box itself, so inserting a row here too would give
        // the player two. Without a board the row is written directly, with only its level set.
        if (MargeGamePlay* board = MargeGamePlay::sharedManager()) {
            board->loadFromProductList(entry->row->product_index);
        } else {
            auto row = DBMyMargeProducts::create();
            row->product_index = entry->row->product_index;
            row->insertIntoDatabase();
        }
    });
    engine::log("Marge: bought level %d for %s", level, price.c_str());
    // Only this level's count has changed, so the other cells' prices still hold and just this one
    // is redrawn.
    if (tableView) tableView->updateCellAtIndex(level);
    updateScoreBar();
    return true;
}

// Reads the balance again from the database instead of subtracting the price, so the label follows
// what was stored. An open board has its own score bar and is told to refresh it too.
void MargeProductList::updateScoreBar() {
    coinAmount = DBResources::amountOfResource(1);
    if (coinLabel) coinLabel->setString(getStringFromValue(coinAmount));
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->updateScoreBar();
}

void MargeProductList::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}
