/*
 * Asks the player whether to watch a video and passes a yes on. init builds the window, the icon
 * and then the buttons; the kind it is given picks the icon and later decides in watchCallBack
 * whether AdsAnimation starts its video. Both buttons end by removing the panel.
 */
#include "store/AdsZonePanel.h"

#include "core/GlobalConstants.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "store/AdsAnimation.h"
#include "ui/UiMetrics.h"

AdsZonePanel* AdsZonePanel::create(int kind) {
    return engine::createWith<AdsZonePanel>(kind);
}

bool AdsZonePanel::init(int kind) {
    // When the base window cannot be set up, init stops before it adds the icon or the buttons.
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("AdsZonePanel");
    // Kept because watchCallBack runs after init has returned and has no other way to know the
    // kind.
    zoneKind = kind;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    loadSmallBackground(GlobalConstants::AdsPath + "bg-ad-panel.png");
    auto* icon = engine::Sprite::create(GlobalConstants::AdsPath +
                                        (kind == 3 ? "ad-panel-gem-icon.png" : "ad-panel-gold-icon.png"));
    icon->setName("imgAdZoneIcon");
    icon->setScale(s);
    icon->setPosition(win.width / 2, win.height / 2 + 50 * s);
    addChild(icon);
    loadAllButtons();
    return true;
}

void AdsZonePanel::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void AdsZonePanel::loadAllButtons() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* cancel = createButton(GlobalConstants::AdsPath + "btn-cancel-ad.png");
    cancel->setName("btnCancelAd");
    cancel->setScale(s);
    cancel->setTag(0);
    cancel->setCallback([this](engine::Ref* sender) { cancelCallBack(sender); });
    engine::MenuItemSprite* watch = createButton(GlobalConstants::AdsPath + "btn-watch-ad.png");
    watch->setName("btnWatchAd");
    watch->setScale(s);
    watch->setTag(0);
    watch->setCallback([this](engine::Ref* sender) { watchCallBack(sender); });
    auto* menu = engine::Menu::create(cancel, watch);
    menu->setName("menuAdZone");
    menu->alignItemsHorizontallyWithPadding(50 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 1);
}

void AdsZonePanel::cancelCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

void AdsZonePanel::watchCallBack(engine::Ref*) {
    // The read of zoneKind and the request for the video come before the removal, which may free
    // this panel.
    if (zoneKind == 2) AdsAnimation::sharedManager()->coinsCallbackFinal();
    removeFromParentAndCleanup(true);
}
