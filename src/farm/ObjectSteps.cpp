#include "farm/ObjectSteps.h"

#include "bridges/VELKFirebaseManager.h"
#include "core/db/DBResources.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "ui/AlertView.h"

namespace object_steps {

void askYesNo(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = tag;
    alert->show();
}

void tell(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("OK");
    alert->alertTag = tag;
    alert->show();
}

int tutorialType() {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty() || !goal->tutorialGoals.front()) return 0;
    return goal->tutorialGoals.front()->goal_type;
}

bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

void takeDownAssistArrow() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->assistArrowShown) return;
    goal->assistArrowShown = false;
    GoalAssistAnimation::sharedManager()->removeAnimation();
}

void reportSpent(int type, int amount, const std::string& what, const std::string& name, int id) {
    std::shared_ptr<DBResources> resource = DBResources::resourceForType(type);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "gae" + GameApplication::capitalize(resource ? resource->resource_name : "") + "Spent", what,
        name + "," + std::to_string(id) + "," + std::to_string(amount), amount);
}

}  // namespace object_steps
