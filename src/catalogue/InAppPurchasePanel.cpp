/*
 * Opens the store's currency page, reports the opening to analytics and writes its title into the
 * surrounding shell.
 */
#include "catalogue/InAppPurchasePanel.h"

#include "bridges/VELKFirebaseManager.h"
#include "catalogue/MainStorePanel.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "ui/UiMetrics.h"

InAppPurchasePanel* InAppPurchasePanel::create() {
    return engine::createWith<InAppPurchasePanel>();
}

bool InAppPurchasePanel::init() {
    if (!StorePanel::init()) return false;
    setName("InAppPurchasePanel");
    // Its own dimming is hidden so that the shell's backdrop shows through.
    if (colorBackground) colorBackground->setVisible(false);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("InAppPurchasePanel::Open", "0", "0", 1);
    const float s = UiMetrics::scale();
    setPosition(UiMetrics::safeArea().origin.x, 160 * s);
    // The title is written after a short delay, once init has returned; setTitle does nothing if
    // the shell or its label is absent.
    scheduleOnce([this](float) { setTitle("Treasure"); }, 0.05f, "setTitle");
    return true;
}

void InAppPurchasePanel::setTitle(const std::string& title) {
    MainStorePanel* shell = MainStorePanel::getInstance();
    if (shell && shell->titleLabel) shell->titleLabel->setString(title);
}
