#include "goals/DailyTaskManager.h"

#include <map>

#include "engine/log.h"
#include "engine/registry.h"

namespace {

std::map<int, int>& reports() {
    static std::map<int, int> counts;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DailyTaskManager::reports", [] { counts.clear(); });
    }
    return counts;
}

}  // namespace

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

void DailyTaskManager::updateDailyTaskComplete(int taskType, bool skip) {
    ++reports()[taskType];
    engine::log("DailyTaskManager: task %d done%s", taskType, skip ? " (skipped)" : "");
}

int DailyTaskManager::reportCount(int taskType) {
    const auto found = reports().find(taskType);
    return found == reports().end() ? 0 : found->second;
}
