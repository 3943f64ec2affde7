/*
 * Reads and resets the shared goal manager's guidance state for the store's pages, and builds the
 * animated arrow that points at a target. Nothing is kept here: the open request is the manager's
 * listGoalPending flag together with listGoal.
 */
#include "catalogue/CatalogueGoals.h"

#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "ui/HudFeatureNode.h"

namespace CatalogueGoals {

const DBGoals* tutorialGoal() {
    return HudFeatureNode::firstTutorialGoal();
}

std::shared_ptr<DBGoals> assistGoal() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->listGoalPending || !goal->listGoal) return nullptr;
    // The result points at goalInfo but shares ownership of listGoal, so the info lives as long as
    // the caller holds it.
    return std::shared_ptr<DBGoals>(goal->listGoal, goal->listGoal->goalInfo.get());
}

std::shared_ptr<DBGoals> takeAssistGoal() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->listGoalPending) return nullptr;
    // Cleared before listGoal is checked, so a request without a goal is closed too.
    goal->listGoalPending = false;
    if (!goal->listGoal) return nullptr;
    return std::shared_ptr<DBGoals>(goal->listGoal, goal->listGoal->goalInfo.get());
}

void resetTutorialStep() {
    Goal* goal = Goal::sharedManager();
    if (!goal) return;
    goal->arrowTarget = 0;
    engine::log("Goal: tutorial step 0");
}

void replayTutorialStep() {
    if (!isTutorialPending()) return;
    resetTutorialStep();
    Goal::sharedManager()->goalFullStep();
}

int targetProductId(const DBGoals* goal) {
    return goal ? db::leadingInt(goal->goal_target) : 0;
}

engine::Sprite* createHintArrow(const engine::Vec2& at, float rotation, float scale,
                                const engine::Vec2& nudge) {
    auto* arrow = engine::Sprite::create("Images/Store/down-arrow.png");
    arrow->setName("imgHintArrow");
    // With the anchor at the bottom centre, the squash leaves the arrow's lower edge in place.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setRotation(rotation);
    arrow->setScale(scale);
    arrow->setPosition(at);
    const float sx = arrow->getScaleX(), sy = arrow->getScaleY();
    // Both loops last 0.9 s and so stay in step: the orange tint starts at 0.55 s, within the
    // squash from 0.5 to 0.7 s. Changing one duration means adjusting the other loop. Absolute
    // targets keep the arrow from drifting over repeats.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.25f, at), engine::DelayTime::create(0),
        engine::MoveTo::create(0.25f, at + nudge), engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f),
        engine::ScaleTo::create(0.2f, sx, sy))));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
        engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f))));
    return arrow;
}

}  // namespace CatalogueGoals
