// The island's HUD: its panel router, the battle start and team, the purchase question, the
// interstitial rule, the facts it passes to the Java side, and what the island does right after
// the switch from the loading scene.
#include "island/GameHud.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "book/DragonBookPanel.h"
#include "bridges/config/TagManager.h"
#include "challenges/Challenge.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "habitats/Nursery.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "panels/FarmProductList.h"
#include "panels/StandInsCatalogue.h"
#include "ui/AlertView.h"
#include "ui/MovieTheaterPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/UiHooks.h"
#include "ui/VELKMenu.h"

namespace {

// Runs the HUD as the game does, through panel ids, battle starts, alerts and ad requests, and
// judges it by the nodes it adds, the log lines it writes, the rows in the user database and the
// calls recorded by the Java bridge. The application object, the singletons and the recorded calls
// are shared along a test, so steps put back what they changed or clear the calls before the next
// check. Popups are removed between cases because the checks count or look up children of the HUD.
// Tutorials are started and ended through the goal, since several paths behave differently while
// one is active.
class GameHudTest : public HudTest {
  protected:
    // Buttons carry their index as tag, counted from 0 in the order of the titles. The return
    // inside the loop matters: the tap can destroy the very child list being walked.
    void pressAlertButton(AlertView* a, int index) {
        // The alert goes with the answer: nothing of it is read afterwards.
        for (engine::Node* child : a->getButtonMenu()->getChildren())
            if (child->getTag() == index) return tapOn(child);
        ADD_FAILURE() << "the alert has no button " << index;
    }
    // Counts direct children only. A lookup by name would find one match and hide a duplicate.
    size_t childrenNamed(const std::string& name) const {
        size_t n = 0;
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == name) ++n;
        return n;
    }
    // The first log line from a mark on that holds the text; past the end when none.
    static size_t lineOf(size_t from, const std::string& text) {
        // The search starts at the mark, so lines left by earlier steps of the same test cannot
        // match.
        const auto& lines = engine::Log::lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        // A missing text ranks behind each real line, so an order check fails when the text
        // expected first was not logged.
        return lines.size() + 1;
    }
    static int rowCount(const std::string& sql) {
        db::Statement statement(db::userDatabase(), sql.c_str());
        // The answer is -1 when the statement yields no row, which keeps a failed query apart from
        // a count of 0.
        return statement.stepRow() ? statement.columnInt(0) : -1;
    }
    // Gives the setString calls as key=value in the order they were made; calls of other methods
    // are left out.
    std::vector<std::string> javaStrings() const {
        std::vector<std::string> pairs;
        for (const auto& call : java::Bridge::calls())
            if (call.method == "setString") pairs.push_back(call.args.at(0) + "=" + call.args.at(1));
        return pairs;
    }
};

