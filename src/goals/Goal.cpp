#include "goals/Goal.h"

#include <utility>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/settings.h"

namespace {

Goal*& running() {
    static Goal* goal = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("Goal", [] { running() = nullptr; });
    }
    return goal;
}

}  // namespace

Goal::~Goal() {
    if (running() == this) running() = nullptr;
}

Goal* Goal::create(std::vector<std::shared_ptr<DBGoals>> tutorial) {
    return engine::createWith<Goal>(std::move(tutorial));
}

bool Goal::init(std::vector<std::shared_ptr<DBGoals>> tutorial) {
    if (!Node::init()) return false;
    setName("Goal");
    tutorialGoals = std::move(tutorial);
    running() = this;
    return true;
}

Goal* Goal::create() {
    return create({});
}

void Goal::removeGoal() {
    Goal* goal = running();
    running() = nullptr;
    if (goal) goal->removeFromParentAndCleanup(true);
}

Goal* Goal::sharedManager() {
    return running();
}

void Goal::findAllGoal() {
    engine::log("Goal: goal lists are not built yet");
}

void Goal::loadGoalTutorial() {
    engine::log("Goal: the goal tutorial is not built yet");
}

void Goal::goalFullStep() {
    const int type = tutorialGoals.empty() || !tutorialGoals.front() ? 0 : tutorialGoals.front()->goal_type;
    engine::log("Goal: tutorial step of goal type %d is not built yet", type);
}

void Goal::setAnimation() {
    engine::log("Goal: pointer at target %d", pointerTarget);
}

void Goal::showGoalListButton() {
    if (engine::UserDefault::getInstance()->getBoolForKey("IsShowGoalListButton", false))
        goalListButtonShown = true;
}

void Goal::hideGoalListButton() {
    goalListButtonShown = false;
}

void Goal::checkGoalCompletion(int goalType, const std::string& target, int amount) {
    engine::log("Goal: report %d \"%s\" %d", goalType, target.c_str(), amount);
}

bool Goal::isGoalBreedType(const DBGoals* goal) {
    return goal && goal->goal_type >= 51 && goal->goal_type <= 54;
}

bool Goal::isGoalFightType(const DBGoals* goal) {
    if (!goal) return false;
    const int t = goal->goal_type;
    return (t >= 101 && t <= 104) || (t >= 106 && t <= 108);
}

bool Goal::isGoalBuyProductType(const DBGoals* goal) {
    if (!goal) return false;
    const int t = goal->goal_type;
    return t == 1 || t == 2 || t == 3 || t == 11 || t == 21;
}
