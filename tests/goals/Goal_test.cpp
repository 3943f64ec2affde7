// What the HUD asks of the goal manager: which goal types are fights and which are purchases,
// and when a goal manager is running.
#include "goals/Goal.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/registry.h"

namespace {

// The false rows sit beside the true ones to catch a range check: 105 lies between fights 104 and
// 106 yet is no fight, and 4 and 22 come just after purchases 3 and 21.
TEST(Goal, FightAndPurchaseGoalTypesAreExact) {
    struct Case {
        int type;
        bool fight;
        bool buy;
    } cases[] = {{0, false, false},   {1, false, true},   {2, false, true},    {3, false, true},
                 {4, false, false},   {11, false, true},  {21, false, true},   {22, false, false},
                 {100, false, false}, {101, true, false}, {104, true, false},  {105, false, false},
                 {106, true, false},  {108, true, false}, {109, false, false}, {209, false, false}};
    for (const auto& c : cases) {
        DBGoals goal;
        goal.goal_type = c.type;
        EXPECT_EQ(Goal::isGoalFightType(&goal), c.fight) << c.type;
        EXPECT_EQ(Goal::isGoalBuyProductType(&goal), c.buy) << c.type;
    }
    // A null goal is neither kind, and asking must not crash.
    EXPECT_FALSE(Goal::isGoalFightType(nullptr));
    EXPECT_FALSE(Goal::isGoalBuyProductType(nullptr));
}

TEST(Goal, NoManagerRunsBeforeOneIsMadeNorAfterItGoes) {
    // Clears whatever an earlier test in this process left registered, or the first check could
    // find it.
    engine::Registry::resetAll();
    EXPECT_EQ(Goal::sharedManager(), nullptr);
    Goal* goal = Goal::create();
    ASSERT_NE(goal, nullptr);
    // The test's own reference keeps the object alive past removeGoal(), so the null below comes
    // from unregistering, not from destruction.
    goal->retain();
    EXPECT_EQ(Goal::sharedManager(), goal);
    EXPECT_TRUE(goal->allGoals.empty()) << "no database, no goals";
    Goal::removeGoal();
    EXPECT_EQ(Goal::sharedManager(), nullptr);
    goal->release();
    engine::AutoreleasePool::instance().drain();
    engine::Registry::resetAll();
}

}  // namespace
