// The daily login bonus as a player meets it: one square a calendar day from a calendar of 20,
// the next square whatever the days between, bigger rewards after a whole cycle, the free spin,
// and the start-up queue going on only from the close button.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/db/KilledWrite.h"
#include "core/db/RefusedWrite.h"
#include "engine/sprite.h"
#include "goals/DBDailyBonus.h"
#include "goals/DailyBonusNode.h"
#include "goals/DailyBonusPanel.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "rewards/SpinPanel.h"
#include "ui/UiMetrics.h"

namespace {

class DailyBonusTest : public HudTest {
  protected:
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    DailyBonusPanel* panel() const {
        return dynamic_cast<DailyBonusPanel*>(hud()->getChildByName("DailyBonusPanel"));
    }
    DailyBonusPanel* open() {
        hud()->loadStorePanel(112);
        DailyBonusPanel* shown = panel();
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // A player's tap on the square of a day.
    void tapDay(int day) {
        DailyBonusPanel* shown = panel();
        ASSERT_NE(shown, nullptr);
        shown->dayButtons[static_cast<size_t>(day - 1)]->activate();
    }
    static bool collectedMark(DailyBonusPanel* shown, int day) {
        engine::Node* mark = shown->dayButtons[static_cast<size_t>(day - 1)]->getChildByName("nodeCollected");
        return mark && mark->isVisible();
    }
    static bool locked(DailyBonusPanel* shown, int day) {
        return shown->dayButtons[static_cast<size_t>(day - 1)]->getChildByName("imgDailyBonusLocked") !=
               nullptr;
    }
    static int lastDay() { return settings()->getIntegerForKey("lastDayCollected", 0); }
    // The cycle at a square, as a player who took the squares before it on earlier days.
    static void atSquare(int taken) {
        settings()->setIntegerForKey("lastDayCollected", taken);
        settings()->setStringForKey("lastTimeCollected", "");
    }
};

TEST(DailyBonusTable, TwentySquaresOfCoinsExperienceSpinFoodAndGem) {
    const char* const pattern[] = {"1,100", "0,100", "-1,1", "3,50", "2,1"};
    ASSERT_EQ(DBDailyBonus::DailyBonusTable().size(), 20u);
    for (int day = 1; day <= 20; ++day) {
        const auto bonus = DBDailyBonus::create(day);
        EXPECT_EQ(bonus->day, day);
        EXPECT_EQ(bonus->reward, pattern[(day - 1) % 5]) << day;
    }
    for (int day : {0, 21, -1})
        EXPECT_EQ(DBDailyBonus::create(day)->reward, "") << day;
    // The stored date has no leading zeros.
    EXPECT_EQ(DBDailyBonus::dateText({2025, 3, 5}), "2025-3-5");
    EXPECT_EQ(DBDailyBonus::dateText({2026, 12, 31}), "2026-12-31");
}

TEST_F(DailyBonusTest, AFreshPlayerTakesSquareOneOnceADayAndNothingElse) {
    launch();
    EXPECT_TRUE(DailyBonusNode::sharedManager()->isStartUpEnable());
    settings()->setStringForKey("InAppCollection", "1,500");
    EXPECT_FALSE(DailyBonusNode::sharedManager()->isStartUpEnable()) << "the purchase chest comes first";
    settings()->setStringForKey("InAppCollection", "");

    DailyBonusPanel* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(locked(shown, 1));
    EXPECT_FALSE(collectedMark(shown, 1));
    for (int day = 2; day <= 20; ++day)
        EXPECT_TRUE(locked(shown, day)) << day;
    EXPECT_EQ(shown->dayButtons[0]->getName(), "bonus-day-1");
    // Rows of 5 from the top, a pitch of the scaled square and 15 points, around the background
    // 130 points lowered; the motto beside it in capitals.
    const float s = UiMetrics::scale();
    const engine::Vec2 back = shown->background->getPosition();
    const float pitch = (100 + 15) * s;
    EXPECT_EQ(shown->dayButtons[0]->getParent()->getPosition(),
              engine::Vec2(back.x - 2 * pitch, back.y - 130 * s + 2 * pitch));
    EXPECT_EQ(shown->dayButtons[19]->getParent()->getPosition(),
              engine::Vec2(back.x + 2 * pitch, back.y - 130 * s - pitch));
    auto* motto = dynamic_cast<engine::Label*>(shown->getChildByName("lblDailyBonusMotto"));
    ASSERT_NE(motto, nullptr);
    EXPECT_EQ(motto->getString(), "PLAY DAILY TO GET BIGGER AND BETTER REWARDS");
    EXPECT_FLOAT_EQ(motto->getPositionX(), UiMetrics::winSize().width * 3 / 4);

    const int coins = amount(1);
    tapDay(3);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(lastDay(), 0);
    tapDay(1);
    EXPECT_EQ(amount(1), coins + 100);
    EXPECT_TRUE(collectedMark(shown, 1));
    EXPECT_EQ(lastDay(), 1);
    // 7 March 2026 at the fixture's clock, stored without leading zeros.
    EXPECT_EQ(settings()->getStringForKey("lastTimeCollected"), "2026-3-7");
    EXPECT_FALSE(DailyBonusNode::sharedManager()->isStartUpEnable());
    tapDay(1);
    tapDay(2);
    EXPECT_EQ(amount(1), coins + 100);
    EXPECT_EQ(lastDay(), 1);

    // Five days later the next square pays, not the fifth one after it; the clock set back a day
    // makes the bonus collectable again.
    run->moveClock(5 * 86400);
    const int experience = DBUserInfo::sharedManager()->experience;
    tapDay(6);
    EXPECT_EQ(lastDay(), 1);
    tapDay(2);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 100) << "the experience square";
    EXPECT_EQ(lastDay(), 2);
    run->moveClock(-86400);
    EXPECT_TRUE(DBDailyBonus::isCollectPossible());
}

TEST_F(DailyBonusTest, AStoredDateCountsOnlyWithThreeParts) {
    launch();
    // The fixture's clock: 7 March 2026.
    struct Case {
        const char* stored;
        DBDailyBonus::Date read;
        bool collectable;
    } cases[] = {{"2026-3-7", {2026, 3, 7}, false},
                 {"2026-03-07", {2026, 3, 7}, false},
                 {"2026-3-6", {2026, 3, 6}, true},
                 {"2026-3-7-1", {}, true},
                 {"garbled", {}, true},
                 {"", {}, true}};
    for (const Case& c : cases) {
        settings()->setStringForKey("lastTimeCollected", c.stored);
        EXPECT_TRUE(DBDailyBonus::getLastTimeCollected() == c.read) << c.stored;
        EXPECT_EQ(DBDailyBonus::isCollectPossible(), c.collectable) << c.stored;
    }
}

TEST_F(DailyBonusTest, AfterTwentySquaresRewardsGrowWithHalfTheLevelButTheSpinStaysOne) {
    launch();
    struct Case {
        int level;
        int multiplier;
        float counted;
    } cases[] = {{9, 4, 4}, {3, 1, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        setLevel(c.level);
        settings()->setIntegerForKey("rewardMultiplier", 0);
        atSquare(19);
        const int iterations = DBDailyBonus::getDailyBonusIteration();
        const int gems = amount(2);
        open();
        tapDay(20);
        EXPECT_EQ(amount(2), gems + 1) << "square 20 pays with the old multiplier";
        EXPECT_EQ(lastDay(), 0);
        EXPECT_EQ(settings()->getIntegerForKey("rewardMultiplier"), c.multiplier) << c.level;
        EXPECT_EQ(DBDailyBonus::getRewardMultiplier(), c.counted) << c.level;
        EXPECT_EQ(DBDailyBonus::getDailyBonusIteration(), iterations + 1);
        panel()->removeFromParentAndCleanup(true);
    }

    // At level 9: square 1 then pays 400 coins, square 5 4 gems, and the spin square one spin.
    settings()->setIntegerForKey("rewardMultiplier", 4);
    atSquare(0);
    int coins = amount(1);
    open();
    tapDay(1);
    EXPECT_EQ(amount(1), coins + 400);
    panel()->removeFromParentAndCleanup(true);
    atSquare(4);
    const int gems = amount(2);
    open();
    tapDay(5);
    EXPECT_EQ(amount(2), gems + 4);
    panel()->removeFromParentAndCleanup(true);

    atSquare(2);
    const int spins = SpinPanel::spinValue();
    open();
    tapDay(3);
    EXPECT_EQ(SpinPanel::spinValue(), spins + 1);
    EXPECT_EQ(lastDay(), 3);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Go to Spin");
    EXPECT_EQ(alert->getMessage(), "You got a spin. Lets check our luck!!!");
    EXPECT_EQ(alert->getButtonTitles(), std::vector<std::string>{"Spin"});
}

TEST_F(DailyBonusTest, TheSpinAlertClosesThePanelAndTakesTheWheelOutOfTheQueue) {
    launch();
    atSquare(2);
    StartUpPanel::sharedManager()->queue = {3, 8};
    open();
    tapDay(3);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    // The wheel is not switched on: the answer only closes the panel and drops the wheel's entry.
    alert->buttonCallBack(alert->getButtonMenu()->getChildren().front());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_EQ(StartUpPanel::sharedManager()->queue, std::deque<int>{8});
}

TEST_F(DailyBonusTest, OnlyTheCloseButtonLetsTheQueueGoOn) {
    launch();
    settings()->setBoolForKey("IsShowSpinButton", true);
    setLevel(6);
    StartUpPanel::sharedManager()->queue = {3};
    // A touch outside the calendar (on the motto, right of it) closes it and stalls the queue.
    open();
    ASSERT_TRUE(run->tap(engine::Vec2(1700, 540)));
    run->advance(0.1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_EQ(StartUpPanel::sharedManager()->queue, std::deque<int>{3});

    open();
    engine::Node* close = panel()->findDescendant("btnClose");
    ASSERT_NE(close, nullptr);
    dynamic_cast<engine::MenuItem*>(close)->activate();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
}

TEST_F(DailyBonusTest, AKilledCollectionLeavesTheCreditAndTheStepTogetherOrNeither) {
    launch();
    const int coins = amount(1);
    open();
    // Killed as the coins are written.
    ASSERT_TRUE(
        db_test::killedAtWrite(SQLITE_UPDATE, "resources", [&] { panel()->dayButtons[0]->activate(); }));
    restart();
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(lastDay(), 0);
    EXPECT_TRUE(DBDailyBonus::isCollectPossible());
    // The start-up queue offered it again; this time it is paid and recorded.
    DailyBonusPanel* shown = panel();
    ASSERT_NE(shown, nullptr);
    shown->dayButtons[0]->activate();
    EXPECT_EQ(amount(1), coins + 100);
    EXPECT_EQ(lastDay(), 1);
}

}  // namespace

namespace {

// The square's credit, its spin and the cycle's two keys are one step: a write that fails at
// any of them keeps none, shows no alert, and the square pays once when tapped again.
TEST_F(DailyBonusTest, ASquareWhoseStepFailsKeepsNothingAndPaysOnceLater) {
    launch();
    struct Case {
        int taken;  // square 1 pays coins, square 3 the spin
        const char* operation;
        const char* table;
    } cases[] = {
        {0, "UPDATE", "resources"}, {0, "INSERT", "settings_journal"}, {2, "INSERT", "settings_journal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " at square " + std::to_string(c.taken + 1));
        atSquare(c.taken);
        const int coins = amount(1);
        const int spins = SpinPanel::spinValue();
        DailyBonusPanel* shown = open();
        ASSERT_NE(shown, nullptr);
        engine::Node* square = shown->dayButtons[static_cast<size_t>(c.taken)];
        {
            db_test::RefusedWrite refused(app()->UserDatabase, c.operation, c.table);
            ASSERT_TRUE(run->tap(harness::Harness::centreOf(square)));
        }
        settings()->reload();
        EXPECT_EQ(amount(1), coins);
        EXPECT_EQ(SpinPanel::spinValue(), spins);
        EXPECT_EQ(lastDay(), c.taken);
        EXPECT_EQ(settings()->getStringForKey("lastTimeCollected"), "");
        EXPECT_FALSE(collectedMark(shown, c.taken + 1));
        EXPECT_EQ(onlyAlert(), nullptr);

        ASSERT_TRUE(run->tap(harness::Harness::centreOf(square)));
        EXPECT_EQ(amount(1), coins + (c.taken == 0 ? 100 : 0));
        EXPECT_EQ(SpinPanel::spinValue(), spins + (c.taken == 2 ? 1 : 0));
        EXPECT_EQ(lastDay(), c.taken + 1);
        EXPECT_EQ(settings()->getStringForKey("lastTimeCollected"), "2026-3-7");
        if (AlertView* alert = onlyAlert()) alert->removeFromParentAndCleanup(true);
        panel()->removeFromParentAndCleanup(true);
    }
}

}  // namespace
