// The end of a battle as the player meets it: the results panel two seconds after the fight, what
// each battle kind pays and records, the layout and its buttons, and where the player goes next.
// The fight is the older scene, which ends at once with the result the test gives.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>
#include <vector>

#include "PlayWindows.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/DailyFightManager.h"
#include "battle/FightDragon.h"
#include "battle/FightWinLoosePanel.h"
#include "battle/TowerOblivion.h"
#include "challenges/Challenge.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RefusedWrite.h"
#include "core/db/RowAccess.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
#include "goals/DailyTaskManager.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "panels/StandInsBattle.h"
#include "rewards/PiggyBankManager.h"
#include "testing/layout_check.h"
#include "ui/AlertView.h"
#include "ui/PanelHooks.h"
#include "ui/SpeakerPanel.h"
#include "ui/UiMetrics.h"

namespace {

// Reads the first column of the first row as an int. A statement that does not prepare and a query
// without a row both give -1, so a check against 0 also proves that the row exists.
int number(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db::userDatabase(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Joins the first column of all rows with "|", so a whole column can be compared in one check: the
// rows 5 and 7 give "5|7". A statement that does not prepare gives an empty string.
std::string text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db::userDatabase(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built
            // from one, so NULL is read as empty text.
            const auto* read = sqlite3_column_text(statement, 0);
            value +=
                (value.empty() ? "" : "|") + std::string(read ? reinterpret_cast<const char*>(read) : "");
        }
    // Finalizing is needed on both paths. After a failed prepare the pointer is still null, which
    // sqlite3_finalize accepts.
    sqlite3_finalize(statement);
    return value;
}

// Gives 1 for open and 0 for locked, and -1 when the battle has no row in my_battle. Expecting 0
// therefore says "there, but locked".
int battleUnlocked(int battle) {
    return number("SELECT isunlocked FROM my_battle WHERE battleid=" + std::to_string(battle));
}

int wins(int battle) {
    return number("SELECT completed_count FROM my_battle WHERE battleid=" + std::to_string(battle));
}

// Experience is the player's; coins, gems and food are resources.
long long resource(int type) {
    // The types are those of the reward strings: 0 experience, 1 coins, 2 gems, 3 food. Experience
    // is read from the user object in memory and the others through DBResources, so tests compare
    // before and after with one call.
    return type == 0 ? DBUserInfo::sharedManager()->experience : DBResources::amountOfResource(type);
}

}  // namespace

// Runs battles on a launched island. SetUp prepares the campaign rows, fight() ends a battle and
// lets its panel load, and claim() presses the panel's button. What follows is then read from the
// database, from the recorded panel ids in opened, or from events(). A test may call fight()
// several times, so rows, resources and opened add up within it.
class ResultsTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        // The campaign rows as the map list makes them: the first valley open.
        const auto maps = DBMapInfo::loadAllMap(1);
        // Every map gets a row, but only the first is open. Later maps start as present and
        // locked, which lets a test see a map being unlocked.
        for (size_t i = 0; i < maps.size(); ++i)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
        // The hook notes the id of each panel that is asked for, in order. Tests can then check
        // where the player is sent by comparing a list of numbers.
        PanelHooks::installed().openPanel = [this](int id) { opened.push_back(id); };
        // Taken last, after the launch, so that events() leaves out whatever the start of the game
        // reported.
        callsAtStart = java::Bridge::calls().size();
    }

    // The battle ends with that result; the panel has loaded when this returns.
    FightWinLoosePanel* fight(int map, int battle, int result, bool load = true) {
        // The key has to be set before create(), because the scene takes its map and battle from
        // it. Map 1 and battle 11 give "1,11".
        app()->battleKey = std::to_string(map) + "," + std::to_string(battle);
        scene = FightDragon::create();
        hud()->addChild(scene, 1);
        scene->endFight(result);
        FightWinLoosePanel* panel = FightWinLoosePanel::sharedManager();
        EXPECT_NE(panel, nullptr);
        // The panel does its work two seconds after the end of the fight, and 2.05 steps just past
        // that. With load false the caller gets the panel before anything is recorded and can
        // still change the scene.
        if (load) run->advance(2.05);
        return panel;
    }

    // The assertion leaves only this helper, not the test that called it. If the button is missing
    // the failure is reported and the test runs on without a press.
    void claim(FightWinLoosePanel* panel) {
        ASSERT_NE(panel->claimButton, nullptr);
        tapOn(panel->claimButton);
    }

    // The analytics events since the island stood, with their parameters.
    std::vector<std::string> events() const {
        // Keeps only the analytics calls whose first argument starts with "FightDragon_" and joins
        // their four arguments with spaces, as in "FightDragon_11_Win Win 1,11 0". The size is
        // checked first because the arguments are read by index.
        std::vector<std::string> out;
        const auto& all = java::Bridge::calls();
        for (size_t i = callsAtStart; i < all.size(); ++i)
            if (all[i].method == "logAnalyticEvent" && all[i].args.size() >= 4 &&
                all[i].args[0].rfind("FightDragon_", 0) == 0)
                out.push_back(all[i].args[0] + " " + all[i].args[1] + " " + all[i].args[2] + " " +
                              all[i].args[3]);
        return out;
    }

    // Searches depth first and returns the first alert met, testing each child before its own
    // children. The root itself is not tested, and null means that no alert is below it.
    static engine::Node* alertOnScreen(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (dynamic_cast<AlertView*>(child)) return child;
            if (engine::Node* found = alertOnScreen(child)) return found;
        }
        return nullptr;
    }

    // The scene of the latest fight(), held without a retain. A claim takes the scene off the
    // island, so a test that looks at it afterwards must retain it first.
    FightDragon* scene = nullptr;
    std::vector<int> opened;
    size_t callsAtStart = 0;
};

