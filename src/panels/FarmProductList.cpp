/*
 * Builds and runs a list of crops to plant, with one file-wide pointer to the open panel. init()
 * sets that pointer, joins each catalogue crop with its level row, narrows the rows by the current
 * goal and gives them to a table that calls back into the panel for its cells. Each cell's button
 * carries its row number as a tag; buyCallBack() and buyCrop() both end in buyRow(), which makes
 * the checks and hands the crop to the farm. Products and summaries belong to the panel, and the
 * row lists hold plain pointers to them.
 */
#include "panels/FarmProductList.h"

#include "bridges/VELKFirebaseManager.h"
#include "catalogue/CatalogueGoals.h"
#include "core/GameApplication.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "farm/Farm.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

// Holds the pointer behind sharedManager() and, on first use, gives the registry a reset for it.
// The reset clears the pointer while armed is still true; with the order swapped, its own call to
// openPanel() would register again. Lowering armed afterwards lets the next use register anew.
FarmProductList*& openPanel() {
    static FarmProductList* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("FarmProductList", [] {
            openPanel() = nullptr;
            armed = false;
        });
    }
    return panel;
}

GameApplication* app() {
    return GameApplication::sharedApplication();
}

int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

// The size as drawn in the parent: 400 x 100 at scale 0.5 gives 200 x 50. The layout sums need it
// because the content size ignores the node's scale.
engine::Size scaled(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

engine::Label* goalLabel(const std::string& text, float size, float width, float height, bool left) {
    engine::Label* label = StorePanel::createLabelForGoal(text, size);
    label->setDimensions(width, height);
    label->setAlignment(left ? engine::TextHAlignment::Left : engine::TextHAlignment::Center,
                        engine::TextVAlignment::Center);
    label->setTextColor(engine::Color4B::WHITE);
    return label;
}

}  // namespace

FarmProductList::~FarmProductList() {
    // A list that is sliding out has already given up the pointer, and a new one may have taken
    // it; the comparison keeps the old list's end from wiping the newer entry.
    if (openPanel() == this) openPanel() = nullptr;
}

FarmProductList* FarmProductList::create() {
    return engine::createWith<FarmProductList>();
}

