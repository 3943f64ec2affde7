// The score bar of a new player's island at 1920 x 1080: where its elements sit, what its
// counters read, and which buttons each level shows.
#include "ui/VELKScoreBar.h"

#include <gtest/gtest.h>

#include <string>

#include "challenges/Challenge.h"
#include "core/db/DBResources.h"
#include "engine/call_record.h"
#include "island/HudFixture.h"
#include "minigames/MargeManager.h"
#include "store/TodaysOffer.h"
#include "ui/HudFeatureNode.h"

namespace {

// Flags expected to be set at level 6. They are read once, after the level loop has ended there.
const char* const kBarFlags[] = {"IsShowSpinButton", "isShowSpecialIslandButton", "isShowInAppButton",
                                 "IsShowInaPPSmallButton"};
// Flags that turn on together with the side buttons: clear at levels 1, 2 and 4, set at level 6.
const char* const kServiceFlags[] = {
    "isShowTodayssOfferButton", "isShowLuckyGiftButton", "isShowMahjongButton", "isShowFreeRewardsButton",
    "isShowDailyTaskButton",    "isShowJigsawButton",    "isShowMargeButton"};

// The tests start the game with launch() and then read the bar's labels, flags and button
// positions. Hiding a service button means moving its menu out of the window, so onScreen goes by
// position, whereas the market and battle buttons are judged by isVisible().
class ScoreBarTest : public HudTest {
  protected:
    // A missing label gives "(none)", so the test fails on a text comparison and does not crash on
    // a null pointer.
    std::string text(engine::Label* label) const { return label ? label->getString() : "(none)"; }
    // On screen: inside the window.
    bool onScreen(const std::string& name) const {
        engine::Node* menu = menuOf(name);
        // A menu that does not exist counts as off screen, so EXPECT_FALSE(onScreen(...)) also
        // passes for a wrong name.
        if (!menu) return false;
        const engine::Vec2 p = menu->getPosition();
        // The edges count as inside, and only the menu's position is tested, not its size.
        return p.x >= 0 && p.x <= 1920 && p.y >= 0 && p.y <= 1080;
    }
};

TEST_F(ScoreBarTest, TheTopRowIsLaidOutOnceWithItsGapAndCollectPoints) {
    launch();
    VELKScoreBar* b = bar();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->elementGap, 99);
    // Indexed by resource type and not from left to right: type 2 at 798 stands left of type 1 at
    // 1167.
    const float xs[4] = {60, 1167, 798, 1536};
    for (int type = 0; type < 4; ++type) {
        EXPECT_FLOAT_EQ(b->collectPoints[type].x, xs[type]) << type;
        EXPECT_FLOAT_EQ(b->collectPoints[type].y, 1038.75f) << type;
    }
    // The experience element's centre is its layout point: left edge 22.5, width 300.
    engine::Node* experience = menuOf("btnExperience");
    ASSERT_NE(experience, nullptr);
    EXPECT_FLOAT_EQ(experience->getPositionX(), 172.5f);
    EXPECT_FLOAT_EQ(experience->getPositionY(), 1042.5f);
    // Type 7 is outside the four stored points, so a default point comes back instead of a read
    // past the array.
    EXPECT_EQ(b->collectPointForType(7), engine::Vec2(7.5f, 1042.5f));

    // The string holds pairs of type and amount: 500 of type 1 and 5 of type 2. The refreshes that
    // follow must leave the collect points where the first layout put them.
    DBResources::addResource("1,500,2,5");
    b->updateExperience();
    b->updateDragonBookHud();
    for (int type = 0; type < 4; ++type)
        EXPECT_FLOAT_EQ(b->collectPoints[type].x, xs[type]) << "after a refresh, type " << type;
}

TEST_F(ScoreBarTest, ANarrowScreenGetsANegativeGap) {
    launch({960, 640});
    // The gap is signed and not held at zero: when the elements do not fit the width it goes below
    // it.
    EXPECT_EQ(bar()->elementGap, -13);
}

TEST_F(ScoreBarTest, ANewPlayerReadsLevelExperienceDragonsAndCounters) {
    launch();
    VELKScoreBar* b = bar();
    EXPECT_EQ(text(b->levelLabel), "1");
    EXPECT_EQ(text(b->experienceLabel), "0/30");
    EXPECT_EQ(text(b->dragonCountLabel), "1/24");
    // Gems, coins, food.
    EXPECT_EQ(text(b->amountLabels[0]), "50");
    EXPECT_EQ(text(b->amountLabels[1]), "1000");
    EXPECT_EQ(text(b->amountLabels[2]), "500");
    // Sizes: unscaled inside the scaled button, scaled in the counter node.
    EXPECT_FLOAT_EQ(b->levelLabel->getTTFConfig().fontSize, 18);
    EXPECT_FLOAT_EQ(b->amountLabels[0]->getTTFConfig().fontSize, 27);

    auto row = DBResources::resourceForType(1);
    ASSERT_NE(row, nullptr);
    // The capacity is raised as well, so that 12345 lies within it. The counter then reads 12K,
    // while the 1000 above was still written in full.
    row->capacity = 100000;
    row->amount = 12345;
    b->updateResource();
    EXPECT_EQ(text(b->amountLabels[1]), "12K");
}

