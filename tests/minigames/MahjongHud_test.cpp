// The mahjong button on a running island's score bar.
#include <gtest/gtest.h>

#include "island/GameHud.h"
#include "island/HudFixture.h"
#include "minigames/MahjongManager.h"

// Reaching level 6 is enough to bring the button in, with no call to showButton() here.
TEST_F(HudTest, TheMahjongButtonComesAtLevelSixAndOpensThePickerOnceNoTutorialGoalIsPending) {
    launch();
    MahjongManager* manager = MahjongManager::sharedManager();
    ASSERT_EQ(manager->getParent(), bar());
    const float s = app()->scaleFactor;
    const float width = manager->hudButton->getContentSize().width * s;
    // Until then the menu is parked left of the screen, by its own scaled width and a further 100
    // scaled units.
    EXPECT_FLOAT_EQ(menuOf("btnMahjong")->getPositionX(), -width - 100 * s);
    EXPECT_FALSE(manager->buttonShown);

    setLevel(6);
    EXPECT_TRUE(manager->buttonShown);
    EXPECT_TRUE(flag("isShowMahjongButton"));
    // Half the width is added because the position is the button's centre, which leaves its left
    // edge 5 scaled units inside the safe area.
    EXPECT_FLOAT_EQ(menuOf("btnMahjong")->getPositionX(), app()->safeAreaRect.origin.x + width / 2 + 5 * s);
    EXPECT_FLOAT_EQ(menuOf("btnMahjong")->getPositionY(), app()->winSize.height - 256 * s);

    Goal* goal = startTutorial(1);
    press("btnMahjong");
    EXPECT_EQ(hud()->getChildByName("MahjongSelectLevel"), nullptr);
    // The goal itself stays; an empty list of pending steps is what frees the button.
    goal->tutorialGoals.clear();
    press("btnMahjong");
    engine::Node* picker = hud()->getChildByName("MahjongSelectLevel");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getLocalZOrder(), 1);
}
