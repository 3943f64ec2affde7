#include "bridges/MoreAppsManager.h"

MoreAppsManager* MoreAppsManager::create() {
    return engine::createWith<MoreAppsManager>();
}

MoreAppsManager* MoreAppsManager::sharedManager() {
    static HudFeatureSlot<MoreAppsManager> slot("MoreAppsManager");
    return slot.get();
}

bool MoreAppsManager::init() {
    if (!Node::init()) return false;
    setName("MoreAppsManager");
    return true;
}
