#include "panels/EggHatchPanel.h"

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Nursery* EggHatchPanel::nursery() const {
    GameApplication* a = app();
    if (!a || nurseryIndex < 0 || static_cast<size_t>(nurseryIndex) >= a->nurseryObjects.size())
        return nullptr;
    return dynamic_cast<Nursery*>(a->nurseryObjects[static_cast<size_t>(nurseryIndex)]);
}

bool EggHatchPanel::init() {
    if (!StandInPanelOf<EggHatchPanel>::init()) return false;
    GameApplication* a = app();
    if (a && a->selectedObjectIds.size() >= 3 && a->selectedObjectIds[0] == 11) {
        nurseryIndex = a->selectedObjectIds[1];
        eggPosition = a->selectedObjectIds[2];
    }
    Nursery* home = nursery();
    const DBProduct* kind = home ? home->eggInfoAt(eggPosition) : nullptr;
    if (!kind) {
        engine::log("EggHatchPanel: no hatched egg is selected");
        nurseryIndex = eggPosition = -1;
        return true;
    }
    if (a) a->currentPanelName = kName;
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    loadTitle(kind->name);
    auto* place = createButtonWithLabel("Images/Button/btn_alert_view.png", "PLACE", 18 * s, 1);
    place->setName("place");
    place->setCallback([this](engine::Ref* sender) { placeCallBack(sender); });
    auto* sell = createButtonWithLabel("Images/Button/btn_alert_view.png", "SELL", 18 * s, 1);
    sell->setName("sell");
    sell->setCallback([this](engine::Ref* sender) { sellCallBack(sender); });
    auto* menu = engine::Menu::create(place, sell);
    menu->setName("menuEggHatch");
    place->setScale(s);
    sell->setScale(s);
    menu->alignItemsHorizontallyWithPadding(30 * s);
    menu->setPosition(size.width / 2, size.height / 2 - 60 * s);
    addChild(menu, 1);
    return true;
}

void EggHatchPanel::placeCallBack(engine::Ref*) {
    closeThen(&Nursery::placeCallBack);
}

void EggHatchPanel::sellCallBack(engine::Ref*) {
    closeThen(&Nursery::sellCallBack);
}

void EggHatchPanel::closeThen(void (Nursery::*answer)()) {
    const int index = nurseryIndex;
    // The press runs inside the panel's own button: it stays alive until the press is over.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    GameApplication* a = app();
    if (a && index >= 0 && static_cast<size_t>(index) < a->nurseryObjects.size())
        if (auto* home = dynamic_cast<Nursery*>(a->nurseryObjects[static_cast<size_t>(index)]))
            (home->*answer)();
}
