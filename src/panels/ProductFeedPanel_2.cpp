#include "panels/ProductFeedPanel_2.h"

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "habitats/DragonPlacement.h"
#include "habitats/Habitat.h"
#include "habitats/HabitatShared.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

constexpr int kSellAlertTag = 1;

}  // namespace

ProductHabitat* ProductFeedPanel_2::dragon() const {
    GameApplication* a = app();
    if (!a || dragonIndex < 0 || static_cast<size_t>(dragonIndex) >= a->dragonObjects.size()) return nullptr;
    return dynamic_cast<ProductHabitat*>(a->dragonObjects[static_cast<size_t>(dragonIndex)]);
}

bool ProductFeedPanel_2::init() {
    if (!PurchaseOriginPanelOf<ProductFeedPanel_2>::init()) return false;
    crossButton->setCallback([](engine::Ref* sender) { crossCallBack(sender); });
    GameApplication* a = app();
    if (a && a->selectedObjectIds.size() >= 3 && a->selectedObjectIds[0] == 5) {
        dragonIndex = a->selectedObjectIds[1];
        habitatIndex = a->selectedObjectIds[2];
    }
    if (!dragon()) {
        engine::log("ProductFeedPanel_2: no dragon is selected");
        dragonIndex = habitatIndex = -1;
        return true;
    }
    if (a) a->currentPanelName = kName;
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    loadTitle(dragon()->info() ? dragon()->info()->name : "");
    for (const char* name : {"lblLevel", "lblFeedPrice", "lblCoins"}) {
        engine::Label* label = createLabel("", 20 * s);
        label->setName(name);
        addChild(label, 1);
    }
    getChildByName("lblLevel")->setPosition(size.width / 2, size.height / 2 + 60 * s);
    getChildByName("lblFeedPrice")->setPosition(size.width / 2, size.height / 2 + 30 * s);
    getChildByName("lblCoins")->setPosition(size.width / 2, size.height / 2);

    struct Entry {
        const char* name;
        const char* caption;
        void (ProductFeedPanel_2::*press)(engine::Ref*);
    };
    const Entry entries[] = {{"feed", "FEED", &ProductFeedPanel_2::feedCallBack},
                             {"level", "LEVEL", &ProductFeedPanel_2::levelCallBack},
                             {"sell", "SELL", &ProductFeedPanel_2::sellCallBack},
                             {"move", "MOVE", &ProductFeedPanel_2::moveCallBack}};
    auto* menu = engine::Menu::create();
    menu->setName("menuFeed");
    for (const Entry& e : entries) {
        engine::MenuItemSprite* button =
            createButtonWithLabel("Images/Button/btn_alert_view.png", e.caption, 18 * s, 1);
        button->setName(e.name);
        button->setScale(s);
        const auto press = e.press;
        button->setCallback([this, press](engine::Ref* sender) { (this->*press)(sender); });
        menu->addChild(button);
    }
    menu->alignItemsHorizontallyWithPadding(10 * s);
    menu->setPosition(size.width / 2, size.height / 2 - 80 * s);
    addChild(menu, 1);
    refresh();
    return true;
}

void ProductFeedPanel_2::refresh() {
    ProductHabitat* d = dragon();
    if (!d) return;
    const DBMyProduct* row = d->owned();
    const DBProduct* kind = d->info();
    if (auto* level = dynamic_cast<engine::Label*>(getChildByName("lblLevel")))
        level->setString("Level " + std::to_string(Objects::getProductLevel(row)));
    if (auto* price = dynamic_cast<engine::Label*>(getChildByName("lblFeedPrice")))
        price->setString("Feed " + std::to_string(ProductHabitat::productFeedValue(row, kind)) +
                         " food, level " + std::to_string(ProductHabitat::feedBucksValue(row, kind)) +
                         " gems");
    if (auto* coins = dynamic_cast<engine::Label*>(getChildByName("lblCoins")))
        coins->setString(std::to_string(d->getCollectCoinAmount()) + " coins a minute");
}

void ProductFeedPanel_2::feedCallBack(engine::Ref*) {
    if (ProductHabitat* d = dragon()) {
        d->feedCallBack();
        refresh();
    }
}

void ProductFeedPanel_2::levelCallBack(engine::Ref*) {
    ProductHabitat* d = dragon();
    if (!d || !d->foodActionReady) return;
    const int gems = ProductHabitat::feedBucksValue(d->owned(), d->info());
    if (!DBResources::isResourcesAvailable("2," + std::to_string(gems), true)) return;
    d->updateLevelBucks();
    refresh();
}

void ProductFeedPanel_2::sellCallBack(engine::Ref*) {
    if (ProductHabitat* d = dragon()) HabitatShared::showSellQuestion(d->info(), this);
}

void ProductFeedPanel_2::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != kSellAlertTag || buttonIndex != 1) return;
    ProductHabitat* d = dragon();
    retain();
    close();
    if (d) d->sellMySelf();
    release();
}

void ProductFeedPanel_2::moveCallBack(engine::Ref*) {
    GameApplication* a = app();
    ProductHabitat* d = dragon();
    if (!a || !d || !d->info()) return;
    const int dragonAt = dragonIndex;
    const int habitatAt = habitatIndex;
    retain();
    close();
    a->selectedObjectIds = {5, dragonAt, habitatAt};
    a->touchMode = 12;
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(std::make_shared<DBProduct>(*d->info()));
    DragonPlacement::createProHabitatOption();
    if (habitatAt >= 0 && static_cast<size_t>(habitatAt) < a->habitatObjects.size())
        if (Objects* home = a->habitatObjects[static_cast<size_t>(habitatAt)]) home->subClassFunction(2);
    if (!a->habitatOptions.empty()) {
        a->movingDragon = {dragonAt, habitatAt};
    } else {
        // No other habitat takes this dragon: back to normal play.
        DragonPlacement::endPlacing();
    }
    release();
}

void ProductFeedPanel_2::close() {
    dropPurchaseOrigin();
    removeFromParentAndCleanup(true);
}

void ProductFeedPanel_2::crossCallBack(engine::Ref*) {
    GameApplication* a = app();
    auto* open = a && a->resourcePromptPanelId == kOriginId
                     ? dynamic_cast<ProductFeedPanel_2*>(a->resourcePromptPanel)
                     : nullptr;
    const int habitatAt = open ? open->habitatIndex : -1;
    if (open) open->retain();
    closePurchaseOrigin(kOriginId, kName);
    if (open) open->autorelease();
    if (a && habitatAt >= 0 && static_cast<size_t>(habitatAt) < a->habitatObjects.size())
        if (Objects* home = a->habitatObjects[static_cast<size_t>(habitatAt)]) home->setObjectSelected();
}
