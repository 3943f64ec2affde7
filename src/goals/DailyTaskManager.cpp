#include "goals/DailyTaskManager.h"

#include "engine/log.h"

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

void DailyTaskManager::updateDailyTaskComplete(int type, bool skip) {
    engine::log("DailyTaskManager: task %d reported%s", type, skip ? " (skipped)" : "");
}
