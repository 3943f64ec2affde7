/*
 * Builds a table of chests from the shared unit list and turns a tap into either a video request
 * or a handed-over reward. A tap reads the row from the button's tag, notes it in selectedIndex
 * and compares the stored count with the needed one. While videos are missing, VideoAdsManager
 * gets the panel as its delegate and later answers through provideContentForViewAdd(), which
 * raises the count and has that cell redrawn. Otherwise the panel closes first, and only then is
 * the reward stored and the count reset.
 */
#include "bridges/ads/AdsPackChest.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "skeleton/skeleton.h"
#include "store/InAppCollection.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char kFolder[] = "Images/Ads/PackChest/";

std::string chestImage(const char* file) {
    return std::string(kFolder) + file;
}

// A node's content size leaves out its scale, so the drawn size is worked out here: 100 by 40 at
// scale 0.5 gives 50 by 20.
engine::Size shownSize(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

}  // namespace

AdsPackChest* AdsPackChest::create() {
    return engine::createWith<AdsPackChest>();
}

bool AdsPackChest::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("AdsPackChest");
    const float s = UiMetrics::scale();
    loadSmallBackground(chestImage("bg-ads-pack-chest.png"));
    // Set before loadTableView(), whose reloadData() needs the number of cells; with a null list
    // that number would be 0 and the table empty.
    chestUnits = &AdsPackChestUnit::getAllAdsPackChestUnit();
    loadTableView();
    loadScrollCrossButton();
    if (scrollCrossButton)
        scrollCrossButton->setPosition(background->getPosition() + engine::Vec2(320 * s, 175 * s));
    Goal::checkGoalCompletion(210, "0", 1);
    return true;
}

void AdsPackChest::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    tableView = engine::TableView::create(this, engine::Size(680 * s, 350 * s));
    tableView->setName("tblAdsPackChest");
    tableView->setDirection(engine::ScrollView::Direction::Horizontal);
    tableView->setDelegate(this);
    // Half of the 680 width is 340, which centres the view across. Its middle lies at -200 + 175,
    // so 25 scaled units below the window's middle.
    tableView->setPosition(win.width / 2 - 340 * s, win.height / 2 - 200 * s);
    addChild(tableView, 15);
    tableView->reloadData();
}

engine::Size AdsPackChest::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// Cells 200 wide in a 680 wide view mean that five chests (1000) scroll while three (600) fit.
engine::Size AdsPackChest::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(200 * s, 350 * s);
}

ssize_t AdsPackChest::numberOfCellsInTableView(engine::TableView*) {
    return chestUnits ? static_cast<ssize_t>(chestUnits->size()) : 0;
}

// Table rows and button tags both pass through here, so an index outside the list, or a list not
// yet set, gives null instead of a bad access. The list keeps ownership of the unit.
const AdsPackChestUnit* AdsPackChest::unitAt(int index) const {
    if (!chestUnits || index < 0 || index >= static_cast<int>(chestUnits->size())) return nullptr;
    return (*chestUnits)[static_cast<size_t>(index)].get();
}

engine::TableViewCell* AdsPackChest::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell still holds the children of the chest it showed before.
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }
    const AdsPackChestUnit* unit = unitAt(static_cast<int>(idx));
    if (!unit) return cell;

    const float s = UiMetrics::scale();
    const engine::Size cellSize = cellSizeForTable(table);

    ScrollableButton* chest = StorePanel::createScrollableButton(unit->imagePath + ".png");
    chest->setName("btnAdsPackChest");
    chest->setPosition(chest->getContentSize().width / 2, chest->getContentSize().height / 2);
    chest->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    chest->setTag(static_cast<int>(idx));
    cell->addChild(chest, 0);

    auto* watch = engine::Sprite::create(chestImage("btn-watch-ads.png"));
    watch->setName("imgWatchAds");
    watch->setScale(s);
    watch->setPosition(cellSize.width / 2, 40 * s);
    cell->addChild(watch, 0);
    const engine::Size watchSize = shownSize(watch);

    const int watched = unit->watchedVideos();
    engine::Label* count =
        StorePanel::createLabel(std::to_string(watched) + "/" + std::to_string(unit->requiredVideos), 20 * s);
    count->setName("lblVideoCount");
    count->setDimensions(80 * s, watchSize.height);
    count->setPosition(watch->getPosition() - engine::Vec2(25 * s, 0));
    count->setColor(engine::Color3B::WHITE);
    count->enableBold();
    count->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    cell->addChild(count, 0);

    if (watched < unit->requiredVideos) {
        auto* icon = engine::Sprite::create(chestImage("icon-video.png"));
        icon->setName("imgVideo");
        icon->setScale(s);
        icon->setPosition(watch->getPosition() + engine::Vec2(35 * s, 0));
        cell->addChild(icon, 0);
    } else {
        count->setDimensions(watchSize.width, watchSize.height);
        count->setPosition(watch->getPosition());
        count->setString("Free");
    }

    std::unique_ptr<DBProduct> dragon = DBProduct::getProductInfo(unit->productId);
    SpineObject* actor = SpineObject::create(SpineObject::getFileName(dragon.get(), 1),
                                             std::strtof(dragon->storeScale.c_str(), nullptr));
    actor->setName("spineAdsPackDragon");
    actor->setPosition(0, 30 * s);
    chest->addChild(actor, 0);
    if (actor->skeleton) actor->skeleton->update(0);
    actor->startAnimation(1);

    // Items are split by ";" and each item by "," into type and amount: "2,95;1,27500;3,1500"
    // gives three plates, type 2 with 95 first. An item without an amount counts as 0.
    const auto items = GameApplication::componentSeparatedByWord(unit->rewardString, ";");
    float k = 0;
    for (const auto& item : items) {
        const auto parts = GameApplication::componentSeparatedByWord(item, ",");
        const int type = std::atoi(parts[0].c_str());
        const int amount = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
        engine::Node* reward = getResouceNode(type, amount);
        const float height = reward->getContentSize().height;
        // k is the row from the top: row 0 lies 20 scaled units below the cell's middle, and each
        // further row is one plate height plus a gap of 5 lower. With a plate 30 high and s at 1
        // the offsets are -20, -55 and -90.
        reward->setPosition(cellSize.width / 2, cellSize.height / 2 - 20 * s - k * (height + 5 * s));
        cell->addChild(reward, 0);
        ++k;
    }
    return cell;
}

