#include "panels/FarmProductList.h"

#include "core/GameApplication.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "farm/Farm.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

FarmProductList*& openPanel() {
    static FarmProductList* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("FarmProductList", [] { openPanel() = nullptr; });
    }
    return panel;
}

Farm* selectedFarm() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || app->selectedObjectIds.size() < 2 || app->selectedObjectIds[0] != 1) return nullptr;
    const int index = app->selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= app->farmObjects.size()) return nullptr;
    return dynamic_cast<Farm*>(app->farmObjects[static_cast<size_t>(index)]);
}

}  // namespace

FarmProductList::~FarmProductList() {
    if (openPanel() == this) openPanel() = nullptr;
}

FarmProductList* FarmProductList::create() {
    return engine::createWith<FarmProductList>();
}

bool FarmProductList::init() {
    if (!Node::init()) return false;
    setName("FarmProductList");
    openPanel() = this;
    const int level = Farm::getFarmHouseLevel();
    for (auto& product : DBProduct::loadProductsFromDbWithSingleCatId(kCropCategory)) {
        if (!product || product->categoryid != kCropCategory) continue;
        auto row = DBProductsLevel::levelsForProductIdAndLevelId(product->productid, level);
        if (!row) {
            engine::log("FarmProductList: crop %d has no level row at level %d", product->productid, level);
            continue;
        }
        auto info = SingleProductInfo::create();
        info->product = product.get();
        info->price = row->price;
        info->unlockLevel = db::leadingInt(product->unlockLevel);
        info->timeText = row->growTime;
        crops.push_back(std::move(product));
        cropInfos.push_back(std::move(info));
    }
    const float s = UiMetrics::scale();
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    auto* menu = engine::Menu::create();
    menu->setName("menuCrops");
    menu->setPosition(engine::Vec2(0, 0));
    float y = win.height - 160 * s;
    for (const auto& info : cropInfos) {
        const int id = info->product->productid;
        auto* button = StorePanel::createButton(Objects::getIconName(info->product));
        button->setName("crop-" + std::to_string(id));
        button->setScale(s);
        button->setPosition(60 * s, y);
        button->setCallback([this, id](engine::Ref*) { buyCrop(id); });
        engine::Label* price =
            StorePanel::createBattleLabel(info->price.substr(info->price.find(',') + 1), 12);
        price->setName("lblPrice");
        price->setPosition(button->getContentSize().width / 2, 0);
        button->addChild(price);
        menu->addChild(button);
        y -= 90 * s;
    }
    addChild(menu);
    return true;
}

FarmProductList* FarmProductList::sharedManager() {
    return openPanel();
}

void FarmProductList::removeFarmProductList() {
    FarmProductList* panel = openPanel();
    if (!panel) return;
    openPanel() = nullptr;
    engine::log("FarmProductList: removed");
    if (panel->getParent()) panel->removeFromParentAndCleanup(true);
}

void FarmProductList::registerPanel() {
    GameHud::registerPanel(kPanelId, [](GameHud* hud) {
        if (sharedManager()) return;
        if (FarmProductList* list = create()) hud->addChild(list, 1);
    });
}

void FarmProductList::openFromHud() {
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* hud = app ? app->currentHud : nullptr;
    if (!hud) return;
    hud->loadStorePanel(kPanelId);
    if (!sharedManager())
        if (FarmProductList* list = create()) hud->addChild(list, 1);
}

void FarmProductList::buyCrop(int cropId) {
    Goal* goal = Goal::sharedManager();
    if (goal && !goal->tutorialGoals.empty() &&
        (!goal->currentTutorialGoal() || goal->currentTutorialGoal()->goal_type != 32))
        return;
    SingleProductInfo* info = nullptr;
    for (const auto& candidate : cropInfos)
        if (candidate->product->productid == cropId) info = candidate.get();
    Farm* farm = selectedFarm();
    DBUserInfo* user = DBUserInfo::sharedManager();
    if (!info || !farm || !user) return;
    if (user->levelid < info->unlockLevel) return;
    if (!DBResources::isResourcesAvailable(info->price, true)) return;
    GameApplication* app = GameApplication::sharedApplication();
    app->pendingPlacementList.clear();
    app->pendingPlacementList.push_back(DBProduct::getProductInfo(cropId));
    // Planting may close this list.
    retain();
    farm->setBuyCropInfo(info);
    farm->startCrop();
    farm->setBuyCropInfo(nullptr);
    release();
}