TEST_F(GameHudTest, EveryIdOfTheTableOpensItsPanelAtItsDepthAndOtherIdsNothing) {
    launch();
    // Panel 104 fights the battle of the key, as a battle start writes it.
    app()->battleKey = "1,11";
    DBUserInfo::sharedManager()->levelid = 9;
    // The depth is the panel's local z-order on the HUD.
    struct Case {
        int id;
        const char* name;
        int depth;
    } cases[] = {{103, "MapList_2", 1},        {104, "FightDragon_2", 1},   {105, "ProductFeedPanel_2", 1},
                 {106, "ProductInfoPanel", 1}, {107, "FarmProductList", 1}, {108, "CrossBreedPanel", 1},
                 {109, "GoalList_2", 3},       {110, "SettingsPanel", 2},   {111, "LevelUpdatePanel", 1},
                 {112, "DailyBonusPanel", 1},  {113, "GoalPanel", 2},       {114, "RateUsPanel", 1},
                 {115, "EggHatchPanel", 1},    {116, "MapSubList_2", 1},    {301, "MovieTheaterPanel", 1000},
                 {302, "PortalPanel", 1},      {303, "ShipPanel", 1},       {304, "TowerOblivionPanel", 1},
                 {401, "InstantPanel", 1},     {501, "SpinPanel", 1},       {601, "AdsPackChest", 1},
                 {602, "InAppCollection", 1},  {603, "InAppSmallPanel", 1}, {604, "InAppPack2", 1},
                 {701, "DragonBookPanel", 1},  {901, "MoreAppsPanel", 1},   {902, "PlayerProfile", 1},
                 {903, "SelectAvatar", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = hud()->getChildren().size();
        // The breeding panel opens on the selected breeding lab.
        if (c.id == 108) GameApplication::sharedApplication()->selectedObjectIds = {12, 0};
        // The dragon panel opens on a dragon of a habitat: the new player's first.
        if (c.id == 105) GameApplication::sharedApplication()->selectedObjectIds = {5, 0, 0};
        // The egg hatch panel opens on a hatched dragon of a nursery: one is laid in for it.
        Nursery* nursery = c.id == 115 ? dynamic_cast<Nursery*>(app()->nurseryObjects.at(0)) : nullptr;
        // The nursery does not hold the dragon itself but an index into two application lists that
        // run in parallel, so both get an entry before the index is stored. The third number of
        // the selection is the place within the nursery's own egg list.
        if (nursery) {
            app()->eggProductInfos.push_back(DBProduct::getProductInfo(3002));
            app()->eggProducts.push_back(std::make_shared<DBMyProduct>());
            nursery->eggList.push_back(static_cast<int>(app()->eggProductInfos.size()) - 1);
            app()->selectedObjectIds = {11, 0, static_cast<int>(nursery->eggList.size()) - 1};
        }
        hud()->loadStorePanel(c.id);
        // The book's opening completes the goal of opening it, whose notice comes first.
        if (c.id == 701)
            if (engine::Node* notice = hud()->getChildByName("GoalNotification")) notice->removeFromParent();
        engine::Node* panel = hud()->getChildren().empty() ? nullptr : hud()->getChildren().back();
        // The child count must grow by exactly one. This stops the test before the pointer is
        // read, as the last child would otherwise be an older node or null.
        ASSERT_EQ(hud()->getChildren().size(), before + 1);
        EXPECT_EQ(panel->getName(), c.name);
        EXPECT_EQ(panel->getLocalZOrder(), c.depth);
        panel->removeFromParent();
        // The laid-in egg is taken out of the three lists again, so the panels after this one meet
        // the application as it was.
        if (nursery) {
            nursery->eggList.pop_back();
            app()->eggProductInfos.pop_back();
            app()->eggProducts.pop_back();
        }
        run->advance(0.5);
    }
    // The inventory's close button stands on the HUD beside it.
    {
        const size_t before = hud()->getChildren().size();
        hud()->loadStorePanel(402);
        engine::Node* panel = hud()->getChildByName("InventoryPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 1);
        // The panel and its close button are two children of the HUD, and removing the panel has
        // to take the button along.
        EXPECT_EQ(hud()->getChildren().size(), before + 2);
        panel->removeFromParent();
        EXPECT_EQ(hud()->getChildren().size(), before);
    }
    const size_t before = hud()->getChildren().size();
    const size_t from = mark();
    // These include the neighbours of the range 103 to 116, zero and a negative id. An unknown id
    // adds no node and writes no HUD log line.
    for (int id : {0, 3, 5, 7, 10, 102, 117, 300, 605, 904, -1})
        hud()->loadStorePanel(id);
    EXPECT_EQ(hud()->getChildren().size(), before);
    EXPECT_EQ(countSince(from, "GameHud"), 0u);
}

TEST_F(GameHudTest, TheStoreShellIsOneNodeAndOnePanelsOpenOnlyOnce) {
    launch();
    hud()->loadStorePanel(2);
    hud()->loadStorePanel(2);
    // The second request for the same id finds the shell open and adds no second one.
    EXPECT_EQ(childrenNamed("MainStorePanel"), 1u);
    MainStorePanel* shell = MainStorePanel::getInstance();
    ASSERT_NE(shell, nullptr);
    // The currency tab is the fifth; the dragons are the first.
    EXPECT_EQ(shell->selectedTab, 4);
    hud()->loadStorePanel(1);
    hud()->loadStorePanel(9);
    hud()->loadStorePanel(8);
    EXPECT_EQ(childrenNamed("MainStorePanel"), 1u);
    // The three ids in between reuse the open shell and only move it to another tab.
    EXPECT_EQ(MainStorePanel::getInstance(), shell);
    EXPECT_EQ(shell->selectedTab, 0);
    // A closed shell is gone; the next one is built afresh.
    shell->crossCallBack(nullptr);
    EXPECT_EQ(childrenNamed("MainStorePanel"), 0u);
    EXPECT_EQ(MainStorePanel::getInstance(), nullptr);
    hud()->loadStorePanel(1);
    EXPECT_NE(hud()->getChildByName("MainStorePanel"), nullptr);
    MainStorePanel::getInstance()->crossCallBack(nullptr);

    // The goal panel deselects first, which closes the crop list: it opens before the list.
    for (int id : {113, 113, 107, 107, 110, 110})
        hud()->loadStorePanel(id);
    EXPECT_EQ(childrenNamed("FarmProductList"), 1u);
    EXPECT_EQ(childrenNamed("SettingsPanel"), 1u);
    EXPECT_EQ(childrenNamed("GoalPanel"), 1u);

    // A new dragon book replaces the open one.
    hud()->loadStorePanel(701);
    // Kept only to compare addresses: the second request frees the HUD of this book.
    DragonBookPanel* first = DragonBookPanel::sharedManager();
    hud()->loadStorePanel(701);
    EXPECT_EQ(childrenNamed("DragonBookPanel"), 1u);
    EXPECT_NE(DragonBookPanel::sharedManager(), nullptr);
    EXPECT_NE(DragonBookPanel::sharedManager(), first);
}

TEST_F(GameHudTest, TheLevelUpWaitsForTheTutorialAndTheFightSceneFollowsTheVariant) {
    launch();
    // Panel 104 fights the battle of the key, as a battle start writes it.
    app()->battleKey = "1,11";
    DBUserInfo::sharedManager()->levelid = 9;
    Goal* goal = startTutorial(203);
    // While the tutorial has goals left, the request for the level-up panel is dropped, so the
    // test has to ask again after clearing them.
    hud()->loadStorePanel(111);
    EXPECT_EQ(hud()->getChildByName("LevelUpdatePanel"), nullptr);
    goal->tutorialGoals.clear();
    run->advance(0.02);
    hud()->loadStorePanel(111);
    EXPECT_NE(hud()->getChildByName("LevelUpdatePanel"), nullptr);

    // A null scene means that neither fight scene may open for that variant.
    struct Case {
        int variant;
        const char* scene;
    } cases[] = {{1, "FightDragon_2"},
                 {5, "FightDragon_2"},
                 {2, "FightDragon_Auto"},
                 {3, "FightDragon_Auto"},
                 {4, "FightDragon_Auto"},
                 {6, nullptr},
                 {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        app()->appVariant = c.variant;
        hud()->loadStorePanel(104);
        // Both names are checked for each variant, so the wrong scene opening beside the right one
        // is caught too.
        for (const char* name : {"FightDragon_2", "FightDragon_Auto"}) {
            engine::Node* scene = hud()->getChildByName(name);
            // The null test comes first because a std::string must not be built from a null
            // pointer.
            EXPECT_EQ(scene != nullptr, c.scene && std::string(c.scene) == name) << name;
            // A scene left on the HUD would be found again under the next variant.
            if (scene) scene->removeFromParent();
        }
    }
}

TEST_F(GameHudTest, ABattleGetsItsKeyItsEventAndChallengeOpponentsOnlyFromASelectedChallenge) {
    launch();
    const auto map = DBMapInfo::create(3);
    const auto battle = DBBattleInfo::create(12);
    // Launching has made calls of its own; without clearing them the event could be an older one.
    java::Bridge::clearCalls();
    hud()->startBattle(1, map.get(), battle.get(), 1);
    // The key is the map id and the battle id joined by a comma, here 3 and 12. The first
    // argument, 1, is not part of it.
    EXPECT_EQ(app()->battleKey, "3,12");
    bool reported = false;
    for (const auto& call : java::Bridge::calls())
        for (const std::string& arg : call.args)
            reported = reported || arg.find("gaeStageSelect") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_NE(hud()->getChildByName("FightDragon_2"), nullptr);
    // Opponents are fighter rows with ownership 2 under the battle's id. A failed query counts as
    // -1 and fails this check as well.
    EXPECT_GT(rowCount("SELECT COUNT(*) FROM my_fighter WHERE ownership=2 AND battleid=12"), 0);

    // The first battle of the challenge map gets its opponents only when a challenge is selected.
    Challenge::loadDatabaseFromText();
    Challenge* challenge = Challenge::create(301);
    ASSERT_NE(challenge, nullptr);
    // Entering the scene is what puts the challenge on the application's list, as the next check
    // shows.
    app()->currentGameNode->addChild(challenge);
    ASSERT_EQ(app()->challengeObjects, std::vector<Challenge*>{challenge});
    const std::string arena = "SELECT COUNT(*) FROM my_fighter WHERE ownership=2 AND battleid=1011";
    // Three starts of the same battle differ only in the selection: empty, then 3 first, then 2003
    // first. Only the last one writes opponents for battle 1011.
    app()->selectedObjectIds.clear();
    hud()->startBattle(1001, map.get(), battle.get(), 0);
    app()->selectedObjectIds = {3, 0};
    hud()->startBattle(1001, map.get(), battle.get(), 0);
    EXPECT_EQ(rowCount(arena), 0);
    EXPECT_EQ(app()->battleKey, "3,12");
    app()->selectedObjectIds = {2003, 0};
    hud()->startBattle(1001, map.get(), battle.get(), 0);
    EXPECT_GT(rowCount(arena), 0);
    challenge->removeFromParentAndCleanup(true);
    // Draining the pool by hand carries out releases that would otherwise wait, so the list can be
    // checked at once.
    engine::AutoreleasePool::instance().drain();
    EXPECT_TRUE(app()->challengeObjects.empty());
    app()->selectedObjectIds.clear();

    // A battle without its rows starts nothing.
    app()->battleKey.clear();
    hud()->startBattle(1, nullptr, battle.get(), 0);
    EXPECT_EQ(app()->battleKey, "");
}

// Dragons of the given levels, each with a fighter row of its own in no team.
void ownDragons(GameApplication* a, std::initializer_list<int> levels) {
    // The two lists run in parallel: a dragon and its fighter share the same index and are also
    // tied by the product id.
    a->dragonProducts.clear();
    a->dragonFighters.clear();
    int n = 0;
    for (int level : levels) {
        auto dragon = std::make_shared<DBMyProduct>();
        // The stored level counts four steps to one level, so a dragon of level 5 is stored as 20.
        dragon->my_level = 4 * level;
        dragon->my_productid = 900 + n;
        a->dragonProducts.push_back(dragon);
        std::shared_ptr<DBMyFighter> fighter = DBMyFighter::create();
        fighter->my_productid = dragon->my_productid;
        fighter->ownership = 1;
        // Team "0" and order "0" put the fighter in no team and at no place.
        fighter->team_info = "0";
        fighter->fighter_order = "0";
        // The row must exist before a team is built, since the test later reads the team back from
        // the database.
        fighter->insertIntoDatabase();
        a->dragonFighters.push_back(fighter);
        ++n;
    }
}

TEST_F(GameHudTest, TheTeamTakesTheFirstDragonsOfLevelFourAndStopsWhenFull) {
    launch();
    const auto map = DBMapInfo::create(1);
    const auto battle = DBBattleInfo::create(11);
    app()->teamSize = 3;

    // Only the first three dragons are looked at for the three places. Level 2 is too low and its
    // place is not passed on, so two join and the level 9 dragon in fourth position stays out.
    ownDragons(app(), {5, 2, 6, 9});
    auto team = hud()->setFighter(1, map.get(), battle.get(), 0);
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(DBMyFighter::getFighterOrder(app()->dragonFighters[0].get(), 1), 1);
    EXPECT_FALSE(DBMyFighter::isInteam(app()->dragonFighters[1].get(), 1));
    // The order is the dragon's position in the list plus one: index 2 gives 3, although it is
    // only the second to join.
    EXPECT_EQ(DBMyFighter::getFighterOrder(app()->dragonFighters[2].get(), 1), 3);
    EXPECT_FALSE(DBMyFighter::isInteam(app()->dragonFighters[3].get(), 1));
    // Written through.
    const auto stored = DBMyFighter::create(app()->dragonFighters[2]->my_fighterid);
    EXPECT_TRUE(DBMyFighter::isInteam(stored.get(), 1));
    EXPECT_GT(rowCount("SELECT COUNT(*) FROM my_fighter WHERE ownership=2 AND battleid=11"), 0);

    // A team of two (dragons 4 and 5) takes one more, not three.
    ownDragons(app(), {4, 4, 4, 7, 7});
    for (size_t i : {3u, 4u}) {
        DBMyFighter::addFighterInTeam(app()->dragonFighters[i].get(), 1);
        // Indexes 3 and 4 become places 1 and 2.
        DBMyFighter::setFighterOrder(app()->dragonFighters[i].get(), 1, static_cast<int>(i) - 2);
    }
    team = hud()->setFighter(1, map.get(), battle.get(), 0);
    EXPECT_EQ(team.size(), 3u);
    EXPECT_TRUE(DBMyFighter::isInteam(app()->dragonFighters[0].get(), 1));
    EXPECT_FALSE(DBMyFighter::isInteam(app()->dragonFighters[1].get(), 1));
    // A full team is left as it is.
    EXPECT_EQ(hud()->setFighter(1, map.get(), battle.get(), 0).size(), 3u);
    app()->dragonProducts.clear();
    app()->dragonFighters.clear();
}

TEST_F(GameHudTest, AShortCurrencyAsksWhetherToBuySomeAndYesOpensTheCurrencyStore) {
    launch();
    // A new player has 1000 coins, so this leaves 50, too few for the 100 asked for below.
    DBResources::addResource("1,-950");
    ASSERT_EQ(DBResources::amountOfResource(1), 50);
    // As the row layer asks it, through the installed reports.
    EXPECT_FALSE(DBResources::isResourcesAvailable("1,100", true));
    AlertView* a = onlyAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTitle(), "Can't Purchase!");
    EXPECT_EQ(a->getMessage(), "You don't have 100 coins. Do you want to buy some coins?");
    EXPECT_EQ(a->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(a->alertTag, GameHud::kPurchaseAlertTag);
    // Index 0 is "NO": the alert goes and no store opens.
    pressAlertButton(a, 0);
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(MainStorePanel::getInstance(), nullptr);

    // "YES" while the newer feed panel asked: it closes first, then the store opens on tab 2.
    app()->selectedObjectIds = {5, 0, 0};
    hud()->loadStorePanel(105);
    ASSERT_NE(hud()->getChildByName("ProductFeedPanel_2"), nullptr);
    // The open feed panel has registered itself as the one to close before the store opens. The id
    // it registers, 116, differs from the 105 that opened it.
    EXPECT_EQ(app()->resourcePromptPanelId, 116);
    hud()->inAppPurchaseCallBack("1,100", 0);
    const size_t from = mark();
    pressAlertButton(onlyAlert(), 1);
    EXPECT_EQ(hud()->getChildByName("ProductFeedPanel_2"), nullptr);
    // The registration is cleared with the panel; a pointer kept here would refer to a node that
    // is gone.
    EXPECT_EQ(app()->resourcePromptPanelId, -1);
    EXPECT_EQ(app()->resourcePromptPanel, nullptr);
    // Both steps happen within one tap, so their order can only be seen in the log.
    EXPECT_LT(lineOf(from, "ProductFeedPanel_2: closed"), lineOf(from, "MainStorePanel: tab 2"));
    ASSERT_NE(MainStorePanel::getInstance(), nullptr);
    EXPECT_EQ(MainStorePanel::getInstance()->getParent(), hud());
    EXPECT_EQ(MainStorePanel::getInstance()->selectedTab, 4);
    // An alert of another tag changes nothing.
    MainStorePanel::getInstance()->removeFromParent();
    // Button 1 is the place of "YES", so it is the tag alone that keeps the store closed.
    hud()->alertViewCallBack(2, 1);
    EXPECT_EQ(MainStorePanel::getInstance(), nullptr);
}

TEST_F(GameHudTest, AGemShortageOffersTheMovieTheatreFourTimesInFive) {
    launch();
    int theatres = 0;
    int alerts = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // The draw is looked at in advance and the seed set again, so the call below draws the
        // same number. This holds only as long as that call's first draw is the one that decides.
        engine::seedRandom(seed);
        // A remainder of 0 brings the alert, the other four remainders bring the theatre.
        const bool offered = engine::arc4random() % 5 != 0;
        engine::seedRandom(seed);
        // The cost lists two pairs, 60 of type 2 and 5 of type 1. The question names the first.
        hud()->inAppPurchaseCallBack("2,60,1,5");
        auto* theatre = dynamic_cast<MovieTheaterPanel*>(hud()->getChildByName("MovieTheaterPanel"));
        EXPECT_EQ(theatre != nullptr, offered);
        EXPECT_EQ(onlyAlert() != nullptr, !offered);
        // Whichever popup came is removed, so the next seed starts with neither on the HUD.
        if (theatre) {
            EXPECT_EQ(theatre->getLocalZOrder(), 1000);
            theatre->removeFromParent();
            ++theatres;
        } else if (AlertView* a = onlyAlert()) {
            EXPECT_EQ(a->getMessage(), "You don't have 60 bucks. Do you want to buy some bucks?");
            a->removeFromParent();
            ++alerts;
        }
    }
    EXPECT_GT(theatres, alerts);
    // A cost that names no currency asks nothing.
    for (const char* cost : {"", "9,5", "abc"})
        hud()->inAppPurchaseCallBack(cost, 5);
    EXPECT_EQ(onlyAlert(), nullptr);
}

TEST_F(GameHudTest, InterstitialsFollowTheirPercentageUnlessForcedAndNeverInATutorial) {
    launch();
    // Adds one for each recorded call that shows an ad; the comparison counts as 0 or 1.
    auto shows = [] {
        int n = 0;
        for (const auto& call : java::Bridge::calls())
            n += call.method == "showInterstitialAd";
        return n;
    };
    // The bridge is told to report a loaded ad, so only the draw, the force flag and the tutorial
    // decide.
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isInterstitialAdLoaded", "true");
    const int percentage = TagManager::getInterstitialPercentage();
    // The cases below are laid out around 75, so another percentage would make them meaningless.
    ASSERT_EQ(percentage, 75);
    struct Case {
        bool force;
        uint32_t draw;
        int shown;
    } cases[] = {{false, 74, 1}, {false, 75, 0}, {false, 199, 0}, {false, 100, 1}, {true, 99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        java::Bridge::clearCalls();
        hud()->showInterstitialAd(c.force, c.draw);
        EXPECT_EQ(shows(), c.shown);
    }
    EXPECT_EQ(InterstitialAdsMaaager::sharedManager()->placementTag, "Interstitial");
    EXPECT_EQ(InterstitialAdsMaaager::sharedManager()->delegate, hud());

    startTutorial(206);
    java::Bridge::clearCalls();
    // Forced and with a draw of 0 this would show an ad twice over, so the tutorial outranks both.
    hud()->showInterstitialAd(true, 0);
    EXPECT_EQ(shows(), 0);
}

TEST_F(GameHudTest, TheJavaSideHearsThePlayerAndTheScreen) {
    launch();
    java::Bridge::clearCalls();
    hud()->updateUserInfo("X");
    // The whole list is compared, so the order and the absence of further strings count too. The
    // battle is empty because none has been started.
    EXPECT_EQ(javaStrings(),
              (std::vector<std::string>{"LastClass=X", "SelectedTool=1", "SelectedBattle=", "UserLevel=1"}));

    // The session number reaches the Java side from this setting.
    engine::UserDefault::getInstance()->setIntegerForKey("numberOfSessionPlayed", 4);
    java::Bridge::clearCalls();
    hud()->loggedUser();
    std::vector<std::string> methods;
    for (const auto& call : java::Bridge::calls())
        methods.push_back(call.method);
    // Guards the two index reads below, which would run past the end of a shorter list.
    ASSERT_GE(methods.size(), 3u);
    // The device id has to be fetched before the user identifier is set.
    EXPECT_EQ(methods[0], "getDeviceUDID");
    EXPECT_EQ(methods[1], "setUserIdentifier");
    EXPECT_EQ(javaStrings(), (std::vector<std::string>{"SessionNo=4"}));
}

TEST_F(GameHudTest, TheHudStartsItsGoalsItsBonusNodeAndLeavesWithTheScoreBar) {
    launch();
    run->advance(0.3);
    EXPECT_NE(hud()->getChildByName("Goal"), nullptr);
    EXPECT_NE(hud()->getChildByName("DailyBonusNode"), nullptr);
    EXPECT_NE(bar()->bottomBar, nullptr);
    EXPECT_TRUE(app()->hudReady);

    GameHud* old = hud();
    // The extra reference keeps the HUD alive through its removal, so the cleared pointers below
    // come from leaving the scene and not from its destruction.
    old->retain();
    old->removeFromParentAndCleanup(true);
    EXPECT_EQ(app()->currentHud, nullptr);
    EXPECT_EQ(VELKScoreBar::sharedManager(), nullptr);
    EXPECT_EQ(Goal::sharedManager(), nullptr);
    old->release();
}

TEST_F(GameHudTest, ResetScoreBarEndsTheObjectMenuAndReplaysTheTutorialStep) {
    launch();
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create("Images/Button/btn-move", "move"));
    VELKMenu::create(items);
    ASSERT_NE(VELKMenu::sharedManager(), nullptr);
    // Alerts and the object bar land on the real HUD.
    EXPECT_EQ(UiHooks::hudNode(), hud());
    Goal* goal = startTutorial(206);
    // A value other than 0 is planted, so the reset can be seen.
    goal->arrowTarget = 3;
    const size_t from = mark();
    hud()->resetScoreBar();
    run->advance(0.1);
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    EXPECT_EQ(goal->arrowTarget, 0);
    // Exactly one line: the tutorial step is replayed, and not twice.
    EXPECT_EQ(countSince(from, "Goal: tutorial step of goal type 206"), 1u);
}

TEST_F(GameHudTest, AfterTheSwitchTheIslandPaysTheCollectionAndQueuesTheStartUpPopups) {
    launch();
    ASSERT_NE(hud()->getChildByName("StartUpPanel"), nullptr);
    // With the new-look notice the queue is not put on the HUD.
    hud()->getChildByName("StartUpPanel")->removeFromParent();

    // A stored collection makes the island open the collection panel on its own.
    engine::UserDefault::getInstance()->setStringForKey("InAppCollection", "1,100");
    app()->newLookPending = true;
    // This word is set into the message of the notice, in "Your habitat's and Dragon".
    app()->themeWord = "Dragon";
    // Called by hand, now that the stored collection and the pending notice are in place.
    app()->currentGameNode->gameScenceLoadCompleted();
    EXPECT_NE(hud()->getChildByName("InAppCollection"), nullptr);
    // The flag is used up by showing the notice, so another load does not repeat it.
    EXPECT_FALSE(app()->newLookPending);
    EXPECT_EQ(hud()->getChildByName("StartUpPanel"), nullptr);
    AlertView* a = onlyAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTitle(), "New Look!!!");
    EXPECT_EQ(a->getMessage(), "Your game got new look. Your habitat's and Dragon is sent to inventory.");
    EXPECT_EQ(a->getButtonTitles(), (std::vector<std::string>{"Go To Inventory"}));
    EXPECT_EQ(a->alertTag, GameHud::kNewLookAlertTag);
    // The only button has index 0 and leads to the inventory.
    pressAlertButton(a, 0);
    EXPECT_NE(hud()->getChildByName("InventoryPanel"), nullptr);
}

TEST_F(GameHudTest, TheIslandMovesToAFarPointAtItsOwnSpeedAndIgnoresANearOne) {
    launch();
    GameNode* island = app()->currentGameNode;
    const engine::Vec2 offset = island->scrollView->getContentOffset();
    // The point now in the middle, moved 3000 points right: 3000 away, 2 s at 1500 a second.
    const engine::Vec2 middle = island->convertToNodeSpace(engine::Vec2(960, 540));
    size_t from = mark();
    // A point 150 away counts as near: no movement starts and nothing is logged.
    island->setFocusOnPoint(middle + engine::Vec2(150, 0), -1, false);
    EXPECT_EQ(countSince(from, "GameNode: focus"), 0u);
    island->setFocusOnPoint(middle + engine::Vec2(3000, 0), -1, false);
    EXPECT_EQ(countSince(from, "over 2 s"), 1u);
    run->advance(1.0);
    // Halfway through the two seconds the island must still be short of its goal; a jump would
    // already be there.
    EXPECT_GT(island->scrollView->getContentOffset().x, offset.x - 3000);
    // Together 2.1 seconds, just past the end of the movement.
    run->advance(1.1);
    // Moving the view to the right lowers the content offset, hence minus 3000.
    EXPECT_NEAR(island->scrollView->getContentOffset().x, offset.x - 3000, 0.5);
}

}  // namespace
