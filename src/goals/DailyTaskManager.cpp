#include "goals/DailyTaskManager.h"

DailyTaskManager* DailyTaskManager::create() {
    return engine::createWith<DailyTaskManager>();
}

DailyTaskManager* DailyTaskManager::sharedManager() {
    static HudFeatureSlot<DailyTaskManager> slot("DailyTaskManager");
    return slot.get();
}

bool DailyTaskManager::init() {
    if (!Node::init()) return false;
    setName("DailyTaskManager");
    return true;
}

void DailyTaskManager::showButton() {
    if (switchOnFromLevelSix("isShowDailyTaskButton")) buttonShown = true;
}

void DailyTaskManager::hideButton() {
    buttonShown = false;
}
