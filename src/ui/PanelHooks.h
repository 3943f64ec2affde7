// Where the HUD's panels meet the parts of the game that own what they ask for: the HUD's panel
// router and its report of the open panel, the goal chain, the battle result panel and the
// fly-in to the score bar. Each is one function the owner installs; until it does, a call is
// answered by a log line and a safe default (no panel opens, no tutorial goal is pending, no
// result panel is shown, no fly-in starts). A restart drops every installed answer.
#pragma once

#include <functional>
#include <string>

#include "engine/types.h"

namespace engine {
class Node;
}

namespace PanelHooks {

// The goal the tutorial is on.
struct TutorialGoal {
    int goalType = 0;
    std::string target;
};

struct Hooks {
    // GameHud::loadStorePanel
    std::function<void(int panelId)> openPanel;
    // GameHud::updateUserInfo
    std::function<void(const std::string& panelName)> updateUserInfo;
    // The first goal of the goal manager's tutorial list; false when none is pending.
    std::function<bool(TutorialGoal& goal)> firstTutorialGoal;
    // Goal::checkGoalCompletion
    std::function<void(int goalType, const std::string& target, int amount)> checkGoalCompletion;
    // Goal::goalFullStep on the running goal manager.
    std::function<void()> goalFullStep;
    // FightWinLoosePanel::sharedManager
    std::function<engine::Node*()> fightResultPanel;
    // CollectResource::create(type, from): a new fly-in, not yet added anywhere.
    std::function<engine::Node*(int type, const engine::Vec2& from)> createFlyIn;
};

// Replaces every answer at once; an empty member keeps the default.
void install(Hooks hooks);
// Changes one answer and keeps the others.
Hooks& installed();

void openPanel(int panelId);
void updateUserInfo(const std::string& panelName);
bool firstTutorialGoal(TutorialGoal& goal);
bool isTutorialGoalPending();
void checkGoalCompletion(int goalType, const std::string& target, int amount);
void goalFullStep();
engine::Node* fightResultPanel();
engine::Node* createFlyIn(int type, const engine::Vec2& from);

}  // namespace PanelHooks