// Follows one battle through its first and second win. The first opens the next battle and earns a
// spin, the second only pays and counts, and both add to the daily task.
TEST_F(ResultsTest, ACampaignWinRecordsPaysAndReturnsToTheBattleList) {
    engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
    const long long coins = resource(1), experience = resource(0);
    const int tasks = DailyTaskManager::reportCount(2);

    // Created hidden; nothing is recorded in the first two seconds.
    app()->battleKey = "1,11";
    // Written out in place of fight(), because the checks need a stop at 1.9 s, before the panel
    // loads. The further 0.15 s makes the same 2.05 s.
    scene = FightDragon::create();
    hud()->addChild(scene, 1);
    scene->endFight(1);
    FightWinLoosePanel* panel = FightWinLoosePanel::sharedManager();
    ASSERT_NE(panel, nullptr);
    run->advance(1.9);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(wins(11), 0);
    run->advance(0.15);

    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(wins(11), 1);
    EXPECT_EQ(battleUnlocked(12), 1);
    EXPECT_EQ(battleUnlocked(13), 0);
    // The spin belongs to the first win alone. After it SpinValue is 1 and the claim asks for 501
    // as well as 116; after the second win the value is still 1 and only 116 is asked for.
    EXPECT_TRUE(panel->spinEarned);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SpinValue", 0), 1);
    EXPECT_EQ(resource(1), coins + 100);
    EXPECT_EQ(resource(0), experience + 10);
    EXPECT_EQ(DailyTaskManager::reportCount(2), tasks + 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"FightDragon_11_Win Win 1,11 0"}));

    // The claim removes the scene from its parent, which could free it. The extra reference keeps
    // it alive until its parent has been checked, and the release below balances it.
    scene->retain();
    claim(panel);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_EQ(scene->getParent(), nullptr);
    scene->release();
    EXPECT_EQ(opened, (std::vector<int>{116, 501}));
    EXPECT_FALSE(app()->spinOpenedFromHud);
    EXPECT_TRUE(app()->interstitialOnReturn);
    EXPECT_EQ(resource(1), coins + 100) << "paid once";

    // A second win pays and reports again but unlocks nothing and earns no spin.
    opened.clear();
    panel = fight(1, 11, 1);
    EXPECT_EQ(wins(11), 2);
    EXPECT_FALSE(panel->spinEarned);
    EXPECT_EQ(resource(1), coins + 200);
    EXPECT_EQ(DailyTaskManager::reportCount(2), tasks + 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SpinValue", 0), 1);
    claim(panel);
    EXPECT_EQ(opened, (std::vector<int>{116}));
}

// Three claims show the rule: a campaign win brings the bank to 5, a loss leaves it there, and a
// tower win brings it to 10.
TEST_F(ResultsTest, EveryWinFeedsThePiggyBankFiveGems) {
    PiggyBankManager::remote = [] { return PiggyBankRemote{1, 1, 300, 400}; };
    PiggyBankManager::sharedManager()->loadPiggyBankGems();
    claim(fight(1, 11, 1));
    EXPECT_EQ(PiggyBankManager::sharedManager()->getPiggyBankGems(), 5);
    claim(fight(1, 11, 0));
    EXPECT_EQ(PiggyBankManager::sharedManager()->getPiggyBankGems(), 5) << "a loss feeds nothing";
    claim(fight(1101, 1111, 1));
    EXPECT_EQ(PiggyBankManager::sharedManager()->getPiggyBankGems(), 10);
    // The remote values are static and outlive the test, so the default ones are put back for the
    // tests that follow.
    PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
}

