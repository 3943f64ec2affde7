#include "island/HudReports.h"

#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "engine/threading.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "rewards/PiggyBankManager.h"
#include "ui/VELKScoreBar.h"

namespace {

// The HUD and its score bar live on the engine thread; the data load's worker, which also
// credits and charges, finds neither.
GameHud* hud() {
    if (!engine::isEngineThread()) return nullptr;
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

VELKScoreBar* scoreBar() {
    return engine::isEngineThread() ? VELKScoreBar::sharedManager() : nullptr;
}

}  // namespace

void HudReports::reloadGoals() {
    if (!engine::isEngineThread()) return;
    if (Goal* goal = Goal::sharedManager()) {
        goal->findAllGoal();
        goal->loadGoalTutorial();
    }
}

void HudReports::openLevelUpPanel() {
    if (GameHud* h = hud()) h->loadStorePanel(111);
}

void HudReports::sendAnalyticsEvent(const std::string& name, const std::string& first,
                                    const std::string& second, int number) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, first, second, number);
}

void HudReports::addGemsInPiggyBank(int gems, int rewardKind) {
    // The piggy bank's node is made on first use; while it is switched off it is not needed.
    if (hud()) PiggyBankManager::sharedManager()->addGemsInPiggyBankGems(gems, rewardKind);
}

void HudReports::restoreAllChallenge() {
    Challenge::restoreAllChallenge();
}

void HudReports::updateResource() {
    if (VELKScoreBar* bar = scoreBar()) bar->updateResource();
}

void HudReports::updateExperience() {
    if (VELKScoreBar* bar = scoreBar()) bar->updateExperience();
}

void HudReports::updateTopBuilder() {
    if (VELKScoreBar* bar = scoreBar()) bar->updateTopBuilder();
}

void HudReports::inAppPurchaseCallBack(const std::string& cost) {
    if (GameHud* h = hud()) h->inAppPurchaseCallBack(cost);
}