bool FarmProductList::init() {
    if (!StorePanel::init()) return false;
    setName("FarmProductList");
    GameApplication* a = app();
    if (a) a->currentPanelName = "FarmProductList";
    if (a && a->currentHud) a->currentHud->updateUserInfo("FarmProductList");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("FarmProductList::Open", "0", "0", 1);

    openPanel() = this;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    setContentSize(engine::Size(420 * s, win.height));
    setPosition(win.width + 10 * s, 0);
    if (colorBackground) colorBackground->setOpacity(0);

    const int level = Farm::getFarmHouseLevel();
    for (auto& product : DBProduct::loadProductsFromDbWithSingleCatId(kCropCategory)) {
        auto row = DBProductsLevel::levelsForProductIdAndLevelId(product->productid, level);
        if (!row || row->productid != product->productid) {
            engine::log("FarmProductList: crop %d has no level row at level %d", product->productid, level);
            continue;
        }
        auto info = std::make_unique<CropProductInfo>();
        // The summary borrows the product. Moving the unique_ptr into products_ below keeps the
        // object's address, so the pointer stays good while the panel holds it; the move comes
        // last because it empties the loop variable.
        info->product = product.get();
        info->price = row->price;
        info->unlockLevel = db::leadingInt(product->unlockLevel);
        info->timeText = row->growTime;
        info->copyNumber = 0;
        info->yield = row->capacity;
        products_.push_back(std::move(product));
        crops.push_back(std::move(info));
    }
    arrowIndex = -1;

    const DBGoals* goal = CatalogueGoals::tutorialGoal();
    std::shared_ptr<DBGoals> assist;
    // The assist goal is asked for only when there is no tutorial goal. The shared_ptr is declared
    // outside the branch so that the plain goal pointer stays valid for the reads below.
    if (!goal) {
        assist = CatalogueGoals::assistGoal();
        goal = assist.get();
    }
    const int type = goal ? goal->goal_type : 0;
    if ((type == 32 || type == 33) && !crops.empty()) {
        shownCrops.push_back(crops.front().get());
        arrowIndex = 0;
    } else if (type == 34) {
        // If the target crop is not in the list, nothing is picked; the fallback below then shows
        // every crop, with arrowIndex still -1 and so no arrow.
        for (const auto& crop : crops)
            if (crop->product->productid == CatalogueGoals::targetProductId(goal)) {
                shownCrops.push_back(crop.get());
                arrowIndex = 0;
                break;
            }
    }
    if (shownCrops.empty())
        for (const auto& crop : crops)
            shownCrops.push_back(crop.get());

    headerHeight = 46 * s;
    const engine::Size content = getContentSize();
    loadTopBar("Images/Store/FarmPanel/top-bar-farm-panel.png");
    topBar->setScale(s);
    topBar->setPosition(content.width - scaled(topBar).width,
                        content.height - scaled(topBar).height / 2 - headerHeight);
    loadSmallBackground("Images/Store/FarmPanel/bg-farm-panel.png");
    background->setPosition(content.width - scaled(background).width,
                            content.height - scaled(background).height / 2 - headerHeight);

    takePressesOnPicture();

    // The table reads its rows through cropRows, so this is filled first. Its height is what the
    // header strip and the top bar leave: at scale 1, a window 640 high and a bar of 54 give 640 -
    // 46 - 54 = 540.
    cropRows = shownCrops;
    cropTable = engine::TableView::create(
        this, engine::Size(content.width, content.height - headerHeight - scaled(topBar).height));
    cropTable->setName("cropTable");
    cropTable->setDirection(engine::ScrollView::Direction::Vertical);
    cropTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    cropTable->setDelegate(this);
    cropTable->setPosition(content.width / 2 - 360 * s, 0);
    addChild(cropTable, 15);
    cropTable->reloadData();

    const engine::Rect safe = UiMetrics::safeArea();
    // The slide stops short of the window's right edge by the safe area's left inset plus half the
    // background's width: a window 1000 wide, no inset and a background of 400 give x = 800.
    runAction(engine::MoveTo::create(
        0.2f, engine::Vec2(win.width - safe.origin.x - scaled(background).width / 2, 0)));
    return true;
}

void FarmProductList::takePressesOnPicture() {
    // The list stands a header's height under the window's top, where the score bar's top row
    // shows undimmed beside it: presses there belong to the score bar, and only the list's own
    // picture keeps a press from the island.
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListenersForTarget(this);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning false lets a press go on to other listeners. The point is turned into panel space,
    // where both bounding boxes are measured, so the test also holds during the slide.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
        return (background && background->getBoundingBox().containsPoint(p)) ||
               (topBar && topBar->getBoundingBox().containsPoint(p));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

FarmProductList* FarmProductList::sharedManager() {
    return openPanel();
}

void FarmProductList::removeFarmProductList() {
    FarmProductList* panel = openPanel();
    if (!panel) return;
    // Closed for the island from now on; the node goes when it is off screen.
    openPanel() = nullptr;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // Ends a slide-in that is still running, which would otherwise pull the panel the other way.
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(win.width + 10 * s, 0)),
        engine::CallFunc::create([panel] { panel->removeFromParentAndCleanup(true); })));
}

void FarmProductList::removeFromParentAndCleanup(bool cleanup) {
    stopAllActions();
    // The panel's own state is used before the base call, which may drop the last reference and
    // destroy the panel; the lines after it touch only shared objects.
    if (openPanel() == this) openPanel() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
    Goal* goal = Goal::sharedManager();
    if (goal && goal->assistArrowShown) {
        goal->assistArrowShown = false;
        GoalAssistAnimation::sharedManager()->removeAnimation();
    }
}

void FarmProductList::registerPanel() {
    GameHud::registerPanel(kPanelId, [](GameHud* hud) {
        if (sharedManager()) return;
        if (FarmProductList* list = create()) hud->addChild(list, 1);
    });
}

void FarmProductList::openFromHud() {
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    if (hud) hud->loadStorePanel(kPanelId);
}