// Each key is read twice, first as create() leaves it and then after loadBattleRows(true), which
// may change the fight type. Map 1002 reads as type 1002 and then as 1, while 1001 and 1101 keep
// their own type. Campaign map 2 gives 1 both times, and a key without a comma gives battle 0.
TEST_F(ResultsTest, TheSceneReadsItsBattleFromTheKey) {
    const struct {
        const char* key;
        int turnBased, automatic, battle;
    } cases[] = {
        {"2,21", 1, 1, 21},           {"1001,1011", 1001, 1001, 1011},
        {"1002,1021", 1002, 1, 1021}, {"1101,1111", 1101, 1101, 1111},
        {"1201,1211", 1201, 1, 1211}, {"1", 1, 1, 0},
    };
    for (const auto& c : cases) {
        app()->battleKey = c.key;
        FightDragon* read = FightDragon::create();
        EXPECT_EQ(read->fightType, c.turnBased) << c.key;
        EXPECT_EQ(read->battleInfo->battleid, c.battle) << c.key;
        read->loadBattleRows(true);
        EXPECT_EQ(read->fightType, c.automatic) << c.key;
    }
    // These scenes were never added to a parent, so the pool is drained here and does not carry
    // them into later work.
    engine::AutoreleasePool::instance().drain();
}

TEST_F(ResultsTest, TheHudsBattleStartOpensTheVariantsSceneWhichEndsInTheResults) {
    auto map = DBMapInfo::create(1);
    auto battles = DBBattleInfo::loadAllBattleForMapId(1);
    // The index counts from 0, so battles[1] is the map's second battle, number 12.
    hud()->startBattle(1, map.get(), battles[1].get(), 1);
    auto* turnBased = dynamic_cast<FightDragon_2*>(hud()->getChildByName("FightDragon_2"));
    ASSERT_NE(turnBased, nullptr);
    EXPECT_EQ(turnBased->battleInfo->battleid, 12);
    EXPECT_EQ(turnBased->mapInfo->mapid, 1);
    turnBased->endFight(1);
    FightWinLoosePanel* panel = FightWinLoosePanel::sharedManager();
    ASSERT_NE(panel, nullptr);
    // This scene is of another class than the one fight() makes. The panel keeps it in
    // fightDragon2, and scene() has to return that same object for the claim to take the right
    // scene off the island.
    EXPECT_EQ(panel->fightDragon2, turnBased);
    EXPECT_EQ(panel->scene(), turnBased);
    run->advance(2.05);
    EXPECT_EQ(wins(12), 1);
    claim(panel);
    EXPECT_EQ(hud()->getChildByName("FightDragon_2"), nullptr);
}

// A loss leaves wins, unlocks and coins as they were. Its only trace outside the panel is the
// analytics event, whose name and second argument say "Loose", and the claim still leads to 116.
TEST_F(ResultsTest, ALossOnlyReportsTheFight) {
    const long long coins = resource(1);
    FightWinLoosePanel* panel = fight(1, 11, 0);
    EXPECT_FALSE(panel->isWin);
    EXPECT_EQ(wins(11), 0);
    EXPECT_EQ(battleUnlocked(12), 0);
    EXPECT_EQ(resource(1), coins);
    EXPECT_EQ(events(), (std::vector<std::string>{"FightDragon_11_Loose Loose 1,11 0"}));
    ASSERT_NE(panel->findDescendant("lblLost"), nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(panel->findDescendant("lblLost"))->getString(),
              "You've lost the battle");
    EXPECT_EQ(static_cast<engine::Label*>(panel->findDescendant("lblAdvice"))->getString(),
              "Level up your dragons or get new for highter damage");
    EXPECT_EQ(panel->findDescendant("imgBgDefeat") != nullptr, true);
    claim(panel);
    EXPECT_EQ(opened, (std::vector<int>{116}));
}

// Battle 13 closes map 1, so its win reaches over to map 2: the map and its first battle 21 open,
// 22 stays locked, and each of the battles 21 to 25 gets three opponents. The claim asks for 103
// where an ordinary battle asks for 116.
TEST_F(ResultsTest, TheLastBattleOfAMapOpensTheNextMapAndItsOpponents) {
    FightWinLoosePanel* panel = fight(1, 13, 1);
    EXPECT_TRUE(panel->nextMapUnlocked);
    EXPECT_TRUE(panel->spinEarned);
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=1"), 1);
    EXPECT_EQ(number("SELECT isunlocked FROM my_map WHERE mapid=2"), 1);
    EXPECT_EQ(battleUnlocked(21), 1);
    EXPECT_EQ(battleUnlocked(22), 0);
    for (int battle = 21; battle <= 25; ++battle)
        EXPECT_EQ(number("SELECT count(*) FROM my_fighter WHERE ownership=2 AND battleid=" +
                         std::to_string(battle)),
                  3)
            << battle;
    claim(panel);
    EXPECT_EQ(opened, (std::vector<int>{103}));
}