engine::Node* AdsPackChest::getResouceNode(int type, int amount) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    node->setName("nodeAdsPackReward");
    auto* plate = engine::Sprite::create(chestImage("bg-single-resource.png"));
    plate->setScale(s);
    plate->setPosition(0, 0);
    node->addChild(plate);
    const engine::Size size = shownSize(plate);
    // A plain node has no size of its own; tableCellAtIndex() reads this height to space the rows.
    node->setContentSize(size);

    auto* icon = engine::Sprite::create("Images/Resources/r-" + std::to_string(type) + ".png");
    icon->setName("imgResource");
    icon->setScale(20 * s / icon->getContentSize().width);
    icon->setPosition(-size.width / 2 + 20 * s, 0);
    node->addChild(icon);

    engine::Label* label = StorePanel::createLabel(StorePanel::getStringFromValue(amount), 16 * s);
    label->setName("lblAmount");
    label->setDimensions(size.width, size.height);
    // The label is as wide as the plate and shifted right by 35 scaled units, so its left-aligned
    // text starts 35 in from the plate's left edge, 5 past the icon, which spans 10 to 30.
    label->setPosition(35 * s, 0);
    label->setColor(engine::Color3B::WHITE);
    label->enableBold();
    label->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    node->addChild(label);
    return node;
}

void AdsPackChest::buttonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int index = button->getTag();
    const AdsPackChestUnit* unit = unitAt(index);
    if (!unit) {
        engine::log("AdsPackChest: no chest at cell %d", index);
        return;
    }
    // Noted before the video starts, because the report of its end names no chest;
    // provideContentForViewAdd() goes by this index.
    selectedIndex = index;
    const int watched = unit->watchedVideos();
    if (watched < unit->requiredVideos) {
        VideoAdsManager* videos = VideoAdsManager::sharedManager();
        // Set before showVideoAds(), which puts it into its event name; "adspacks.50" becomes
        // "AdsPackChest_adspacks_50".
        videos->placementTag = "AdsPackChest_" + GameApplication::replaceAll(unit->unitId, ".", "_");
        videos->showVideoAds(this);
        return;
    }

    // The panel may be gone once it closes: everything the reward needs is read first.
    std::string reward = unit->rewardString;
    // The dragon joins as an item of type -1: the 50-video chest gives
    // "2,95;1,27500;3,1500;-1,3501".
    if (unit->productId != 0) reward += ";-1," + std::to_string(unit->productId);
    const std::string key = unit->unitId;
    GameHud* hud = application ? application->currentHud : nullptr;
    // Emptied first, because the removal below calls startUpCallBack(), which would otherwise
    // bring up the next waiting popup.
    StartUpPanel::sharedManager()->clearStartUp();
    removeFromParentAndCleanup(true);
    // The chest joins what waits in the reward chest (a pack's dragon not yet placed stays),
    // and its video count starts again, in one step.
    if (!db::runStep([&] {
            InAppCollection::parkReward(reward, false);
            db::StepSettings::setIntegerForKey(key, 0);
        })) {
        engine::log("AdsPackChest: the chest could not be handed over; it stays");
        return;
    }
    // Reached only after the step went through, so the reward is stored by the time the HUD is
    // asked for its panel.
    if (hud) hud->loadStorePanel(602);
}

void AdsPackChest::provideContentForViewAdd(std::string) {
    const AdsPackChestUnit* unit = unitAt(selectedIndex);
    if (!unit) return;
    // A video counted towards the chest.
    db::runStep([&] {
        db::StepSettings::setIntegerForKey(unit->unitId,
                                           db::StepSettings::getIntegerForKey(unit->unitId, 0) + 1);
    });
    // Written out at once, so the counted video does not wait for a later save.
    engine::UserDefault::getInstance()->flush();
    scheduleOnce([this](float dt) { updateTableData(dt); }, 1.0f, "updateTableData");
}

void AdsPackChest::updateTableData(float) {
    if (tableView) tableView->updateCellAtIndex(selectedIndex);
}

// The parent check makes a call on an already removed panel do nothing, so the start-up queue is
// told once per closing.
void AdsPackChest::removeFromParentAndCleanup(bool cleanup) {
    // The panel may be freed by its removal; nothing of it is touched after that.
    if (!getParent()) return;
    StorePanel::removeFromParentAndCleanup(cleanup);
    StartUpPanel::sharedManager()->startUpCallBack();
}
