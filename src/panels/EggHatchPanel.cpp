/*
 * Runs a hatching scene in two stages around one flag, hatchRevealed. init() resolves the selected
 * egg, copies its product and builds the background, the egg with its effect, the buttons and the
 * touch listener. When the effect's animation completes, reveal() swaps the egg for the dragon,
 * adds the close button and raises the flag, which lets an outside touch close the panel. The sell
 * and place buttons work in both stages and go through closeThen(), which removes the panel before
 * it calls the nursery.
 */
#include "panels/EggHatchPanel.h"

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

const std::string kFolder = "Images/Store/EggHatchPanel/";

}  // namespace

EggHatchPanel* EggHatchPanel::create() {
    return engine::createWith<EggHatchPanel>();
}

// Looks the nursery up afresh on each call. The starting index -1, an index past the list and an
// entry that is not a Nursery give null.
Nursery* EggHatchPanel::nursery() const {
    GameApplication* a = app();
    if (!a || nurseryIndex < 0 || static_cast<size_t>(nurseryIndex) >= a->nurseryObjects.size())
        return nullptr;
    return dynamic_cast<Nursery*>(a->nurseryObjects[static_cast<size_t>(nurseryIndex)]);
}

bool EggHatchPanel::init() {
    if (!initWithCustomContentSize()) return false;
    GameApplication* a = app();
    // The ids are the kind, the list index and the position: (11, 0, 2) picks position 2 of the
    // first nursery. Another kind or a shorter selection leaves both fields at -1, so the lookup
    // below fails.
    if (a && a->selectedObjectIds.size() >= 3 && a->selectedObjectIds[0] == 11) {
        nurseryIndex = a->selectedObjectIds[1];
        nurseryPosition = a->selectedObjectIds[2];
    }
    Nursery* home = nursery();
    const DBProduct* kind = home ? home->eggInfoAt(nurseryPosition) : nullptr;
    // Past this check the application is known to exist, since nursery() gives null without one.
    if (!kind) {
        engine::log("EggHatchPanel: no hatched egg is selected");
        return false;
    }
    setName(kName);
    a->currentPanelName = kName;
    PanelHooks::updateUserInfo(kName);
    setContentSize(UiMetrics::winSize());
    hatchedProduct = std::make_shared<DBProduct>(*kind);
    // Cleared before loadEgg(), which calls reveal() at once when the effect can't be made;
    // clearing it afterwards would leave outside touches ignored for good. The background is
    // loaded earlier for a like reason: reveal() places the close button by it.
    hatchRevealed = false;
    loadBackGroundColor();
    loadSmallBackground(kFolder + "bg-egg-hatch-panel.png");
    loadEgg();
    loadPlaceSell();
    setTouchEnable();
    return true;
}

void EggHatchPanel::loadEgg() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    egg = engine::Sprite::create(Objects::getEggName(hatchedProduct->productid));
    egg->setName("imgEgg");
    egg->setScale(s);
    // Half the scaled height is added so that the egg's foot, not its centre, stands 70 units
    // under the window's middle, where loadProduct() puts the dragon. At scale 1, with a window
    // 640 high and an egg of 100: 320 - 70 + 50 = 300, foot at 250.
    egg->setPosition(win.width / 2, win.height / 2 - 70 * s + egg->getContentSize().height * s / 2);
    addChild(egg, 1);
    hatchEffect = SpineObject::create(kFolder + "hatch-effect-1", 0.2f);
    if (!hatchEffect) {
        reveal();
        return;
    }
    hatchEffect->setName("hatchEffect1");
    addChild(hatchEffect, 1);
    hatchEffect->startAnimation(10, false);
    engine::Rect box;
    if (hatchEffect->skeleton) {
        // A zero-time update poses the skeleton, so its bounding box can be read before the first
        // frame; half the box's height then lowers the effect onto the egg.
        hatchEffect->skeleton->update(0);
        box = hatchEffect->skeleton->getBoundingBox();
        hatchEffect->skeleton->setCompleteListener([this](skeleton::TrackEntry*) { reveal(); });
    }
    hatchEffect->setPosition(egg->getPositionX(), egg->getPositionY() - box.size.height / 2);
}