engine::Size FarmProductList::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size FarmProductList::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return {355 * s, 210 * s};
}

ssize_t FarmProductList::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(cropRows.size());
}

// Only notes the row; planting starts from the button inside the cell.
void FarmProductList::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    touchedIndex = cell ? static_cast<int>(cell->getIdx()) : -1;
}

engine::TableViewCell* FarmProductList::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell may still hold the children of the row it showed before.
    cell->removeAllChildrenWithCleanup(true);
    cell->setContentSize(cellSizeForTable(table));
    cell->setName("cropCell-" + std::to_string(idx));
    if (idx < 0 || static_cast<size_t>(idx) >= cropRows.size()) return cell;
    const CropProductInfo* c = cropRows[static_cast<size_t>(idx)];
    const DBProduct* product = c->product;
    const float s = UiMetrics::scale();
    const int n = static_cast<int>(idx);
    const bool locked = playerLevel() < c->unlockLevel;

    // Unlocked rows cycle through three pictures: n = 0, 1, 2, 3 gives 1, 2, 3, 1.
    const std::string image =
        locked ? "Images/Store/FarmPanel/bg-farm-panel-cell-locked.png"
               : "Images/Store/FarmPanel/bg-farm-panel-cell-" + std::to_string(n % 3 + 1) + ".png";
    ScrollableButton* button = createScrollableButton(image);
    if (!button) return cell;
    button->setName("btnCrop");
    const engine::Size bs = button->getContentSize();
    const float w = bs.width, h = bs.height;
    const engine::Vec2 b(w / 2, h / 2);
    button->setPosition(b);
    button->setTag(n);
    button->setCallback([this](engine::Ref* sender) { buyCallBack(sender); });
    cell->addChild(button);

    if (product->comingSoon != 0) {
        engine::Label* soon = createBattleLabel("Coming\nSoon", 30 * s);
        soon->setName("lblComingSoon");
        soon->setDimensions(w, h);
        soon->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        soon->setTag(100);
        soon->setPosition(b);
        cell->addChild(soon, 2);
        return cell;
    }
    auto* icon = engine::Sprite::create(Objects::getIconName(product));
    icon->setName("imgCrop");
    // The check avoids a division by zero. The icon is brought to 75 units wide: at scale 1, an
    // image of 150 gets 0.5.
    if (icon->getContentSize().width > 0) icon->setScale(75 * s / icon->getContentSize().width);
    icon->setPosition(60 * s, h / 2 + 45 * s);
    cell->addChild(icon, 2);
    engine::Label* name = goalLabel(product->name, 33 * s, w, 40 * s, false);
    name->setName("lblName");
    name->setPosition(b + engine::Vec2(20 * s, h / 2 - 40 * s));
    cell->addChild(name, 2);
    // A locked row ends after the name and the level it needs, so yield, time, price and arrow are
    // left out.
    if (locked) {
        engine::Label* level =
            goalLabel("Level " + std::to_string(c->unlockLevel) + " Requried", 20 * s, 0, 0, false);
        level->setName("lblLocked");
        level->setPosition(b + engine::Vec2(20 * s, 25 * s));
        cell->addChild(level, 2);
        return cell;
    }
    // Draws an icon with a text to its right. A width of 0 means the panel's scale instead of a
    // fixed width. The label box is w wide and left-aligned, so its centre moves by half of w plus
    // half the icon: with s = 1, w = 300 and an icon of 40, that is 171, which starts the text 21
    // from the icon's centre, 1 past its edge.
    auto addIconAndText = [&](const std::string& file, float width, const engine::Vec2& at,
                              const std::string& text, const char* labelName) {
        auto* sprite = engine::Sprite::create(file);
        if (width > 0 && sprite->getContentSize().width > 0)
            sprite->setScale(width / sprite->getContentSize().width);
        else
            sprite->setScale(s);
        sprite->setPosition(at);
        cell->addChild(sprite, 2);
        const engine::Size is = scaled(sprite);
        engine::Label* label = goalLabel(text, 22 * s, w, is.height, true);
        label->setName(labelName);
        label->setPosition(at + engine::Vec2(s + w / 2 + is.width / 2, 0));
        cell->addChild(label, 2);
    };
    addIconAndText("Images/Resources/r-3.png", 40 * s, b + engine::Vec2(-50 * s, 15 * s),
                   std::to_string(c->yield), "lblYield");
    addIconAndText("Images/Store/time-icon.png", 0, b + engine::Vec2(50 * s, 15 * s), c->timeText, "lblTime");
    // The price text holds the resource id, then the amount: "3,250" shows r-3.png and 250.
    const auto fields = GameApplication::componentSeparatedByString(c->price, ",");
    if (fields.size() >= 2) {
        auto* coin = engine::Sprite::create("Images/Resources/r-" + fields[0] + ".png");
        if (coin->getContentSize().width > 0) coin->setScale(30 * s / coin->getContentSize().width);
        const engine::Vec2 at = b + engine::Vec2(-125 * s, -35 * s);
        coin->setPosition(at);
        cell->addChild(coin, 2);
        engine::Label* price = createBattleLabel(fields[1], 22 * s);
        price->setName("lblPrice");
        price->setDimensions(120 * s, 60 * s);
        price->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        price->setPosition(at + engine::Vec2(80 * s, 0));
        cell->addChild(price, 2);
    } else {
        static bool told = false;
        // The flag is shared by all crops, so only the first one found like this is logged,
        // however often cells are rebuilt.
        if (!told) engine::log("FarmProductList: crop %d has a price without an amount", product->productid);
        told = true;
    }
    if (n == arrowIndex) {
        // b.x is w / 2, so the arrow's x comes to 80 scaled units from the button's left edge.
        const engine::Vec2 at = b + engine::Vec2(80 * s - w / 2, 0);
        cell->addChild(CatalogueGoals::createHintArrow(at, 270, 0.75f * s, engine::Vec2(20 * s, 0)), 10);
    }
    return cell;
}

