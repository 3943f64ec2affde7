#include "habitats/HabitatShared.h"

#include <string>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "goals/Goal.h"
#include "ui/AlertView.h"

namespace HabitatShared {

void showSellQuestion(const DBProduct* product, AlertViewDelegate* delegate) {
    if (!product) return;
    const auto parts = GameApplication::componentSeparatedByString(product->sellPrice, ",");
    const std::string amount = parts.size() > 1 ? parts[1] : "0";
    const std::string unit = parts[0] == "1" ? " coins" : " bucks";
    AlertView* alert = AlertView::create(
        "Sell???", "Do you want to sell " + product->name + " for " + amount + unit, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = 1;
    alert->show();
}

void reportSpent(int type, int amount, const std::string& what, const DBProduct* product) {
    std::string name;
    if (auto row = DBResources::resourceForType(type)) name = GameApplication::capitalize(row->resource_name);
    const std::string text = (product ? product->name + "," + std::to_string(product->productid) : ",0") +
                             "," + std::to_string(amount);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gae" + name + "Spent", what, text, amount);
}

bool isTutorialStep(const std::function<bool(const DBGoals*)>& test) {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty() && test(goal->currentTutorialGoal());
}

bool isGoalListStep(const std::function<bool(const DBGoals*)>& test) {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->listGoalPending) return false;
    goal->listGoalPending = false;
    return test((goal->listGoal ? goal->listGoal->goalInfo.get() : nullptr));
}

}  // namespace HabitatShared