// With no map after the third there is nothing to unlock and no spin. The alert is looked for
// twice, once when the panel has loaded and again 2.05 s later, to show that it comes with its own
// delay.
TEST_F(ResultsTest, TheLastBattleOfTheLastMapCongratulatesTwoSecondsLater) {
    FightWinLoosePanel* panel = fight(3, 35, 1);
    EXPECT_FALSE(panel->nextMapUnlocked);
    EXPECT_FALSE(panel->spinEarned);
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=3"), 1);
    EXPECT_EQ(alertOnScreen(run->scene()), nullptr);
    run->advance(2.05);
    engine::Node* alert = alertOnScreen(run->scene());
    ASSERT_NE(alert, nullptr);
    const std::string tree = run->dumpTree(alert);
    EXPECT_NE(tree.find("Congratulation???"), std::string::npos) << tree;
    EXPECT_NE(tree.find("You finish the adventue."), std::string::npos) << tree;
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), panel) << "the panel stays until its claim";
}

// The limit lies between the levels 4 and 5. Below it the claim stands alone at the origin of its
// menu; from 5 on the double button stands beside it in the same menu.
TEST_F(ResultsTest, ThePlayerLevelDecidesWhetherTheRewardCanBeDoubled) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    setLevel(4);
    FightWinLoosePanel* panel = fight(1, 11, 1);
    EXPECT_EQ(panel->doubleButton, nullptr);
    engine::Node* menu = panel->claimButton->getParent();
    EXPECT_EQ(menu->getPosition(), engine::Vec2(win.width / 2, win.height / 2 - 230 * s));
    EXPECT_EQ(panel->claimButton->getPosition(), engine::Vec2(0, 0));
    claim(panel);

    setLevel(5);
    panel = fight(1, 11, 1);
    ASSERT_NE(panel->doubleButton, nullptr);
    // Positions are in the menu's space while the content size is unscaled, so the claim's width
    // is multiplied by s before it is taken off. What remains is the free space between the
    // buttons.
    const float gap = panel->doubleButton->getPosition().x - panel->claimButton->getPosition().x -
                      panel->claimButton->getContentSize().width * s;
    EXPECT_FLOAT_EQ(gap, 10 * s);
    EXPECT_EQ(panel->doubleButton->getParent(), panel->claimButton->getParent());
}

TEST_F(ResultsTest, AWatchedVideoPaysTheRewardAgainAndClaimsWithoutAnInterstitial) {
    setLevel(5);
    const long long coins = resource(1);
    // Battle 12 pays 150 coins when the panel loads, and the video pays the same again, which
    // makes 300 in all.
    FightWinLoosePanel* panel = fight(1, 12, 1);
    tapOn(panel->doubleButton);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "FightWinLoosePanel_DoubleReward");
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, panel);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), panel) << "the video has not been watched yet";
    // Called directly in place of a video that has been watched to its end. It pays, closes the
    // panel and asks for the next one without a press on the claim.
    panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(resource(1), coins + 150 + 150);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_FALSE(app()->interstitialOnReturn);
    EXPECT_EQ(opened, (std::vector<int>{116}));
}

// With a goal pending the claim asks for no panel and sets no interstitial, unlike an ordinary
// win. The mark is taken just before the press, so only a report made by the claim itself is
// counted.
TEST_F(ResultsTest, WithAGoalPendingTheClaimReportsTheBattleAndStaysOnTheIsland) {
    startTutorial(105);
    FightWinLoosePanel* panel = fight(1, 11, 1);
    ASSERT_NE(panel->findDescendant("imgTutorialArrow"), nullptr) << "the arrow points at the claim";
    const size_t from = mark();
    claim(panel);
    EXPECT_EQ(countSince(from, "Goal: report 105 \"11\" 1"), 1u);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(app()->interstitialOnReturn);
}

