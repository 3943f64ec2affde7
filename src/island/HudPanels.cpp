#include "island/HudPanels.h"

#include "battle/FightWinLoosePanel.h"
#include "bridges/MoreAppsManager.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "rewards/SpinPanel.h"
#include "ui/CollectResource.h"
#include "ui/HudFeatureNode.h"
#include "ui/LevelUpdatePanel.h"
#include "ui/PanelHooks.h"
#include "ui/PlayerProfile.h"
#include "ui/RateUsPanel.h"
#include "ui/SelectAvatar.h"
#include "ui/SettingsPanel.h"

namespace {

GameHud* currentHud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

template <class Panel>
GameHud::PanelOpener opener(int depth) {
    return [depth](GameHud* hud) {
        if (Panel* panel = Panel::create()) hud->addChild(panel, depth);
    };
}

}  // namespace

void HudPanels::registerAll() {
    GameHud::registerPanel(110, [](GameHud* hud) {
        // One strip at a time, also while the old one slides out.
        if (SettingsPanel::sharedManager()) return;
        if (SettingsPanel* panel = SettingsPanel::create()) hud->addChild(panel, 2);
    });
    GameHud::registerPanel(111, opener<LevelUpdatePanel>(1));
    GameHud::registerPanel(501, opener<SpinPanel>(1));
    GameHud::registerPanel(114, opener<RateUsPanel>(1));
    GameHud::registerPanel(901, opener<MoreAppsPanel>(1));
    GameHud::registerPanel(902, opener<PlayerProfile>(1));
    GameHud::registerPanel(903, opener<SelectAvatar>(1));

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
    hooks.goalFullStep = [] {
        if (Goal* goals = Goal::sharedManager()) goals->goalFullStep();
    };
    hooks.fightResultPanel = []() -> engine::Node* { return FightWinLoosePanel::sharedManager(); };
    hooks.createFlyIn = [](int type, const engine::Vec2& from) -> engine::Node* {
        return CollectResource::create(type, from);
    };
    PanelHooks::install(hooks);
}
