// The manager: the clock text, the unlocked level and the HUD button.
#include <gtest/gtest.h>

#include "MahjongFixture.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "goals/Goal.h"
#include "goals/GoalSteps.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongSelectLevel.h"

// Minutes are not carried into hours: 75 s is 01:15, and 6000 s is 100:00, where the minutes
// simply grow to three digits.
TEST(MahjongClock, MinutesAndSecondsWithTwoDigitsAndNoHourField) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"},  {5, "00:05"},   {59, "00:59"},   {60, "01:00"},
                 {75, "01:15"}, {600, "10:00"}, {6000, "100:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(MahjongManager::getClockTimeString(c.seconds), c.text) << c.seconds;
}

TEST_F(MahjongTest, ANewPlayerHasLevelOneUnlockedAndEachUnlockIsStored) {
    EXPECT_EQ(manager()->getMahjongLevel(), 1);
    manager()->updateMahjongLevel();
    EXPECT_EQ(manager()->getMahjongLevel(), 2);
    // Reading the settings file again shows that the unlock was written out and not only kept in
    // memory.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("KeyMahjongLevel"), 2);
}

TEST_F(MahjongTest, TheButtonShowsFromLevelSixAndThenAtAnyLevel) {
    // Below level 6 showButton() does nothing: the menu stays at the origin where it was created
    // and no flag is stored.
    setPlayerLevel(5);
    MahjongManager* m = manager();
    EXPECT_EQ(m->hudMenu->getPosition(), engine::Vec2::ZERO);
    m->showButton();
    EXPECT_EQ(m->hudMenu->getPosition(), engine::Vec2::ZERO);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isShowMahjongButton"));

    setPlayerLevel(6);
    // A fresh manager stands for the next start of the game, with the settings kept from before.
    m = MahjongManager::create();
    m->showButton();
    const float width = m->hudButton->getContentSize().width * kScale;
    EXPECT_FLOAT_EQ(m->hudMenu->getPositionX(), 40 + width / 2 + 5 * kScale);
    EXPECT_FLOAT_EQ(m->hudMenu->getPositionY(), kHeight - 256 * kScale);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isShowMahjongButton"));
    EXPECT_TRUE(m->buttonShown);
    m->hideButton();
    EXPECT_FALSE(m->buttonShown);
    // Hiding only moves the menu past the left edge, beyond its own width. The height stays the
    // same.
    EXPECT_FLOAT_EQ(m->hudMenu->getPositionX(), -width - 100 * kScale);
    EXPECT_FLOAT_EQ(m->hudMenu->getPositionY(), kHeight - 256 * kScale);

    // The flag stored at level 6 now decides, so the button is placed even though the level is
    // back below the limit.
    setPlayerLevel(5);
    m = MahjongManager::create();
    m->showButton();
    EXPECT_NE(m->hudMenu->getPosition(), engine::Vec2::ZERO);
}

TEST_F(MahjongTest, TheButtonOpensThePickerUnlessATutorialGoalIsPending) {
    setPlayerLevel(6);
    hud->addChild(manager());
    manager()->showButton();
    Goal* goal = Goal::create();
    hud->addChild(goal);
    // One made-up step is enough to count as pending. Clearing the list later frees the button
    // although the goal stays on the HUD.
    goal->tutorialGoals = {goalsteps::madeUpStep(0)};
    tapName("btnMahjong");
    EXPECT_EQ(hud->getChildByName("MahjongSelectLevel"), nullptr);
    goal->tutorialGoals.clear();
    tapName("btnMahjong");
    ASSERT_NE(hud->getChildByName("MahjongSelectLevel"), nullptr);
    EXPECT_EQ(hud->getChildByName("MahjongSelectLevel")->getLocalZOrder(), 1);
}