void EggHatchPanel::reveal() {
    // A later completion event finds the flag up and adds no second dragon or close button.
    if (hatchRevealed) return;
    loadProduct();
    loadCrossButton();
    crossButton->setName("btnCross");
    if (background) {
        const float s = UiMetrics::scale();
        // Sizes as drawn, since the content size leaves out a node's own scale. At scale 1, a
        // background of 600 x 400 and a button of 60 x 60 put the button at (300 - 30 - 5, 200 -
        // 30 - 40) = (265, 130) from the centre.
        const engine::Size b(background->getContentSize().width * background->getScaleX(),
                             background->getContentSize().height * background->getScaleY());
        const engine::Size c(crossButton->getContentSize().width * crossButton->getScaleX(),
                             crossButton->getContentSize().height * crossButton->getScaleY());
        // The close button's menu is centred on the window, as the background is.
        crossButton->setPosition(b.width / 2 - c.width / 2 - 5 * s, b.height / 2 - c.height / 2 - 40 * s);
    }
    hatchRevealed = true;
}

void EggHatchPanel::loadProduct() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (egg) {
        egg->removeFromParentAndCleanup(true);
        egg = nullptr;
    }
    const int age = Objects::getAgeValue(1);
    dragon = SpineObject::create(SpineObject::getFileName(hatchedProduct.get(), age),
                                 SpineObject::getScaleValue(hatchedProduct.get(), age));
    // Without a dragon the looping effect is skipped too, but reveal() still adds the close
    // button.
    if (!dragon) return;
    dragon->setName("actor");
    addChild(dragon, 2);
    dragon->setScale(-s, s);
    dragon->addShadow();
    if (engine::Node* shadow = dragon->findDescendant("imgShadow")) shadow->setScale(2 * s);
    dragon->startAnimation(1);
    dragon->setPosition(win.width / 2, win.height / 2 - 70 * s);
    dragonEffect = SpineObject::create(kFolder + "hatch-effect-2", 0.2f);
    if (!dragonEffect) return;
    dragonEffect->setName("hatchEffect2");
    addChild(dragonEffect, 1);
    dragonEffect->startAnimation(10, true);
    engine::Rect box;
    if (dragon->skeleton) {
        dragon->skeleton->update(0);
        box = dragon->skeleton->getBoundingBox();
    }
    dragonEffect->setPosition(dragon->getPositionX(), dragon->getPositionY() - box.size.height / 2);
}

void EggHatchPanel::loadPlaceSell() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* sell = createButton(kFolder + "btn-egg-sell.png");
    sell->setName("sell");
    sell->setCallback([this](engine::Ref* sender) { sellCallBack(sender); });
    engine::MenuItemSprite* place = createButton(kFolder + "btn-egg-place.png");
    place->setName("place");
    place->setCallback([this](engine::Ref* sender) { placeCallBack(sender); });
    for (engine::MenuItemSprite* item : {sell, place}) {
        item->setScale(s);
        item->setTag(0);
    }
    auto* menu = engine::Menu::create(sell, place);
    menu->setName("menuEggHatch");
    menu->alignItemsHorizontallyWithPadding(30 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 180 * s);
    addChild(menu, 1);
}

void EggHatchPanel::setTouchEnable() {
    UiTouch::listen(this, true, &EggHatchPanel::onHatchTouchBegan, &EggHatchPanel::onHatchTouchMoved,
                    &EggHatchPanel::onHatchTouchEnded, &EggHatchPanel::onHatchTouchCancelled);
}

bool EggHatchPanel::onHatchTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void EggHatchPanel::onHatchTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!hatchRevealed || !touch) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // Used when there is no background: the panel is as large as the window, so a touch anywhere
    // in it counts as inside and closes nothing.
    engine::Rect area(0, 0, getContentSize().width, getContentSize().height);
    if (background) {
        const engine::Size b(background->getContentSize().width * background->getScaleX(),
                             background->getContentSize().height * background->getScaleY());
        area = engine::Rect(background->getPositionX() - b.width / 2,
                            background->getPositionY() - b.height / 2, b.width, b.height);
    }
    if (area.containsPoint(p)) return;
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void EggHatchPanel::placeCallBack(engine::Ref*) {
    closeThen(&Nursery::placeCallBack);
}

void EggHatchPanel::sellCallBack(engine::Ref*) {
    closeThen(&Nursery::sellCallBack);
}

// The nursery is found again by index after the removal, with the same bounds and type checks as
// in nursery(); if it is gone, the panel closes and nothing is called. The member pointer lets
// both buttons share this order.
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
