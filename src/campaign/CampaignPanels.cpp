#include "campaign/CampaignPanels.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "ui/PanelHooks.h"

namespace CampaignPanels {

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

bool fightTutorialRunning() {
    PanelHooks::TutorialGoal goal;
    if (!PanelHooks::firstTutorialGoal(goal)) return false;
    DBGoals row;
    row.goal_type = goal.goalType;
    return Goal::isGoalFightType(&row);
}

void offerInterstitialOnReturn() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || PanelHooks::isTutorialGoalPending() || !app->interstitialOnReturn) return;
    app->interstitialOnReturn = false;
    if (GameHud* h = hud()) h->showInterstitialAd(true);
}

bool readIndices(const std::string& text, int& first, int& second) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size()) return false;
    char* end = nullptr;
    const std::string a = text.substr(0, comma);
    const std::string b = text.substr(comma + 1);
    const long x = std::strtol(a.c_str(), &end, 10);
    if (*end != '\0') return false;
    const long y = std::strtol(b.c_str(), &end, 10);
    if (*end != '\0') return false;
    first = static_cast<int>(x);
    second = static_cast<int>(y);
    return true;
}

}  // namespace CampaignPanels
