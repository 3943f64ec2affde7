#include "minigames/MargeManager.h"

MargeManager* MargeManager::create() {
    return engine::createWith<MargeManager>();
}

MargeManager* MargeManager::sharedManager() {
    static HudFeatureSlot<MargeManager> slot("MargeManager");
    return slot.get();
}

bool MargeManager::init() {
    if (!Node::init()) return false;
    setName("MargeManager");
    return true;
}

void MargeManager::showButton() {
    if (switchOnFromLevelSix("isShowMargeButton")) buttonShown = true;
}

void MargeManager::hideButton() {
    buttonShown = false;
}