// The tutorial's last arrow, in the windows of the scale table's corners: through its whole bounce
// it points at the middle half of the claim, and a press there is the claim.
class ResultsInWindowsTest : public ResultsTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(ResultsInWindowsTest, TheTutorialsClaimArrowPointsAtTheMiddleOfTheClaim) {
    // SetUp has already launched a game in the usual window. It is let go before another one is
    // launched in the window under test.
    run.reset();
    launch(GetParam());
    startTutorial(105);
    FightWinLoosePanel* panel = fight(1, 11, 1);
    ASSERT_NE(panel->findDescendant("imgTutorialArrow"), nullptr);
    layout::Rules rules;
    // Tells the layout check which node is the pointer. Only its " points at " findings count
    // below, so other remarks on the layout do not fail this test.
    rules.pointer = [](const engine::Node* n) { return n->getName() == "imgTutorialArrow"; };
    // One bounce lasts 1.15 s.
    for (int frame = 0; frame < 36; ++frame) {
        for (const std::string& line : layout::check(panel, rules))
            if (line.find(" points at ") != std::string::npos)
                ADD_FAILURE() << "frame " << frame << ": " << line;
        // Thirty-six steps of 1/30 s make 1.2 s, a little more than one bounce, so the arrow is
        // checked in all parts of its movement.
        run->advance(1.0 / 30);
    }
    const size_t from = mark();
    run->tap(harness::Harness::centreOf(panel->claimButton));
    run->advance(0.5);
    EXPECT_EQ(countSince(from, "Goal: report 105 \"11\" 1"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultsInWindowsTest, ::testing::ValuesIn(kPlayWindows), playWindowName);

TEST_F(ResultsTest, ASpeakerOnScreenKeepsThePanelHidden) {
    // The speaker must be on screen before the fight ends, because the panel decides while loading
    // whether to show itself. Recording the win does not depend on that decision.
    hud()->addChild(SpeakerPanel::create("Well fought"), 2);
    FightWinLoosePanel* panel = fight(1, 11, 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(wins(11), 1) << "the fight is recorded all the same";
}

// A reward is a list of "type,amount" parts split by semicolons. "1,6900;3,570;2,2;0,420" is 6900
// coins, 570 food, 2 gems and 420 experience. The first battle at level 10 and the fifth at level
// 1 pay gems only.
TEST_F(ResultsTest, DailyWinsPayByBattleOrderAndPlayerLevel) {
    const struct {
        int order, level;
        const char* reward;
    } cases[] = {
        {5, 10, "1,11500;3,950;2,3;0,700"},
        {1, 10, "2,2"},
        {5, 1, "2,3"},
        {4, 7, "1,6900;3,570;2,2;0,420"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FightWinLoosePanel::dailyFightReward(c.order, c.level), c.reward)
            << c.order << " " << c.level;

    // The day's last win completes it: the panel is not opened again.
    DailyFightManager* daily = DailyFightManager::sharedManager();
    // Four wins are set in the object and written to its row, so the win of 1215 is the fifth and
    // completes the day.
    daily->myMap->completed_count = 4;
    daily->myMap->updateDatabase(daily->myMap->my_mapid);
    setLevel(10);
    const long long gems = resource(2);
    FightWinLoosePanel* panel = fight(1201, 1215, 1);
    // The same three gems that the table above gives for the fifth battle at level 10.
    EXPECT_EQ(resource(2), gems + 3);
    EXPECT_TRUE(panel->dailyAllDone);
    EXPECT_TRUE(daily->completedToday);
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=1201"), 5);
    claim(panel);
    EXPECT_EQ(run->scene()->findDescendant("DailyFightPanel"), nullptr);

    // A loss of another day's battle brings the daily panel back.
    daily->myMap->completed_count = 0;
    // Both marks of a finished day are taken back. With completedToday still set, the daily panel
    // would not be expected after the claim.
    daily->completedToday = false;
    panel = fight(1201, 1211, 0);
    claim(panel);
    EXPECT_NE(run->scene()->findDescendant("DailyFightPanel"), nullptr);
}

TEST_F(ResultsTest, TheDailyScreenShowsWhatWasPaidWhenTheRewardRaisesTheLevel) {
    // 700 experience lift a level-11 player with 12 000 to level 12, where the amounts would be
    // larger: the strip shows the amounts worked out before the payment, which are the ones paid.
    setLevel(11);
    DBUserInfo::sharedManager()->experience = 12000;
    DBUserInfo::sharedManager()->updateUserDatabase(DBUserInfo::sharedManager()->uid);
    const long long coins = resource(1), food = resource(3), gems = resource(2);
    FightWinLoosePanel* panel = fight(1201, 1215, 1);
    EXPECT_EQ(DBUserInfo::sharedManager()->levelid, 12);
    EXPECT_EQ(resource(1), coins + 11500);
    EXPECT_EQ(resource(3), food + 950);
    EXPECT_EQ(resource(2), gems + 3);
    EXPECT_EQ(resource(0), 12700);
    std::vector<std::string> shown;
    // The cells are direct children of the panel and stand in the order of the reward string:
    // coins, food, gems, experience.
    for (engine::Node* frame : panel->getChildren())
        if (frame->getName() == "imgRewardFrame")
            shown.push_back(
                static_cast<engine::Label*>(frame->getChildByName("lblRewardAmount"))->getString());
    EXPECT_EQ(shown, (std::vector<std::string>{"11500", "950", "3", "700"}));
}

TEST_F(ResultsTest, ChallengeAndTowerWins) {
    // The first challenge's series ends with its last battle.
    DBMyMap::insertMyMapData(DBMapInfo::create(1001).get(), 1, true);
    auto arena = DBMyMap::createWithMapId(1001);
    // With three wins counted, battle 1014 makes four and the series goes on. Battle 1015 then
    // ends it, and the count goes back to 0 where it would otherwise be five.
    arena->completed_count = 3;
    arena->updateDatabase(arena->my_mapid);
    FightWinLoosePanel* panel = fight(1001, 1014, 1);
    EXPECT_FALSE(panel->challenge1SeriesDone);
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=1001"), 4);
    claim(panel);
    panel = fight(1001, 1015, 1);
    EXPECT_TRUE(panel->challenge1SeriesDone);
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=1001"), 0);
    EXPECT_EQ(panel->claimButton->getParent()->getPosition().y,
              UiMetrics::winSize().height / 2 - 180 * UiMetrics::scale());
    claim(panel);

    // The second challenge without a reward dragon pays coins and food, once.
    DBMyMap::insertMyMapData(DBMapInfo::create(1002).get(), 1, true);
    const long long coins = resource(1), food = resource(3);
    panel = fight(1002, 1021, 1);
    EXPECT_EQ(resource(1), coins + 200);
    EXPECT_EQ(resource(3), food + 50);
    claim(panel);
    // The reward was paid when the panel loaded, so the claim must leave the coins where they
    // were.
    EXPECT_EQ(resource(1), coins + 200);

    // The tower: the floor rises after a win, and either way the tower panel comes back.
    DBMyMap::insertMyMapData(DBMapInfo::create(1101).get(), 1, true);
    // The claims above have recorded ids of their own, and only those of the two tower fights are
    // compared below.
    opened.clear();
    panel = fight(1101, 1111, 1);
    EXPECT_EQ(TowerOblivion::getTowerOblivionLevel(), 1);
    ASSERT_NE(panel->findDescendant("lblResult"), nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(panel->findDescendant("lblResult"))->getString(), "You win");
    claim(panel);
    panel = fight(1101, 1111, 0);
    EXPECT_EQ(TowerOblivion::getTowerOblivionLevel(), 1);
    EXPECT_EQ(static_cast<engine::Label*>(panel->findDescendant("lblResult"))->getString(), "You Loose");
    claim(panel);
    EXPECT_EQ(opened, (std::vector<int>{304, 304}));
}

TEST_F(ResultsTest, AChallengeDragonWithNoFreeNurseryGoesToTheInventory) {
    // The sample battle path, running at the test's date, its first step started; that step's
    // reward is the Pebble Dragon.
    Challenge::loadDatabaseFromText();
    ASSERT_EQ(
        sqlite3_exec(db::userDatabase(), "UPDATE challenge SET time_start='1-1-2026' WHERE challengeid=302",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    Challenge* challenge = Challenge::create(302);
    ASSERT_NE(challenge, nullptr);
    app()->currentGameNode->addChild(challenge);
    ASSERT_GE(challenge->units.size(), 2u);
    // The value "1" in ext2 marks a step as started. After the win the same mark is expected on
    // units[1].
    challenge->units[0]->ext2 = "1";
    challenge->units[0]->updateDatabase(challenge->units[0]->unit_id);
    ASSERT_EQ(challenge->units[0]->unit_resource, 3001);
    const std::string inventoryDragons = "SELECT COUNT(*) FROM my_product WHERE productid=3001 AND ext1='1'";
    const int stored = number(inventoryDragons);
    app()->selectedObjectIds = {2003, challenge->objectIndex};
    DBMyMap::insertMyMapData(DBMapInfo::create(1002).get(), 1, true);
    // Without a nursery the dragon waits in the inventory.
    auto nurseries = app()->nurseryProducts;
    // The copy taken above is put back for the second half of the test. With the list empty
    // getNurseryIndex() gives -1, which means no free slot.
    app()->nurseryProducts.clear();
    ASSERT_EQ(Nursery::getNurseryIndex(), -1);

    const long long coins = resource(1), gems = resource(2);
    FightWinLoosePanel* panel = fight(1002, 1021, 1);
    EXPECT_TRUE(panel->challenge2ProductWon);
    EXPECT_EQ(challenge->units[0]->unit_status, 1);
    EXPECT_EQ(challenge->units[1]->ext2, "1") << "the next step is started";
    // The island took the dragon into the inventory, free, and the path goes on.
    EXPECT_EQ(number(inventoryDragons), stored + 1);
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(number("SELECT component_status FROM challenge_component WHERE challenge_component_id=3021"),
              0);
    // Without a reward dragon this same battle pays 200 coins and 50 food. Here the dragon takes
    // their place, so the strip has no cells either.
    EXPECT_EQ(resource(1), coins) << "the dragon is the whole reward";
    EXPECT_EQ(resource(2), gems);
    EXPECT_NE(panel->findDescendant("spineRewardDragon"), nullptr);
    EXPECT_EQ(panel->findDescendant("imgRewardFrame"), nullptr);

    // The grant read the island's lists again; the nurseries are still taken.
    app()->nurseryProducts.clear();
    claim(panel);
    engine::Node* alert = alertOnScreen(run->scene());
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(run->dumpTree(alert).find("Your Dragon sent to inventory"), std::string::npos);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), panel) << "the panel waits for the answer";
    ASSERT_TRUE(taps::answer(*run, dynamic_cast<AlertView*>(alert), 0));
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    // Back on the battle path, with the inventory on top.
    engine::Node* path = hud()->getChildByName("Challenge2");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(opened, (std::vector<int>{402}));
    path->removeFromParentAndCleanup(true);

    // With a free nursery slot the claim goes on to place it from the inventory's last entry.
    app()->nurseryProducts = nurseries;
    ASSERT_NE(Nursery::getNurseryIndex(), -1);
    // Setting the status back to 0 lets the step be won again. The second win brings the inventory
    // to stored + 2, then the claim moves one dragon on to the eggs, which leaves stored + 1 and
    // one egg more.
    challenge->units[0]->unit_status = 0;
    const size_t eggs = app()->eggProducts.size();
    panel = fight(1002, 1021, 1);
    EXPECT_EQ(number(inventoryDragons), stored + 2);
    claim(panel);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    EXPECT_EQ(app()->eggProducts.back()->productid, 3001);
    EXPECT_EQ(number(inventoryDragons), stored + 1);
    challenge->removeFromParentAndCleanup(true);
    engine::AutoreleasePool::instance().drain();
}

TEST_F(ResultsTest, AnUnknownFightTypeRecordsNothingAndOffersAReturn) {
    const long long coins = resource(1);
    // The panel is made but not yet loaded, so the type changed on the next line is the one it
    // meets. Although the result is a win, it shows the defeat background and pays nothing.
    FightWinLoosePanel* panel = fight(1, 11, 1, false);
    scene->fightType = 7;
    run->advance(2.05);
    EXPECT_EQ(wins(11), 0);
    EXPECT_EQ(resource(1), coins);
    EXPECT_TRUE(events().empty());
    EXPECT_NE(panel->findDescendant("imgBgDefeat"), nullptr);
    ASSERT_NE(panel->claimButton, nullptr);
    claim(panel);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ResultsTest, ContinuingCostsThreeGemsAndRestartsTheFight) {
    // Both teams on the stage, so that the revived side has a fight to go on with.
    auto map = DBMapInfo::create(1);
    auto battles = DBBattleInfo::loadAllBattleForMapId(1);
    hud()->setFighter(1, map.get(), battles[0].get(), 0);
    FightWinLoosePanel* panel = fight(1, 11, 0);
    ASSERT_FALSE(scene->ownedHealth.empty());
    // Brings the gems to exactly 2 whatever the player had: from 100 gems it adds -98.
    DBResources::addResource(2, -static_cast<int>(resource(2)) + 2);
    // No button of the panel offers the continue: the fight's own call is all there is of it.
    panel->continueCallBack(nullptr);
    EXPECT_EQ(scene->ownedHealth[0], 0) << "two gems are not enough";
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), panel);

    // The third gem makes up the price. The continue then takes all three, restores the first
    // dragon's full health and removes the panel, while the scene stays on the island.
    DBResources::addResource(2, 1);
    panel->continueCallBack(nullptr);
    EXPECT_EQ(resource(2), 0);
    EXPECT_EQ(scene->ownedHealth[0], scene->ownedAttributes[0]->hp) << "revived";
    EXPECT_FALSE(scene->fightOver);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_NE(scene->getParent(), nullptr) << "the fight goes on";
}

// A cell takes up 150 + 15 s. With s = 1 and a width of 1000 that is 165: one cell stands at
// 482.5, two at 385 and 550, and three at 317.5, 482.5 and 647.5.
TEST_F(ResultsTest, TheRewardStripCentresItsCells) {
    const float s = UiMetrics::scale();
    const float w = UiMetrics::winSize().width;
    // One, two and three items: an odd count stands 15 s further right.
    const struct {
        const char* reward;
        std::vector<float> xs;
    } cases[] = {
        {"1,5", {w / 2 - (150 + 15 * s) / 2 + 50 + 15 * s}},
        {"1,5;0,2", {w / 2 - (150 + 15 * s) + 50, w / 2 + 50}},
        {"1,5;0,2;-1,3001",
         {w / 2 - (150 + 15 * s) * 1.5f + 50 + 15 * s, w / 2 - (150 + 15 * s) / 2 + 50 + 15 * s,
          w / 2 + (150 + 15 * s) / 2 + 50 + 15 * s}},
    };
    FightWinLoosePanel* panel = fight(1, 11, 0);
    for (const auto& c : cases) {
        // The children are copied first, because removing a cell changes the list that the loop
        // would be walking through.
        for (engine::Node* old :
             std::vector<engine::Node*>(panel->getChildren().begin(), panel->getChildren().end()))
            if (old->getName() == "imgRewardFrame") old->removeFromParentAndCleanup(true);
        panel->showRewardValue(c.reward);
        std::vector<float> xs;
        std::vector<std::string> icons;
        for (engine::Node* child : panel->getChildren())
            if (child->getName() == "imgRewardFrame") {
                xs.push_back(child->getPosition().x);
                icons.push_back(
                    static_cast<engine::Sprite*>(child->findDescendant("imgRewardIcon"))->getFileName());
            }
        ASSERT_EQ(xs.size(), c.xs.size()) << c.reward;
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], c.xs[i]) << c.reward << " cell " << i;
        if (xs.size() == 3) {
            EXPECT_EQ(icons[2], "Images/Fight/WinLoose/reward-icon-food.png") << "type -1";
        }
    }
}

