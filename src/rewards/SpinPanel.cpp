#include "rewards/SpinPanel.h"

#include "core/GameApplication.h"
#include "engine/log.h"
#include "engine/settings.h"

void SpinPanel::loadSpinPanel() {
    if (!engine::UserDefault::getInstance()->getBoolForKey("IsShowSpinButton", false)) return;
    if (GameApplication* app = GameApplication::sharedApplication()) app->spinOpenedFromHud = true;
    engine::log("SpinPanel: panel 501 (SpinPanel) is not built yet");
}