TEST_F(ScoreBarTest, CreditsRefreshTheCountersThroughTheRowLayer) {
    launch();
    // No updateResource() follows: the credit itself has to refresh the label. A negative amount
    // takes away, 1000 - 100 = 900.
    DBResources::addResource("1,-100");
    EXPECT_EQ(text(bar()->amountLabels[1]), "900");
}

TEST_F(ScoreBarTest, EachLevelShowsItsButtonsAndSwitchesOnItsFlags) {
    launch();
    struct Case {
        int level;
        // The battle button is expected from the level 2 case on, the small in-app button from
        // level 4 and the side buttons from level 6.
        bool battle, small, side;
    } cases[] = {
        {1, false, false, false}, {2, true, false, false}, {4, true, true, false}, {6, true, true, true}};
    for (const auto& c : cases) {
        setLevel(c.level);
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto check = [&] {
            EXPECT_TRUE(bar()->marketButton->isVisible());
            EXPECT_EQ(bar()->battleButton->isVisible(), c.battle);
            EXPECT_EQ(onScreen("btnInAppSmall"), c.small);
            EXPECT_EQ(flag("IsShowInaPPSmallButton"), c.small);
            for (const char* name : {"btnSpin", "btnInventory", "btnSpecialIsland", "btnInAppPack"})
                EXPECT_EQ(onScreen(name), c.side) << name;
            for (const char* key : kServiceFlags)
                EXPECT_EQ(flag(key), c.side) << key;
        };
        check();
        // Showing the bar again at the same level must change nothing, so the same check runs
        // twice.
        bar()->showMovingScoreBar();
        check();
    }
    for (const char* key : kBarFlags)
        EXPECT_TRUE(flag(key)) << key;
    EXPECT_FALSE(flag("isShowPiggyBankButton"));
    EXPECT_EQ(menuOf("btnSpin")->getPosition(), engine::Vec2(1675.5f, 64.5f));

    // A challenge of type 3 takes the spin button's slot.
    Challenge* challenge = Challenge::create();
    // The test keeps its own reference while the challenge is in the list, and empties the list
    // before giving that reference up. The button moves only after the bar is shown again: from
    // 1675.5 to 1548, which is 127.5 to the left.
    challenge->challengeType = 3;
    challenge->retain();
    app()->challengeObjects.push_back(challenge);
    bar()->showMovingScoreBar();
    EXPECT_FLOAT_EQ(menuOf("btnSpin")->getPositionX(), 1548);
    bar()->hideMovingScoreBar();
    EXPECT_FALSE(onScreen("btnSpin"));
    app()->challengeObjects.clear();
    challenge->release();
}

TEST_F(ScoreBarTest, ALevelUpRefreshesTheBarAndTheNextStartShowsTheSideButtons) {
    launch();
    // Taken before the credit, so that countSince leaves out whatever launch() logged.
    const size_t from = mark();
    // Type 0 is experience. A new player has 0, so the total becomes 1390, which is level 6 with
    // the next step at 2290.
    DBResources::addResource("0,1390");
    EXPECT_EQ(text(bar()->levelLabel), "6");
    EXPECT_EQ(text(bar()->experienceLabel), "1390/2290");
    EXPECT_NE(hud()->getChildByName("LevelUpdatePanel"), nullptr);
    bool reported = false;
    for (const auto& call : engine::CallRecord::entriesOf("FirebaseManager"))
        reported = reported || call.text.find("LevelComplete_6") != std::string::npos;
    EXPECT_TRUE(reported);
    // Exactly one: the level-up may not restore the challenges twice.
    EXPECT_EQ(countSince(from, "Challenge: restored"), 1u);
    // The side buttons come at the next show of the bar.
    EXPECT_FALSE(onScreen("btnSpin"));

    restart();
    EXPECT_TRUE(onScreen("btnSpin"));
    // The sample's task-list challenge runs from level 6 and takes the spin button's slot.
    EXPECT_EQ(menuOf("btnSpin")->getPosition(), engine::Vec2(1548, 64.5f));
}

TEST_F(ScoreBarTest, TheHudGoesWithItsScene) {
    launch();
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getOverlayLayer(), hud());
    EXPECT_TRUE(app()->hudReady);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The new scene takes over as time advances; only then are the bar, the HUD pointer and the
    // overlay layer expected to be gone.
    run->advance(0.1);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(app()->currentHud, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getOverlayLayer(), nullptr);
}

TEST_F(ScoreBarTest, ANewIslandSceneTakesTheFeatureNodesOver) {
    launch();
    VELKScoreBar* first = bar();
    // The second bar is built while the first scene is still running, and bar() returns it
    // straight away. When the old scene then goes, its clean-up must not clear the pointers that
    // already belong to the new one.
    engine::Scene* scene = GameNode::createScene();
    VELKScoreBar* second = bar();
    ASSERT_NE(second, first);
    engine::Director::getInstance()->replaceScene(scene);
    run->advance(0.1);
    EXPECT_EQ(bar(), second);
    // The feature nodes are shared single objects, so they have to move to the new bar instead of
    // going down with the first.
    EXPECT_EQ(TodaysOffer::sharedManager()->getParent(), second);
    EXPECT_EQ(MargeManager::sharedManager()->getParent(), second);
    EXPECT_EQ(engine::Director::getInstance()->getOverlayLayer(), hud());
}

}  // namespace