// The win runs in a child process that dies halfway, and the parent then reads the database the
// child left. Had the win been written in separate steps, some of its rows would remain.
TEST_F(ResultsTest, AProcessKilledInsideAFirstWinLeavesAllOfItOrNone) {
    const int fightersBefore = number("SELECT count(*) FROM my_fighter");
    const std::string resourcesBefore = text("SELECT amount FROM resources ORDER BY resourceid");
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // An SQLite connection must not be used across a fork, so the child opens its own to the
        // same file and makes the game write through it. The hook below also sits on that
        // connection.
        sqlite3* own = nullptr;
        if (sqlite3_open((folder + "/database.sqlite").c_str(), &own) != SQLITE_OK) _exit(2);
        app()->UserDatabase = own;
        // Killed at the fourth opponent of the new map, well inside the win.
        static int seen = 0;
        sqlite3_update_hook(
            own,
            [](void*, int operation, const char*, const char* table, sqlite3_int64) {
                // The counter comes last in the condition, so it rises only for rows inserted into
                // my_fighter. SIGKILL cannot be caught, so nothing in the child gets to tidy up or
                // roll back.
                if (operation == SQLITE_INSERT && std::string(table) == "my_fighter" && ++seen == 4)
                    raise(SIGKILL);
            },
            nullptr);
        fight(1, 13, 1);
        // Reached only if the hook never struck. The child then ends normally, and WIFSIGNALED in
        // the parent fails. _exit keeps the child from running on into the rest of the test
        // program.
        _exit(0);
    }
    int status = 0;
    // Waits for the child to be gone before any row is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(wins(13), 0);
    EXPECT_EQ(number("SELECT isunlocked FROM my_map WHERE mapid=2"), 0);
    EXPECT_EQ(battleUnlocked(21), 0);
    EXPECT_EQ(number("SELECT count(*) FROM my_fighter"), fightersBefore);
    EXPECT_EQ(text("SELECT amount FROM resources ORDER BY resourceid"), resourcesBefore);

    // Run to its end, the same win leaves every row.
    fight(1, 13, 1);
    EXPECT_EQ(wins(13), 1);
    EXPECT_EQ(battleUnlocked(21), 1);
    // Five battles with three opponents each make the 15 new rows.
    EXPECT_EQ(number("SELECT count(*) FROM my_fighter"), fightersBefore + 15);
}

