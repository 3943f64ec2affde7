/*
 * Fills one table of callbacks and installs it in PanelHooks, the panels' route to the HUD, goals
 * and battle result. The callbacks capture nothing and look their target up when called, so none
 * holds on to a HUD that has since been replaced.
 */
#include "island/HudPanels.h"

#include "battle/FightWinLoosePanel.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "ui/CollectResource.h"
#include "ui/HudFeatureNode.h"
#include "ui/PanelHooks.h"

namespace {

// Null when there is no application or it has no HUD, so callers test each result.
GameHud* currentHud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

}  // namespace

void HudPanels::registerAll() {
    PanelHooks::Hooks hooks;
    hooks.openPanel = [](int panelId) {
        if (GameHud* hud = currentHud())
            hud->loadStorePanel(panelId);
        else
            engine::log("HudPanels: no HUD to open panel %d", panelId);
    };
    hooks.updateUserInfo = [](const std::string& panelName) {
        if (GameHud* hud = currentHud()) hud->updateUserInfo(panelName);
    };
    // On false the goal is left untouched, so its fields count only after true.
    hooks.firstTutorialGoal = [](PanelHooks::TutorialGoal& goal) {
        const DBGoals* first = HudFeatureNode::firstTutorialGoal();
        if (!first) return false;
        goal.goalType = first->goal_type;
        goal.target = first->goal_target;
        return true;
    };
    hooks.checkGoalCompletion = [](int goalType, const std::string& target, int amount) {
        Goal::checkGoalCompletion(goalType, target, amount);
    };
    // Unlike the static completion check above, this needs the goal manager instance, and does
    // nothing without one.
    hooks.goalFullStep = [] {
        if (Goal* goals = Goal::sharedManager()) goals->goalFullStep();
    };
    hooks.fightResultPanel = []() -> engine::Node* { return FightWinLoosePanel::sharedManager(); };
    hooks.createFlyIn = [](int type, const engine::Vec2& from) -> engine::Node* {
        return CollectResource::create(type, from);
    };
    PanelHooks::install(hooks);
}
