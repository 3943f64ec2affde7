#include "goals/GoalAssistAnimation.h"

#include "engine/log.h"
#include "engine/registry.h"

GoalAssistAnimation* GoalAssistAnimation::sharedManager() {
    static engine::Singleton<GoalAssistAnimation> slot("GoalAssistAnimation");
    return slot.get();
}

void GoalAssistAnimation::removeAnimation() {
    shown = false;
    engine::log("GoalAssistAnimation: arrow hidden");
}
