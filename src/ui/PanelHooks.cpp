/*
 * Keeps one set of callbacks in a function-local static and forwards each call to the matching one
 * if it is set. Owners fill the set through install or installed, and panels call the plain
 * functions without knowing who answers.
 */
#include "ui/PanelHooks.h"

#include <utility>

#include "engine/log.h"
#include "engine/registry.h"

namespace PanelHooks {

namespace {

Hooks& slot() {
    static Hooks hooks;
    static bool armed = false;
    if (!armed) {
        armed = true;
        // The flag is already set when this runs, so the inner slot() call only returns the set
        // and registers nothing again.
        engine::Registry::add("PanelHooks", [] { slot() = Hooks(); });
    }
    return hooks;
}

}  // namespace

void install(Hooks hooks) {
    slot() = std::move(hooks);
}

Hooks& installed() {
    return slot();
}

void openPanel(int panelId) {
    if (slot().openPanel)
        slot().openPanel(panelId);
    else
        engine::log("PanelHooks: no HUD to open panel %d", panelId);
}

void updateUserInfo(const std::string& panelName) {
    if (slot().updateUserInfo) slot().updateUserInfo(panelName);
}

// An empty hook gives false and leaves the goal as the caller passed it.
bool firstTutorialGoal(TutorialGoal& goal) {
    return slot().firstTutorialGoal && slot().firstTutorialGoal(goal);
}

bool isTutorialGoalPending() {
    TutorialGoal goal;
    return firstTutorialGoal(goal);
}

void checkGoalCompletion(int goalType, const std::string& target, int amount) {
    if (slot().checkGoalCompletion)
        slot().checkGoalCompletion(goalType, target, amount);
    else
        engine::log("PanelHooks: no goals to report %d \"%s\" %d", goalType, target.c_str(), amount);
}

void goalFullStep() {
    if (slot().goalFullStep) slot().goalFullStep();
}

engine::Node* fightResultPanel() {
    return slot().fightResultPanel ? slot().fightResultPanel() : nullptr;
}

// The result may be null, so callers check it before adding it to a node.
engine::Node* createFlyIn(int type, const engine::Vec2& from) {
    if (slot().createFlyIn) return slot().createFlyIn(type, from);
    engine::log("PanelHooks: no score bar for a fly-in of type %d", type);
    return nullptr;
}

}  // namespace PanelHooks
