// The score bar's buttons as the player taps them, and the pack offer's clock with the small
// purchase button's icon.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "island/VELKTiledMap.h"
#include "rewards/PiggyBankManager.h"
#include "store/TodaysOffer.h"
#include "ui/PlayerProfile.h"
#include "ui/SettingsPanel.h"

namespace {

class FeatureButtonsTest : public HudTest {
  protected:
    std::string smallIconFile() const { return bar()->inAppSmallIcon->getFileName(); }
    // A tap where a bar button shows; one the bar hides or parks off screen takes no tap at all,
    // which does nothing as surely as a refused one.
    void pressIfShown(const std::string& name) const {
        engine::MenuItem* item = button(name);
        ASSERT_NE(item, nullptr) << name;
        (void)taps::where(*run, item);
    }
    // The player closes the panel a button opened; one a tutorial keeps out of sight for a later
    // step is put away between the cases.
    void closePanel(const std::string& name) const {
        auto* panel = dynamic_cast<StorePanel*>(hud()->getChildByName(name));
        ASSERT_NE(panel, nullptr) << name;
        if (panel->isVisible())
            tapOn(taps::crossOf(panel));
        else
            panel->removeFromParentAndCleanup(true);
    }
};

const std::string kSmall = "Images/InAppPurchase/SmallPanel/icon-in-app-small.png";
const std::string kSmall2x = "Images/InAppPurchase/SmallPanel/icon-in-app-small-2x.png";
const std::string kPackHud = "Images/InAppPurchase/InAppPack2/icon-in-app-hud.png";

std::string panelLine(int id) {
    return "GameHud: panel " + std::to_string(id) + " (";
}

TEST_F(FeatureButtonsTest, TheExperienceElementOpensTheProfileOnlyInNormalPlay) {
    launch();
    size_t from = mark();
    press("btnExperience");
    EXPECT_NE(PlayerProfile::sharedManager(), nullptr);
    closePanel("PlayerProfile");
    app()->touchMode = 3;
    from = mark();
    for (const char* name : {"btnExperience", "btnResource", "btnSettings"})
        press(name);
    EXPECT_EQ(countSince(from, "GameHud: panel"), 0u);
    app()->touchMode = 1;
    from = mark();
    press("btnResource");
    EXPECT_EQ(countSince(from, panelLine(2)), 1u);
    closePanel("MainStorePanel");
    press("btnSettings");
    EXPECT_NE(SettingsPanel::sharedManager(), nullptr);
}

TEST_F(FeatureButtonsTest, UnderTheSpecialIslandGoalOnlyThatButtonActs) {
    launch();
    startTutorial(209);
    size_t from = mark();
    for (const char* name : {"btnExperience", "btnResource", "btnSettings", "btnInventory", "btnInAppSmall",
                             "btnSpin", "btnInAppPack", "btnMarket", "btnBattle"})
        pressIfShown(name);
    EXPECT_EQ(countSince(from, "GameHud: panel"), 0u);
    EXPECT_EQ(countSince(from, "SpinPanel"), 0u);
    // The goal brings its own button in.
    bar()->showSpecialIslandButton();

    struct Case {
        int variant;
        engine::Vec2 tile;
    } cases[] = {{1, {190, 130}}, {3, {277, 210}}};
    for (const auto& c : cases) {
        app()->appVariant = c.variant;
        const engine::Vec2 p = VELKTiledMap::sharedManager()->positionForTileLocation(c.tile);
        char focus[96];
        std::snprintf(focus, sizeof focus, "GameNode: focus on (%g, %g) over 0.4 s", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        from = mark();
        press("btnSpecialIsland");
        ASSERT_EQ(countSince(from, focus), 1u) << c.variant;
        EXPECT_EQ(countSince(from, "Goal: report 209 \"0\" 1"), 1u);
        // The island glides there, and ends with the point in the middle of the window (the map
        // of this run has the first variant's grid, where the other variant's tile lies at the
        // edge and the glide stops where the island ends).
        run->advance(0.5);
        if (c.variant != 1) continue;
        GameNode* island = app()->currentGameNode;
        const engine::Vec2 middle = island->convertToWorldSpace(p);
        EXPECT_NEAR(middle.x, 960, 0.5);
        EXPECT_NEAR(middle.y, 540, 0.5);
        // Already there: a request that is not forced does not move it.
        from = mark();
        island->setFocusOnPoint(p, -1, false);
        EXPECT_EQ(countSince(from, "GameNode: focus"), 0u);
    }
}

TEST_F(FeatureButtonsTest, TheBottomBarFollowsTheTutorialGoal) {
    launch();
    // The battle button comes in from level 2.
    setLevel(2);
    struct Case {
        int goalType;
        int market;
        int battle;
    } cases[] = {{0, 1, 103}, {1, 1, 0}, {21, 1, 0}, {101, 0, 103}, {105, 0, 0}, {209, 0, 0}};
    for (const auto& c : cases) {
        Goal* goal = c.goalType ? startTutorial(c.goalType) : nullptr;
        size_t from = mark();
        if (c.market)
            press("btnMarket");
        else
            pressIfShown("btnMarket");
        EXPECT_EQ(countSince(from, panelLine(1)), c.market ? 1u : 0u) << c.goalType;
        if (c.market) closePanel("MainStorePanel");
        from = mark();
        if (c.battle)
            press("btnBattle");
        else
            pressIfShown("btnBattle");
        EXPECT_EQ(countSince(from, panelLine(103)), c.battle ? 1u : 0u) << c.goalType;
        if (c.battle) closePanel("MapList_2");
        if (goal) goal->tutorialGoals.clear();
        run->advance(0.02);
    }
    // Only in normal play.
    app()->touchMode = 7;
    const size_t from = mark();
    pressIfShown("btnMarket");
    EXPECT_EQ(countSince(from, "GameHud: panel"), 0u);
}

TEST_F(FeatureButtonsTest, ATutorialGoalSwitchesItsButtonOnBeforeItsLevel) {
    launch();
    struct Case {
        int goalType;
        const char* flag;
    } cases[] = {{209, "isShowSpecialIslandButton"}, {206, "IsShowSpinButton"}, {210, "isShowInAppButton"}};
    for (const auto& c : cases) {
        Goal* goal = startTutorial(c.goalType);
        EXPECT_FALSE(flag(c.flag)) << c.flag;
        bar()->showSpecialIslandButton();
        bar()->showSpinButton();
        EXPECT_EQ(bar()->isInAppPackButtonShow(), c.goalType == 210);
        EXPECT_TRUE(flag(c.flag)) << c.flag;
        goal->tutorialGoals.clear();
        run->advance(0.02);
    }
    // Today's offer has its own goal; the piggy bank stays off whatever the level.
    startTutorial(207);
    TodaysOffer::sharedManager()->showButton();
    EXPECT_TRUE(TodaysOffer::sharedManager()->buttonShown);
    setLevel(30);
    EXPECT_FALSE(PiggyBankManager::sharedManager()->buttonShown);
    EXPECT_FALSE(flag("isShowPiggyBankButton"));
}

TEST_F(FeatureButtonsTest, ThePackClockCountsDownToItsEndAndThenTheIconSwaps) {
    launch();
    VELKScoreBar* b = bar();
    // Stored when the island first opened, after the loading scene.
    const int start = engine::UserDefault::getInstance()->getIntegerForKey("InAppPack2TimeKey");
    EXPECT_GE(start, kHudClock);
    EXPECT_LE(start, GameApplication::getTime());
    EXPECT_EQ(b->inAppPack2TimeLeft, 86400);
    const int before = b->inAppPack2TimeLeft;
    run->advance(3.05);
    EXPECT_NEAR(b->inAppPack2TimeLeft, before - 3, 1);

    b->inAppPack2TimeLeft = 2;
    const int expected[] = {1, 0, -1};
    for (int value : expected) {
        b->updateInAppPack2TimeLeft(1);
        EXPECT_EQ(b->inAppPack2TimeLeft, value);
    }
    EXPECT_FALSE(b->isScheduled("updateInAppPack2TimeLeft"));
    EXPECT_TRUE(b->isScheduled("changeInAppSmallImage"));

    // While the offer runs, both buttons open the timed pack.
    app()->currentHud->retain();
    b->inAppPack2TimeLeft = 100;
    // Both buttons come in from level 6.
    setLevel(6);
    size_t from = mark();
    press("btnInAppPack");
    closePanel("InAppPack2");
    press("btnInAppSmall");
    EXPECT_EQ(countSince(from, panelLine(604)), 2u);
    app()->currentHud->release();
}

TEST_F(FeatureButtonsTest, ADayLaterThePackOpensTheChestsAndTheSmallIconAlternates) {
    launch();
    EXPECT_EQ(smallIconFile(), kPackHud);
    // The start is stored once, flushed, and kept by every later start.
    auto* settings = engine::UserDefault::getInstance();
    const int start = settings->getIntegerForKey("InAppPack2TimeKey");
    EXPECT_EQ(settings->typeForKey("InAppPack2TimeKey"), "int");
    EXPECT_GE(settings->flushCount(), 1);
    run->moveClock(86401);
    restart();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("InAppPack2TimeKey"), start);
    EXPECT_EQ(bar()->inAppPack2TimeLeft, start + 86400 - GameApplication::getTime());
    setLevel(6);
    closeStartUpPanels();
    size_t from = mark();
    press("btnInAppPack");
    EXPECT_EQ(run->findAll("AdsPackChest").size(), 1u);
    closePanel("AdsPackChest");
    press("btnInAppSmall");
    EXPECT_EQ(countSince(from, panelLine(603)), 1u);
    EXPECT_EQ(smallIconFile(), kSmall2x);
    // Sampled between the swaps, through the clock's one-second tick.
    run->advance(0.25);
    std::string previous = smallIconFile();
    for (int i = 0; i < 6; ++i) {
        run->advance(0.5);
        const std::string now = smallIconFile();
        EXPECT_TRUE((previous == kSmall && now == kSmall2x) || (previous == kSmall2x && now == kSmall))
            << i << ": " << previous << " then " << now;
        previous = now;
    }
}

TEST_F(FeatureButtonsTest, AfterTheFirstPurchaseTheOverOfferShowsThePlainIconWithoutASwap) {
    launch();
    engine::UserDefault::getInstance()->setBoolForKey("isFirstTimeInAppPurchase", true);
    run->moveClock(86401);
    restart();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(smallIconFile(), kSmall) << i;
        run->advance(0.5);
    }
}

TEST_F(FeatureButtonsTest, TimeInTheBackgroundComesOffThePackClock) {
    launch();
    const int before = bar()->inAppPack2TimeLeft;
    run->background();
    run->advance(600);
    run->foreground();
    EXPECT_EQ(bar()->inAppPack2TimeLeft, before - 600);
}

}  // namespace
