// The tutorial pointer and the goal lists' go-to: the speaker text comes once per goal, then the
// arrow bounces on the step's button; the chain's end hands over to the assist arrow; the go-to
// opens the store, points at the battle button or does nothing when the island lacks the object.
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/MainStorePanel.h"
#include "core/db/DBMyProduct.h"
#include "engine/sprite.h"
#include "goals/GoalAssistAnimation.h"
#include "goals/GoalTutorial.h"
#include "island/HudFixture.h"
#include "island/Objects.h"
#include "ui/SpeakerPanel.h"
#include "ui/UiMetrics.h"

namespace {

class GoalPointerTest : public HudTest {
  protected:
    static Goal* goal() { return Goal::sharedManager(); }
    // A made-up tutorial step with a speaker text, shown as a new step.
    Goal* showStep(int goalType, const std::string& text = "Build it") {
        Goal* g = startTutorial(goalType);
        g->tutorialGoals.front()->goalInfo->goalid = 900;
        g->tutorialGoals.front()->goalInfo->goal_detail = text;
        g->loadGoalTutorial();
        return g;
    }
    engine::Node* arrow() const { return hud()->findDescendant("goalArrow"); }
    void closeSpeaker() {
        run->advance(0.6);
        ASSERT_NE(SpeakerPanel::sharedManager(), nullptr);
        ASSERT_TRUE(run->tapNode("SpeakerPanel"));
        run->advance(0.05);
    }
    static engine::Vec2 out() { return {2 * UiMetrics::winSize().width, 2 * UiMetrics::winSize().height}; }
};

TEST_F(GoalPointerTest, ASpeakerComesOnceThenTheArrowBouncesOnTheStepsButton) {
    launch();
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    Goal* g = showStep(11);
    EXPECT_NE(SpeakerPanel::sharedManager(), nullptr) << "the speaker first";
    EXPECT_EQ(g->arrowTarget, 0);
    closeSpeaker();
    EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr);
    EXPECT_EQ(g->arrowTarget, 1);
    ASSERT_NE(arrow(), nullptr);
    const engine::Vec2 store(safe.origin.x + safe.size.width - 65 * s, 150 * s);
    EXPECT_NEAR(arrow()->getPosition().x, store.x, 1);
    EXPECT_NEAR(arrow()->getPosition().y, store.y, 1);
    EXPECT_EQ(arrow()->getRotation(), 0);
    // Down 40 points and back: half a cycle later it is at the lowest point.
    run->advance(0.5);
    EXPECT_NEAR(arrow()->getPosition().y, store.y - 40 * s, 4 * s);
    EXPECT_NEAR(arrow()->getPosition().x, store.x, 1);

    // A reload of the same step (a level-up) shows no speaker again.
    g->loadGoalTutorial();
    EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr);
    EXPECT_EQ(g->arrowTarget, 1);
    EXPECT_NEAR(arrow()->getPosition().x, store.x, 1);
}

TEST_F(GoalPointerTest, TheArrowTurnsForSideButtonsAndStaysAwayWithoutATarget) {
    launch();
    const float s = UiMetrics::scale();
    // A fight goal other than 101 has no speaker and points at the battle button.
    Goal* g = showStep(104);
    EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr);
    EXPECT_EQ(g->arrowTarget, 501);
    EXPECT_NEAR(arrow()->getPosition().x, UiMetrics::safeArea().origin.x + 65 * s, 1);

    g = showStep(209, "");
    EXPECT_EQ(g->arrowTarget, 209);
    EXPECT_EQ(arrow()->getRotation(), -90);
    const engine::Vec2 at = arrow()->getPosition();
    run->advance(0.5);
    EXPECT_NEAR(arrow()->getPosition().x, at.x + 40 * s, 4 * s) << "sideways 40 points";
    EXPECT_NEAR(arrow()->getPosition().y, at.y, 1);

    // Every plot planted: nothing to focus, the arrow out of sight.
    for (auto& plot : app()->farmProducts)
        plot->my_product_id = "1101";
    g = showStep(32, "");
    EXPECT_EQ(g->arrowTarget, 7);
    EXPECT_EQ(arrow()->getPosition(), out());
    for (Objects* farm : app()->farmObjects)
        EXPECT_FALSE(farm->arrowSprite && farm->arrowSprite->getParent() == farm);
}

TEST_F(GoalPointerTest, AfterTheLastStepThePointerFliesUpAndTheAssistArrowTakesOver) {
    launch();
    const float s = UiMetrics::scale();
    Goal* g = showStep(14, "");
    GoalTutorial* pointer = g->goalTutorial;
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->getParent(), hud());
    g->tutorialGoals.clear();
    g->loadGoalTutorial();
    EXPECT_EQ(g->goalTutorial, nullptr);
    run->advance(1.0);
    ASSERT_EQ(pointer->getParent(), hud()) << "still flying";
    EXPECT_NEAR(pointer->getPositionY(), 70 * s, 4 * s);
    run->advance(1.1);
    EXPECT_EQ(hud()->findDescendant("GoalTutorial"), nullptr);
    GoalAssistAnimation* assist = GoalAssistAnimation::peek();
    ASSERT_NE(assist, nullptr);
    EXPECT_EQ(assist->getParent(), hud());
}

TEST_F(GoalPointerTest, GoToOpensTheStorePointsAtBattlesAndDoesNothingWithoutTheObject) {
    launch();
    const float s = UiMetrics::scale();
    Goal* g = goal();
    g->loadGoalTutorial();
    GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager();
    ASSERT_EQ(assist->getParent(), hud());

    std::shared_ptr<GoalData> fight = goalsteps::madeUpStep(104);
    assist->gotoGoal(fight);
    EXPECT_EQ(g->listGoal, fight);
    EXPECT_EQ(g->arrowTarget, 501);
    EXPECT_TRUE(g->assistArrowShown);
    EXPECT_TRUE(assist->isVisible());
    engine::Node* arrow = assist->findDescendant("assistArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPosition().x, UiMetrics::safeArea().origin.x + 65 * s, 1);
    EXPECT_NEAR(arrow->getPosition().y, 150 * s, 1);
    run->advance(0.5);
    EXPECT_NEAR(arrow->getPosition().y, 110 * s, 4 * s);

    // A buy-and-place goal opens the store, which takes the go-to as it opens.
    std::shared_ptr<GoalData> buy = goalsteps::madeUpStep(3);
    const size_t from = mark();
    assist->gotoGoal(buy);
    EXPECT_EQ(g->listGoal, buy);
    EXPECT_EQ(countSince(from, "GameHud: panel 1 "), 1u);
    ASSERT_NE(MainStorePanel::getInstance(), nullptr);
    EXPECT_FALSE(g->listGoalPending) << "served by the store";
    MainStorePanel::getInstance()->removeFromParentAndCleanup(true);

    // A farm-house goal on an island without one does nothing.
    g->listGoalPending = false;
    g->assistArrowShown = false;
    std::vector<Objects*> kept = app()->farmObjects;
    app()->farmObjects.erase(std::remove_if(app()->farmObjects.begin(), app()->farmObjects.end(),
                                            [](Objects* o) { return o && o->productId == 1001; }),
                             app()->farmObjects.end());
    const size_t before = mark();
    assist->gotoGoal(goalsteps::madeUpStep(35));
    app()->farmObjects = kept;
    EXPECT_FALSE(g->listGoalPending);
    EXPECT_FALSE(g->assistArrowShown);
    EXPECT_EQ(countSince(before, "GameHud: panel"), 0u);
}

}  // namespace
