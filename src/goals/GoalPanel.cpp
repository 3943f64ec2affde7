#include "goals/GoalPanel.h"

#include "engine/log.h"
#include "engine/registry.h"

namespace {

GoalPanel*& openPanel() {
    static GoalPanel* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("GoalPanel", [] { openPanel() = nullptr; });
    }
    return panel;
}

}  // namespace

GoalPanel::~GoalPanel() {
    if (openPanel() == this) openPanel() = nullptr;
}

GoalPanel* GoalPanel::create() {
    return engine::createWith<GoalPanel>();
}

bool GoalPanel::init() {
    if (!Node::init()) return false;
    setName("GoalPanel");
    openPanel() = this;
    return true;
}

GoalPanel* GoalPanel::sharedManager() {
    return openPanel();
}

void GoalPanel::removeGoalPanel() {
    GoalPanel* panel = openPanel();
    if (!panel) return;
    openPanel() = nullptr;
    engine::log("GoalPanel: removed");
    if (panel->getParent()) panel->removeFromParentAndCleanup(true);
}