void FarmProductList::buyCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node) buyRow(node->getTag());
}

// Searches the shown rows, not the catalogue, so a crop hidden by a goal is logged and not bought.
void FarmProductList::buyCrop(int cropId) {
    for (size_t i = 0; i < cropRows.size(); ++i)
        if (cropRows[i]->product->productid == cropId) {
            buyRow(static_cast<int>(i));
            return;
        }
    engine::log("FarmProductList: crop %d is not listed", cropId);
}

void FarmProductList::buyRow(int n) {
    if (n < 0 || static_cast<size_t>(n) >= cropRows.size()) return;
    // Asks for the tutorial goal alone: a guidance request may narrow the list but does not block
    // the press.
    if (const DBGoals* tutorial = CatalogueGoals::tutorialGoal(); tutorial && tutorial->goal_type != 32)
        return;
    CropProductInfo* info = cropRows[static_cast<size_t>(n)];
    if (playerLevel() < info->unlockLevel) {
        AlertView* alert = AlertView::create(
            "Can't Buy???", "Level " + std::to_string(info->unlockLevel) + " Requried", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = 1;
        alert->show();
        return;
    }
    GameApplication* a = app();
    // The second id is the farm's place in farmObjects. A short selection, a bad index or an
    // object that is not a Farm ends the press without a message.
    if (!a || a->selectedObjectIds.size() < 2) return;
    const int index = a->selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= a->farmObjects.size()) return;
    auto* farm = dynamic_cast<Farm*>(a->farmObjects[static_cast<size_t>(index)]);
    if (!farm) return;
    // The last check before anything changes: a refused press leaves pendingPlacementList as it
    // was.
    if (!DBResources::isResourcesAvailable(info->price, true)) return;
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(DBProduct::getProductInfo(info->product->productid));
    // Planting may close this list; it stays alive until the press is handled.
    retain();
    // The farm is lent the summary for the length of startCrop(). The list owns it, so the pointer
    // is taken back before release(), which may destroy the list and the summary with it.
    farm->setBuyCropInfo(info);
    farm->startCrop();
    farm->setBuyCropInfo(nullptr);
    release();
}