// The win's rows, its reward and the first win's free spin are one step: a failed write keeps
// none of them and shows no reward; the next win pays once with its spin.
TEST_F(ResultsTest, AFirstWinWhoseStepFailsKeepsNoneOfItAndShowsNoReward) {
    const long long coins = resource(1);
    FightWinLoosePanel* panel = nullptr;
    {
        // The refused insert is into settings_journal, not into a battle table, yet the battle's
        // rows and coins must go too. The refusal lasts only to the end of this block, so the
        // second fight can write.
        db_test::RefusedWrite refused(app()->UserDatabase, "INSERT", "settings_journal");
        panel = fight(1, 11, 1);
    }
    ASSERT_NE(panel, nullptr);
    // Settings are read again, so the check of SpinValue sees what was stored and not a value left
    // in memory.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(wins(11), 0);
    EXPECT_EQ(battleUnlocked(12), 0);
    EXPECT_EQ(resource(1), coins);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SpinValue", 0), 0);
    EXPECT_FALSE(panel->spinEarned);
    EXPECT_EQ(panel->findDescendant("imgStarFront"), nullptr);
    EXPECT_EQ(panel->findDescendant("btnClaimDouble"), nullptr);
    // Taken away directly, without a claim, so that the next fight starts with a panel of its own.
    panel->removeFromParentAndCleanup(true);

    panel = fight(1, 11, 1);
    EXPECT_EQ(wins(11), 1);
    EXPECT_EQ(battleUnlocked(12), 1);
    EXPECT_EQ(resource(1), coins + 100);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SpinValue", 0), 1);
}
