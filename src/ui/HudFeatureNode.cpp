/*
 * Answers the questions the feature buttons share about the player's level, the pending tutorial
 * goal and the saved flags, with 0 or null where a manager is missing.
 */
#include "ui/HudFeatureNode.h"

#include "core/db/DBUserInfo.h"
#include "engine/settings.h"
#include "goals/Goal.h"

int HudFeatureNode::playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

const DBGoals* HudFeatureNode::firstTutorialGoal() {
    Goal* goal = Goal::sharedManager();
    return goal ? goal->currentTutorialGoal() : nullptr;
}

int HudFeatureNode::tutorialGoalType() {
    const DBGoals* goal = firstTutorialGoal();
    return goal ? goal->goal_type : 0;
}

bool HudFeatureNode::isFlagOn(const char* key) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, false);
}

void HudFeatureNode::setFlagOn(const char* key) {
    engine::UserDefault::getInstance()->setBoolForKey(key, true);
}

bool HudFeatureNode::switchOnFromLevelSix(const char* key) {
    // Level 5 without the flag fails; at level 6 the flag is written, and from then on it is
    // enough by itself.
    if (!isFlagOn(key) && playerLevel() < 6) return false;
    setFlagOn(key);
    return true;
}
