/*
 * Opens a plain window under a given name and manages the application root's purchase origin, a
 * panel pointer paired with an id. Taking the origin overwrites whatever was registered, and
 * dropping it does nothing unless this panel is the one registered. Closing clears both fields
 * before it removes the panel.
 */
#include "panels/StandInPanel.h"

#include "core/GameApplication.h"
#include "engine/log.h"
#include "ui/PanelHooks.h"

bool StandInPanel::initStandIn(const std::string& name) {
    if (!StorePanel::init()) return false;
    name_ = name;
    setName(name);
    loadCrossButton();
    crossButton->setName("btnCross");
    engine::log("%s: open (its screen is not built yet)", name.c_str());
    PanelHooks::updateUserInfo(name);
    return true;
}

void StandInPanel::takePurchaseOrigin(int id) {
    if (GameApplication* app = GameApplication::sharedApplication()) {
        app->resourcePromptPanel = this;
        app->resourcePromptPanelId = id;
    }
}

void StandInPanel::dropPurchaseOrigin() {
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->resourcePromptPanel == this) {
        app->resourcePromptPanel = nullptr;
        app->resourcePromptPanelId = -1;
    }
}

void StandInPanel::closePurchaseOrigin(int id, const std::string& name) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    // Picked up before the fields are cleared; if another id is registered this is null, so the
    // origin is still cleared but no panel is closed.
    StorePanel* panel = app->resourcePromptPanelId == id ? app->resourcePromptPanel : nullptr;
    app->resourcePromptPanel = nullptr;
    app->resourcePromptPanelId = -1;
    engine::log("%s: closed", name.c_str());
    if (panel) panel->removeFromParentAndCleanup(true);
}
