// The challenges in a running game: the island object and the HUD buttons, the countdown's end,
// the panels of the four types, the battle strip and the reward grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DBMyMap.h"
#include "bridges/ads/VideoAdsManager.h"
#include "challenges/Challenge.h"
#include "challenges/Challenge1.h"
#include "challenges/Challenge1MapList.h"
#include "challenges/Challenge2.h"
#include "challenges/Challenge3.h"
#include "challenges/Challenge4.h"
#include "challenges/Challenge4UnitPanel.h"
#include "challenges/ChallengePanelParts.h"
#include "challenges/DBChallengeResources.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/event.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "island/VELKTiledMap.h"
#include "java/classes.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

// 31 March 2026, 23:59:00 UTC.
constexpr int64_t kMarchEnd = 1775001540;

// Drives a launched game from both ends: the helpers write challenge rows with SQL, restoreAt
// turns them into live challenges, and the lookups read nodes, labels and table values back. A
// test that adds rows therefore restores twice, once to import the package's definitions and once
// to pick up its own rows. An ASSERT inside a helper leaves that helper alone, so the test body
// goes on after it.
class ChallengeSceneTest : public HudTest {
  protected:
    // Starts the game on the fixture's own data folder at a chosen moment, for tests that depend
    // on a date. The wait for the scene's log text is needed because the database and HUD helpers
    // work on the running island.
    void launchAt(int64_t clock) {
        harness::Options options;
        options.data = folder;
        options.keepData = true;
        options.clock = clock;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(run->waitForText("scene GameNode", 30));
    }
    void exec(const std::string& sql) const {
        ASSERT_EQ(sqlite3_exec(app()->UserDatabase, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql;
    }
    // Reads the first column of the first row as a number. A query that fails or finds no row
    // gives -1, so a test that expects 0 also proves that the row exists. Text columns such as
    // ext3 are converted by SQLite, so '5' reads as 5.
    int number(const std::string& sql) const {
        sqlite3_stmt* s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(app()->UserDatabase, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }
    // The definitions are imported by the first restore; rows added afterwards join at the next.
    void restoreAt(int level) {
        // The level goes in before the restore, because the restore picks the challenges by it:
        // 304 is live at level 8 but not at level 1.
        DBUserInfo::sharedManager()->levelid = level;
        Challenge::restoreAllChallenge();
    }
    // Finds a live challenge by its id, or gives nullptr when the last restore left it out. Tests
    // look a challenge up again after a restore or an ending instead of keeping the old pointer.
    Challenge* challenge(int id) const {
        for (Challenge* c : app()->challengeObjects)
            if (c->challengeId() == id) return c;
        return nullptr;
    }
    // Inserts a challenge row with the columns the tests vary and zeros elsewhere. Tests bound it
    // either by levels, as in "1,99" with both dates left at "0", or by dates, as in level "0"
    // with "1-3-2026" to "31-3-2026".
    void addChallenge(int id, int type, const std::string& level, const std::string& start = "0",
                      const std::string& end = "0") {
        exec("INSERT INTO challenge VALUES(" + std::to_string(id) + ",'Test " + std::to_string(id) + "'," +
             std::to_string(type) + ",0,0,'" + level + "','" + start + "','" + end +
             "','0','0','0','0',0,'0','0','0','0','0','0','0','0','0')");
    }
    // Adds one step of a challenge: a component with its place in the order and the product it
    // gives as reward. It becomes visible to the game at the next restore.
    void addComponent(int id, int challengeId, int order, const std::string& reward = "3006") {
        exec("INSERT INTO challenge_component VALUES(" + std::to_string(id) + "," +
             std::to_string(challengeId) + ",'c','" + reward + "',0,0,'0'," + std::to_string(order) +
             ",'d',0,0,'0','0','0','0','0','0','0','0','0')");
    }
    // Adds one task of a component. The resource number selects the kind of task and the value is
    // its goal, so 5 with 3 asks for three videos. On a battle path the units are the battles and
    // the value stays 0.
    void addUnit(int id, int component, int resource, int value, int order) {
        exec("INSERT INTO challenge_unit VALUES(" + std::to_string(id) + "," + std::to_string(component) +
             "," + std::to_string(resource) + "," + std::to_string(value) + "," + std::to_string(order) +
             ",'0',0,'0','0','0','0','0','0','0','0','0')");
    }
    template <class T>
    T* node(engine::Node* root, const std::string& name) const {
        return dynamic_cast<T*>(root->findDescendant(name));
    }
    std::string text(engine::Node* root, const std::string& name) const {
        auto* label = node<engine::Label>(root, name);
        return label ? label->getString() : "<none>";
    }
    // The tap closes `panel` and lays one egg of `product` in the nursery.
    template <class Tap>
    void expectTapLaysAnEgg(Tap&& tap, const char* panel, int product) {
        // The count is taken before the tap, so the check is for exactly one more egg, whatever
        // the nursery already held.
        const size_t eggs = app()->eggProducts.size();
        ASSERT_TRUE(tap());
        EXPECT_EQ(hud()->getChildByName(panel), nullptr);
        ASSERT_EQ(app()->eggProducts.size(), eggs + 1);
        EXPECT_EQ(app()->eggProducts.back()->productid, product);
    }
    void press(engine::Node* item) const {
        ASSERT_NE(dynamic_cast<engine::MenuItem*>(item), nullptr);
        tapOn(item);
    }
    // Keeps the last alert met in draw order, which is the topmost one when several are open, or
    // nullptr when there is none.
    AlertView* alert() const {
        AlertView* last = nullptr;
        run->scene()->visitInDrawOrder([&](engine::Node* n) {
            if (auto* view = dynamic_cast<AlertView*>(n)) last = view;
        });
        return last;
    }
    void TearDown() override {
        // The test's own challenges (ids from 900) have no HUD figure in the package.
        bool ownOnly = true;
        // One missing path outside the test's own range turns this false, and the whole list then
        // stays for the base teardown. An empty list leaves it true, and clearing that does
        // nothing.
        for (const std::string& path : engine::MissingAssets::list())
            ownOnly = ownOnly && path.find("/Challenge-9") != std::string::npos;
        if (ownOnly) engine::MissingAssets::clear();
        HudTest::TearDown();
    }
    int gems() const { return DBResources::resourceForType(2)->amount; }
};

// Places four kinds of challenge side by side: 301 on the island alone, 303 on the island and in
// the HUD, and 905 and 906 in the HUD. After the positions it checks what blocks a HUD button and
// which part of the island picture takes a touch.
TEST_F(ChallengeSceneTest, ChallengesTakeTheirTilesAndHudSlotsAndTheIslandPictureIsTouchedWhereItIsOpaque) {
    launch();
    restoreAt(6);
    addChallenge(905, 4, "1,99");
    addChallenge(906, 2, "0", "1-3-2026", "31-3-2026");
    restoreAt(6);
    ASSERT_EQ(app()->challengeObjects.size(), 4u);  // 301, 303, 905, 906 (302 runs in December)
    EXPECT_EQ(challenge(301)->tileRect, engine::Rect(144, 205, 8, 8));
    EXPECT_EQ(challenge(303)->tileRect, engine::Rect(143, 222, 8, 8));
    // An empty rectangle: this type has a HUD button but takes no tiles on the island.
    EXPECT_EQ(challenge(905)->tileRect, engine::Rect());
    // Zero stands for no end date here, not for a countdown that has run out. 906 ends on 31 March
    // and so has seconds left.
    EXPECT_EQ(challenge(301)->secondsLeft, 0);
    EXPECT_GT(challenge(906)->secondsLeft, 0);
    EXPECT_TRUE(Challenge::isChallengeMoveSpin());

    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    for (int id : {303, 905, 906}) {
        Challenge* c = challenge(id);
        ASSERT_NE(c->hudMenu, nullptr) << id;
        const float w = c->hudButton->getContentSize().width * s;
        const float h = c->hudButton->getContentSize().height * s;
        // The battle path's button stands right of the lucky gift's; the task sets' one row above
        // the dragon offers' while both run.
        const float top = UiMetrics::winSize().height;
        // Worked at 1920 x 1080 and scale 1.5: 906 is centred 639 below the top, at y 441. 303 has
        // its lower edge 22.5 above the bottom, and 905 sits one button height and another 22.5
        // higher at the same x.
        const engine::Vec2 shown =
            id == 906   ? engine::Vec2(safe.origin.x + 5 * s + w + 15 * s + w / 2, top - 426 * s)
            : id == 905 ? engine::Vec2(safe.getMaxX() - w / 2 - 125 * s, h / 2 + 15 * s + h + 15 * s)
                        : engine::Vec2(safe.getMaxX() - w / 2 - 125 * s, h / 2 + 15 * s);
        EXPECT_EQ(c->hudMenu->getPosition(), shown) << id;
        c->hideButton();
        // Hidden means past the left edge. The centre lies half a width and 15 scaled units
        // outside, so no part of the button stays in view.
        EXPECT_EQ(c->hudMenu->getPosition(), engine::Vec2(-w / 2 - 15 * s, h + 85 * s)) << id;
    }
    EXPECT_EQ(challenge(301)->hudMenu, nullptr);

    // A pending tutorial goal keeps the HUD button shut.
    Goal* tutorial = startTutorial(31);
    // The loop above has just moved this button off the screen, so its callback is called directly
    // instead of being tapped.
    challenge(303)->challengeCallBack(nullptr);
    EXPECT_EQ(hud()->getChildByName("Challenge3"), nullptr);
    tutorial->tutorialGoals.clear();
    challenge(303)->challengeCallBack(nullptr);
    EXPECT_NE(hud()->getChildByName("Challenge3"), nullptr);

    Challenge* island = challenge(301);
    engine::Sprite* picture = island->islandSprite;
    ASSERT_NE(picture, nullptr);
    app()->touchMode = 1;
    engine::Touch touch;
    const engine::Vec2 corner = picture->convertToWorldSpace(engine::Vec2(2, 2));
    // The corner must also lie outside the challenge's tiles. Otherwise a tile hit could take the
    // touch, and the check below would say nothing about the picture's transparent pixels.
    ASSERT_FALSE(island->isTiledTouched(VELKTiledMap::sharedManager()->tilePosFromLocation(corner)));
    touch.setTouchInfo(1, corner);
    EXPECT_FALSE(island->onTouchBegan(&touch, nullptr));
    EXPECT_FALSE(app()->objectTouchTaken);
    const engine::Size size = picture->getContentSize();
    touch.setTouchInfo(1, picture->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(island->onTouchBegan(&touch, nullptr));
    EXPECT_TRUE(app()->objectTouchTaken);
    // No end of touch is sent in this test, so the flag taken by the accepted touch is cleared by
    // hand.
    app()->objectTouchTaken = false;
}

// Starts one minute before the last day of March is over and lets the countdown of 901 run out.
// The challenge stays for one more tick at zero; then a new restore drops it together with its HUD
// button and its open panel.
TEST_F(ChallengeSceneTest, AnEndingCountdownDropsItsChallengeOnTheNextFrame) {
    launchAt(kMarchEnd);
    restoreAt(1);
    addChallenge(901, 2, "0", "1-3-2026", "31-3-2026");
    restoreAt(1);
    ASSERT_NE(challenge(901), nullptr);
    // The island took a few seconds to load after 23:59:00.
    const int left = challenge(901)->secondsLeft;
    // The end date includes its whole day, so the countdown aims at 23:59:59, which is 59 seconds
    // after the launch clock. If loading took 5 seconds, 54 would be left.
    EXPECT_EQ(left, 1775001599 - GameApplication::getTime());
    EXPECT_EQ(text(challenge(901)->hudButton, "lblChallengeTime"), Objects::convertTimeToStringSmall(left));
    auto* clock = dynamic_cast<engine::Label*>(challenge(901)->hudButton->getChildByName("lblChallengeTime"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isBold());
    // The battle path's panel shows no countdown of its own; it goes with its challenge.
    hud()->addChild(Challenge2::create(challenge(901)), 1);
    const size_t from = mark();
    // The half second puts the check between two ticks: the countdown has reached zero, but the
    // tick that removes the challenge has not come yet.
    run->advance(left + 0.5);
    ASSERT_NE(challenge(901), nullptr);
    EXPECT_EQ(challenge(901)->secondsLeft, 0);
    run->advance(1.1);
    EXPECT_EQ(countSince(from, "Challenge: challenge 901 has ended"), 1u);
    // The ending runs a full restore, so the challenges that go on are restored with it. A count
    // of one shows that it happened once and was not repeated on later frames.
    EXPECT_EQ(countSince(from, "Challenge: restored 303"), 1u);
    EXPECT_EQ(challenge(901), nullptr);
    EXPECT_EQ(hud()->findDescendant("btnChallenge901"), nullptr);
    EXPECT_EQ(countSince(from, "Challenge: a panel of challenge 901 closes with it"), 1u);
    EXPECT_EQ(hud()->getChildByName("Challenge2"), nullptr);
}

// Opens the start-up popup twice with one more popup waiting. The cross moves on to the waiting
// popup, while the popup's own button opens the battle path's panel.
TEST_F(ChallengeSceneTest, TheBattlePathsStartUpPopupLeadsIntoItsPanelOrToTheNextPopup) {
    launch();
    restoreAt(1);
    addChallenge(906, 2, "0", "1-3-2026", "31-3-2026");
    restoreAt(1);
    Challenge* path = challenge(906);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->isStartUpEnable());
    EXPECT_TRUE(challenge(303)->isStartUpEnable());
    StartUpPanel* queue = StartUpPanel::sharedManager();
    // The queue is filled by hand with a single entry, so an empty queue afterwards shows that
    // closing this popup moved it on.
    queue->queue = {3};
    path->loadStartUpPanel();
    auto* popup = dynamic_cast<StorePanel*>(hud()->getChildByName("Challenge2StartUpPanel"));
    ASSERT_NE(popup, nullptr);
    press(popup->crossButton);
    EXPECT_EQ(hud()->getChildByName("Challenge2StartUpPanel"), nullptr);
    EXPECT_TRUE(queue->queue.empty());  // the spin wheel, next in the queue, was shown

    queue->queue = {3};
    path->loadStartUpPanel();
    popup = dynamic_cast<StorePanel*>(hud()->getChildByName("Challenge2StartUpPanel"));
    ASSERT_NE(popup, nullptr);
    press(popup->findDescendant("btnChallengeStartUp"));
    // The queue is empty on this way too, so what tells the two ways apart is the challenge panel
    // in the HUD.
    EXPECT_TRUE(queue->queue.empty());
    EXPECT_EQ(hud()->getChildByName("Challenge2StartUpPanel"), nullptr);
    EXPECT_NE(hud()->getChildByName("Challenge2"), nullptr);
}

// Follows the collect challenge from a unit paid with the collected currency, through a unit
// bought with gems, to the finished component's dragon. With no room in a nursery, the dragon goes
// to the inventory after the player agrees.
TEST_F(ChallengeSceneTest, TheCollectPanelCompletesCollectedUnitsSellsSingleUnitsAndGrantsTheDragon) {
    launch();
    restoreAt(6);
    // The battle unit's currency already holds its one unit.
    DBChallengeResources::resourceForType(1)->amount = 1;
    DBChallengeResources::resourceForType(1)->time_stamp = "1772884000,3";
    DBChallengeResources::resourceForType(1)->updateDatabase(1);
    Challenge1* panel = Challenge1::create(challenge(301));
    hud()->addChild(panel, 1);
    // Creating the panel is enough to settle the unit. The one collected piece meets its goal of
    // one, so the unit is marked done, the stock falls to zero and its time stamp is reset.
    EXPECT_EQ(number("SELECT unit_status FROM challenge_unit WHERE unit_id=30113"), 1);
    EXPECT_EQ(DBChallengeResources::resourceForType(1)->amount, 0);
    EXPECT_EQ(DBChallengeResources::resourceForType(1)->time_stamp, "0");
    EXPECT_EQ(text(panel->unitButtons[0], "lblResource"), "(0/500)");
    EXPECT_EQ(text(panel->buyButtons[2], "lblPrice"), "Completed");
    EXPECT_FALSE(panel->buyButtons[2]->getChildByName("imgPrice")->isVisible());
    panel->removeFromParentAndCleanup(true);
    EXPECT_EQ(app()->resourcePromptPanel, nullptr);

    // Two coin units done, the battle unit one short: buying it finishes the component.
    exec("UPDATE challenge_unit SET unit_status=1 WHERE unit_id IN (30111, 30112)");
    exec("UPDATE challenge_unit SET unit_status=0 WHERE unit_id=30113");
    // The SQL above changes the table alone, so the restore is what brings the new unit states
    // into the live challenge before the panel is built from it.
    restoreAt(6);
    panel = Challenge1::create(challenge(301));
    hud()->addChild(panel, 1);
    EXPECT_EQ(app()->resourcePromptPanelId, 201);
    const int before = gems();
    press(panel->buyButtons[2]);
    EXPECT_EQ(gems(), before - 5);
    EXPECT_EQ(number("SELECT unit_status FROM challenge_unit WHERE unit_id=30113"), 1);
    // The bought unit was the last one open in component 3011, so the next component becomes
    // active and the panel moves on to show it at index 1.
    EXPECT_EQ(number("SELECT is_active FROM challenge_component WHERE challenge_component_id=3012"), 1);
    EXPECT_EQ(panel->shownComponent, 1);
    EXPECT_EQ(text(panel->componentStrip, "btnComponent-0"), "<none>");
    engine::Node* card = panel->componentStrip->findDescendant("btnComponent-0");
    ASSERT_NE(card, nullptr);
    // The price falls with the share of units done, and with three of three done nothing is left
    // to pay.
    EXPECT_EQ(text(card, "lblComponentPrice"), "Free");

    // Every nursery full: YES sends the dragon to the inventory and completes the component.
    app()->nurseryProducts.clear();
    press(card->findDescendant("btnComponentBuy"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Buy?");
    EXPECT_EQ(alert()->getMessage(),
              "Your nursery is Full. Do you want to sent Pebble " + app()->themeWord + "?");
    // YES goes straight to the panel's callback and not through a tap on the alert. The question
    // may therefore still be open when the announcement comes, and alert finds the announcement
    // because it is drawn last.
    panel->alertViewCallBack(1, 1);
    EXPECT_EQ(hud()->getChildByName("Challenge1"), nullptr);
    // The dragon is stored as an owned product with ext1 set to '1', which marks it as lying in
    // the inventory and not on the island.
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid=3001 AND ext1='1'"), 1);
    EXPECT_EQ(number("SELECT component_status FROM challenge_component WHERE challenge_component_id=3011"),
              1);
    // The first inventory grant of the run is announced.
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Inventory");
    EXPECT_EQ(alert()->getMessage(), "Pebble " + app()->themeWord + " is sent to inventory.");
    EXPECT_EQ(app()->touchMode, 1);
}

// Uses the stored completed_count as the strip's position. With a count of 2 the dots 0 and 1 are
// won, dot 2 is the next battle and the rest are closed; with a count of 5 the cycle is full and
// the strip starts again from 0.
TEST_F(ChallengeSceneTest, TheBattleStripStartsOnlyTheNextBattleAndStartsOverAfterAFullCycle) {
    launch();
    restoreAt(6);
    Challenge1MapList* strip = Challenge1MapList::create(challenge(301));
    hud()->addChild(strip, 2);
    ASSERT_EQ(strip->battles.size(), 5u);
    EXPECT_EQ(strip->myMap->completed_count, 0);
    strip->removeFromParentAndCleanup(true);

    exec("UPDATE my_map SET completed_count=2 WHERE mapid=1001");
    strip = Challenge1MapList::create(challenge(301));
    hud()->addChild(strip, 2);
    for (int i = 0; i < 5; ++i) {
        auto* dot = node<engine::MenuItemSprite>(strip, "btnBattleDot-" + std::to_string(i));
        ASSERT_NE(dot, nullptr);
        const std::string image = dynamic_cast<engine::Sprite*>(dot->getNormalImage())->getFileName();
        EXPECT_NE(image.find(i < 2 ? "dot-completed" : "dot-not-completed"), std::string::npos) << i;
    }
    // Both stand on the same x, so the pointer marks the battle whose index equals the completed
    // count.
    EXPECT_FLOAT_EQ(strip->findDescendant("imgBattlePointer")->getPositionX(),
                    strip->findDescendant("btnBattleDot-2")->getParent()->getPositionX());
    // The key is emptied first, so that a refused press can be told from a started battle: the
    // press on a won dot and the one on a later dot must both leave it empty.
    app()->battleKey.clear();
    press(strip->findDescendant("btnBattleDot-1"));
    press(strip->findDescendant("btnBattleDot-3"));
    EXPECT_EQ(app()->battleKey, "");
    EXPECT_NE(hud()->getChildByName("Challenge1MapList"), nullptr);
    press(strip->findDescendant("btnBattleDot-2"));
    // The HUD starts the third battle of the strip, its opponents written first.
    EXPECT_EQ(app()->battleKey, "1001,1013");
    EXPECT_GT(number("SELECT COUNT(*) FROM my_fighter WHERE ownership=2 AND battleid=1013"), 0);
    ASSERT_NE(hud()->getChildByName("FightDragon_2"), nullptr);
    EXPECT_EQ(hud()->getChildByName("Challenge1MapList"), nullptr);
    hud()->getChildByName("FightDragon_2")->removeFromParentAndCleanup(true);
    // Leaving the fight brings the strip back.
    ASSERT_NE(hud()->getChildByName("Challenge1MapList"), nullptr);
    hud()->getChildByName("Challenge1MapList")->removeFromParentAndCleanup(true);
    // The challenge's island object is still the selected one after the fight, given as its type
    // number followed by its object index.
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{2003, challenge(301)->objectIndex}));

    exec("UPDATE my_map SET completed_count=5 WHERE mapid=1001");
    strip = Challenge1MapList::create(challenge(301));
    hud()->addChild(strip, 2);
    // The strip has five battles, so a count of 5 is reset while the strip is created, and the
    // reset is written to the table at once.
    EXPECT_EQ(number("SELECT completed_count FROM my_map WHERE mapid=1001"), 0);
    press(strip->backButton);
    EXPECT_NE(hud()->getChildByName("Challenge1"), nullptr);
}

// Checks how opening the battle path brings the energy up to date, then what an empty stock
// allows. A press looks at the energy first and at the battle's turn second, so a closed battle
// also asks for a video when the stock is empty.
TEST_F(ChallengeSceneTest, EnergyCatchesUpAtOpeningAndAnEmptyStockAsksForAVideo) {
    launch();
    restoreAt(1);
    addChallenge(906, 2, "0", "1-3-2026", "31-3-2026");
    addComponent(9061, 906, 1);
    addUnit(90611, 9061, 3001, 0, 1);
    addUnit(90612, 9061, 0, 0, 2);
    restoreAt(1);
    ASSERT_NE(challenge(906), nullptr);
    const int now = static_cast<int>(GameApplication::getTime());
    // A row gives the stored time mark and energy, then both after opening. One energy is added
    // for each period of 900 seconds that has been passed, not merely reached. From 1800 seconds
    // ago and 2, one step gives 3 and moves the mark to 900 seconds ago, where it stops. At the
    // full stock of 4 the mark is set to now, and a stored 6 is cut to 4.
    const struct {
        int mark;
        int count;
        int after;
        int markAfter;
        bool refill;
    } cases[] = {
        {0, 0, 4, now, false},
        {now - 1800, 2, 3, now - 900, true},
        {now - 900, 3, 3, now - 900, true},
        {now - 10000, 0, 4, now, false},
        {now - 10, 6, 4, now, false},
    };
    for (const auto& c : cases) {
        {
            // Set as the game's own steps store them.
            db::Transaction step(db::userDatabase());
            // The inner block ends this transaction before the panel is created, so the panel
            // starts from finished writes.
            Challenge2::setEnergyTime(c.mark);
            Challenge2::setEnergyAmount(c.count);
        }
        Challenge2* panel = Challenge2::create(challenge(906));
        hud()->addChild(panel, 1);
        EXPECT_EQ(Challenge2::getEnergyAmount(), c.after) << c.mark;
        EXPECT_EQ(Challenge2::getEnergyTime(), c.markAfter) << c.mark;
        EXPECT_EQ(text(panel, "lblEnergyCount"), std::to_string(c.after) + "/4");
        EXPECT_EQ(panel->findDescendant("lblEnergyRefill") != nullptr, c.refill) << c.mark;
        if (c.refill) {
            // In both refill cases the mark ends exactly 900 seconds back, so the shown wait is
            // zero although the energy has not been added yet.
            EXPECT_EQ(text(panel, "lblEnergyRefill"), "Refill : " + Objects::convertTimeToClockString(0));
            // At 1920 x 1080 (scale 1.5) the bar stands 75 in and 45 down; the refill text starts
            // 7.5 right of it in a box 60 high.
            engine::Node* bar = panel->findDescendant("btnEnergyBar");
            EXPECT_EQ(bar->getParent()->getPosition(), engine::Vec2(195, 1035));
            auto* refill = dynamic_cast<engine::Label*>(panel->findDescendant("lblEnergyRefill"));
            EXPECT_FLOAT_EQ(refill->getHeight(), 60);
            // Positions here are centres: half the label's width is taken off to get its left
            // edge, and half the scaled bar is added to 195 to get the bar's right edge.
            EXPECT_FLOAT_EQ(refill->getPositionX() - refill->getWidth() / 2,
                            195 + bar->getContentSize().width * 1.5f / 2 + 7.5f);
        }
        panel->removeFromParentAndCleanup(true);
    }
    // The started first battle has the arrow; with no energy any battle asks for a video.
    {
        db::Transaction step(db::userDatabase());
        Challenge2::setEnergyAmount(0);
        // With an older mark, opening the panel would refill the stock and the question about the
        // video would not come.
        Challenge2::setEnergyTime(now);
    }
    Challenge2* panel = Challenge2::create(challenge(906));
    hud()->addChild(panel, 1);
    EXPECT_NE(panel->findDescendant("btnPathBattle-0")->findDescendant("imgCurrentBattle"), nullptr);
    press(panel->findDescendant("btnPathBattle-1"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Energy Short???");
    EXPECT_EQ(alert()->getMessage(),
              "Not enough energy to battle. Would you like to watch a video to get an energy?");
    EXPECT_EQ(alert()->alertTag, 3);
    // YES asks for the video, which the player watches.
    ASSERT_TRUE(taps::answer(*run, alert(), 1));
    // The video's reward is handed to the panel directly, without going through the ads manager.
    panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(Challenge2::getEnergyAmount(), 1);
    app()->battleKey.clear();
    // With energy in stock, the second battle is still closed because the first has not been won.
    // The press neither starts a fight nor uses energy.
    press(panel->findDescendant("btnPathBattle-1"));
    EXPECT_EQ(Challenge2::getEnergyAmount(), 1);
    EXPECT_EQ(app()->battleKey, "");
    // The current battle costs one energy, taken when the fight starts.
    press(panel->findDescendant("btnPathBattle-0"));
    EXPECT_EQ(Challenge2::getEnergyAmount(), 0);
    EXPECT_EQ(app()->battleKey, "1002,1021");
    ASSERT_NE(hud()->getChildByName("FightDragon_2"), nullptr);
    EXPECT_EQ(hud()->getChildByName("Challenge2"), nullptr);
    hud()->getChildByName("FightDragon_2")->removeFromParentAndCleanup(true);
    // Leaving the fight brings the challenge panel back.
    EXPECT_NE(hud()->getChildByName("Challenge2"), nullptr);
}

// Watches an offer's three videos one by one, then takes the offer. The videos only raise a
// counter; the grant needs one more press after the text has turned to "Free".
TEST_F(ChallengeSceneTest, AVideoOfferCountsItsVideosThenGrantsThroughTheRewardChest) {
    launch();
    restoreAt(1);
    Challenge3* panel = Challenge3::create(challenge(303));
    hud()->addChild(panel, 1);
    EXPECT_EQ(app()->resourcePromptPanelId, 203);
    engine::Node* cells = panel->tableView->getContainer();
    // The cell is fetched again on each call, since a counted video can rebuild the table. An
    // offer that is paid for shows the free label in place of the counter, so that label is looked
    // for first.
    auto offerText = [&]() {
        engine::Node* cell = panel->tableView->cellAtIndex(0);
        if (!cell) return std::string("<none>");
        if (cell->findDescendant("lblOfferFree")) return text(cell, "lblOfferFree");
        return text(cell, "lblOfferVideos");
    };
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(offerText(), "0/3");
    for (const char* expected : {"1/3", "2/3", "3/3"}) {
        panel->buttonClicked(panel->tableView->cellAtIndex(0)->findDescendant("btnOffer-0"));
        EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Challenge3_1");
        panel->provideContentForViewAdd("rewarded Add");
        // The third video does not leave "3/3" on the cell but turns it to "Free", which is
        // checked after the loop.
        if (std::string(expected) != "3/3") {
            EXPECT_EQ(offerText(), expected);
        }
    }
    EXPECT_EQ(offerText(), "Free");
    // The counter is kept in the user defaults under the same text as the ad placement tag.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("Challenge3_1"), 3);
    panel->buttonClicked(panel->tableView->cellAtIndex(0)->findDescendant("btnOffer-0"));
    // The offer is handed on through a stored text that ends in the product's id, 3501.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("InAppCollection"), "-1,3501");
    EXPECT_EQ(number("SELECT unit_status FROM challenge_unit WHERE unit_id=30311"), 1);
    EXPECT_EQ(hud()->getChildByName("Challenge3"), nullptr);
}

// Adds two sets and two tasks to the sample's list so that it outgrows both its cycle of
// backgrounds and the rows of a task panel. It then skips a task, first without gems and then with
// enough.
TEST_F(ChallengeSceneTest, TaskSetsCycleTheirBackgroundsAndATaskPanelShowsFiveTasks) {
    launch();
    restoreAt(1);
    // The sample task list with four sets, the first of six tasks.
    addComponent(3043, 304, 3);
    addComponent(3044, 304, 4);
    addUnit(30415, 3041, 6, 2, 5);
    addUnit(30416, 3041, 8, 2, 6);
    // Level 8 is where 304 begins. Its extra rows could be added before that, because the first
    // restore had already imported its definition.
    restoreAt(8);
    ASSERT_NE(challenge(304), nullptr);
    Challenge4* list = Challenge4::create(challenge(304));
    hud()->addChild(list, 1);
    // Three pictures repeat: set 3 takes the first again, as 3 modulo 3 is 0.
    const char* backgrounds[] = {"bg-component-cell-1", "bg-component-cell-2", "bg-component-cell-3",
                                 "bg-component-cell-1"};
    for (int i = 0; i < 4; ++i) {
        auto* button = node<ScrollableButton>(list, "btnTaskSet-" + std::to_string(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_NE(button->getNormalImage().find(backgrounds[i]), std::string::npos) << i;
    }
    EXPECT_EQ(text(list->tableView->cellAtIndex(0), "lblTaskSetState"), "Play");
    EXPECT_EQ(list->tableView->cellAtIndex(2)->findDescendant("lblTaskSetState"), nullptr);  // locked
    list->removeFromParentAndCleanup(true);

    Challenge4UnitPanel* tasks = Challenge4UnitPanel::create(challenge(304), 0);
    hud()->addChild(tasks, 1);
    // The panel holds the six tasks but gives rows to the first five, so row 4 is the last one
    // found.
    EXPECT_EQ(tasks->tasks.size(), 6u);
    EXPECT_NE(tasks->findDescendant("lblTaskProgress-4"), nullptr);
    EXPECT_EQ(tasks->findDescendant("lblTaskProgress-5"), nullptr);
    EXPECT_EQ(text(tasks, "lblTaskProgress-1"), "0/600");
    EXPECT_EQ(text(tasks->findDescendant("btnTaskSkip-1"), "lblSkipCost"), "6");
    // Not enough gems: the skip is refused with its alert.
    DBResources::addResource(2, -gems());
    press(tasks->findDescendant("btnTaskSkip-1"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Skip!");
    EXPECT_EQ(alert()->getMessage(), "You do not have enough Gems to Skip this task.");
    EXPECT_EQ(text(tasks, "lblTaskProgress-1"), "0/600");
    ASSERT_TRUE(taps::answer(*run, alert(), 0));
    DBResources::addResource(2, 10);
    press(tasks->findDescendant("btnTaskSkip-1"));
    // A skip lifts the progress to the goal and takes its price, leaving 4 of the 10 gems. The row
    // swaps its buttons for the done mark, and collecting stays closed because other tasks are
    // open.
    EXPECT_EQ(text(tasks, "lblTaskProgress-1"), "600/600");
    EXPECT_EQ(gems(), 4);
    EXPECT_FALSE(tasks->findDescendant("menuTask-1")->isVisible());
    EXPECT_TRUE(tasks->findDescendant("imgTaskDone-1")->isVisible());
    EXPECT_FALSE(tasks->collectMenu->isVisible());
}

}  // namespace

namespace {

// Compares an offer that has an end date with a task set that is bound to levels alone, both in
// the HUD and in their opened panels.
TEST_F(ChallengeSceneTest, AChallengeBoundToLevelsShowsNoCountdownWhileOneWithAnEndCountsDown) {
    launch();
    restoreAt(1);
    // The sample's island offers run to the end of 2030; its task sets are offered from level 8
    // to 40, with no dates.
    restoreAt(8);
    ASSERT_NE(challenge(303), nullptr);
    ASSERT_NE(challenge(304), nullptr);
    ASSERT_EQ(challenge(304)->secondsLeft, 0);
    run->advance(2);
    const int left = challenge(303)->secondsLeft;
    ASSERT_GT(left, 0);
    EXPECT_EQ(text(challenge(303)->hudButton, "lblChallengeTime"), Objects::convertTimeToStringSmall(left));
    EXPECT_EQ(text(challenge(304)->hudButton, "lblChallengeTime"), "");
    ASSERT_TRUE(run->tapNode("btnChallenge304"));
    // More than one second passes, so a panel that counts down has ticked at least once before it
    // is read.
    run->advance(1.5);
    engine::Node* sets = hud()->getChildByName("Challenge4");
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->findDescendant("lblOfferEnds"), nullptr);
    EXPECT_EQ(text(challenge(304)->hudButton, "lblChallengeTime"), "");
    ASSERT_TRUE(run->tapNode("btnChallengeClose"));
    ASSERT_TRUE(run->tapNode("btnChallenge303"));
    run->advance(1.5);
    engine::Node* offers = hud()->getChildByName("Challenge3");
    ASSERT_NE(offers, nullptr);
    // The panel's own second ticks out of step with the challenge's by less than a second.
    const std::string ends = text(offers, "lblOfferEnds");
    // A check of the beginning of the text, with the seconds left out. The end of 2030 less 1760
    // days and 11 hours 59 minutes is about noon on 7 March 2026, so a different launch clock
    // changes this number.
    EXPECT_EQ(ends.rfind("Offer ends in: 1760d 11h 59m", 0), 0u) << ends;
}

// Grants the first component of a task list and of the collect challenge through the same call and
// compares what they cost. The last part shows that a grant with nothing waiting leaves its
// component open.
TEST_F(ChallengeSceneTest, ARewardGoesAsAnEggIntoAFreeNurseryAndOnlyTheCollectChallengeCharges) {
    launch();
    restoreAt(8);
    ASSERT_NE(challenge(301), nullptr);
    ASSERT_NE(challenge(304), nullptr);
    // A free place is a precondition: without one, the reward would lead to the question about the
    // inventory and not to an egg.
    ASSERT_NE(Nursery::getNurseryIndex(), -1);
    const size_t eggs = app()->eggProducts.size();
    const int gemsBefore = gems();
    ChallengePanelParts::grantReward(challenge(304), 0, false);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    EXPECT_EQ(app()->eggProducts.back()->productid, 3006);
    EXPECT_EQ(gems(), gemsBefore) << "a task list's dragon is free";
    EXPECT_EQ(number("SELECT component_status FROM challenge_component WHERE challenge_component_id=3041"),
              1);
    EXPECT_EQ(app()->touchMode, 1);

    // The collect challenge's dragon costs its component's gems, less the share of its units done.
    const std::string price = challenge(301)->getComponentPrice(0);
    // The price is a resource type and an amount, such as "2,40" for 40 gems. This check also
    // guards the substr below, which cuts off those first two characters.
    ASSERT_EQ(price.rfind("2,", 0), 0u);
    // The extra gems keep the purchase from failing for want of money, so the difference measured
    // below is the price itself.
    DBResources::addResource(2, 1000);
    const int gemsHeld = gems();
    ChallengePanelParts::grantReward(challenge(301), 0, false);
    EXPECT_EQ(gemsHeld - gems(), std::stoi(price.substr(2)));

    // Nothing to give: the component waits.
    app()->pendingPlacementList.clear();
    app()->currentGameNode->createChallengeOption(challenge(304)->objectIndex, 1, -1, true);
    // The 0 shows that the second component is still open and also that its row exists, since a
    // missing row would read as -1.
    EXPECT_EQ(number("SELECT component_status FROM challenge_component WHERE challenge_component_id=3042"),
              0);
}

}  // namespace

namespace {

// The watched and closed video the Java side reports.
void watchVideo(harness::Harness& run) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // The finished video is reported first and its close second. Callers read the panel's labels
    // right afterwards, which is why a frame is run before returning.
    ads->videoAdsShowCompleted();
    ads->loadRewardAdsComplete();
    run.frame();
}

void videoLoaded(bool loaded) {
    // Sets what the Java side replies when the game asks whether a video is ready. The reply holds
    // for later questions too, so one call serves several videos.
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", loaded ? "true" : "false");
}

// Shows that a set with a single video task is played on its cell in the list, without opening a
// task panel. Watched videos count on that task, and the tap after the last one gives the dragon.
TEST_F(ChallengeSceneTest, AOneTaskSetCountsItsVideosOnItsOwnTaskThenGivesItsDragon) {
    launch();
    restoreAt(1);
    // The first set is done; the second asks for three videos.
    addChallenge(907, 4, "1,99");
    addComponent(9071, 907, 1);
    addComponent(9072, 907, 2, "3002");
    addUnit(90711, 9071, 1, 5, 1);
    addUnit(90721, 9072, 5, 3, 1);
    // The finished task gets a progress of 5, a value that the three videos of the second set
    // cannot produce, so a count that landed on the wrong task would show.
    exec("UPDATE challenge_unit SET unit_status=1, ext3='5' WHERE unit_id=90711");
    exec("UPDATE challenge_component SET component_status=1 WHERE challenge_component_id=9071");
    restoreAt(1);
    ASSERT_NE(challenge(907), nullptr);
    ASSERT_EQ(challenge(907)->getComponentStatus(1), 1);
    Challenge4* list = Challenge4::create(challenge(907));
    hud()->addChild(list, 1);
    // The cell is looked up at each reading, because the list may build it anew after a video.
    auto state = [&] { return text(list->tableView->cellAtIndex(1), "lblTaskSetState"); };
    // The set's button fills the middle of its cell.
    auto tapSet = [&] { return run->tap(harness::Harness::centreOf(list->tableView->cellAtIndex(1))); };
    EXPECT_EQ(state(), "0/3");

    // No video loaded: the notice floats up and nothing is counted.
    videoLoaded(false);
    ASSERT_TRUE(tapSet());
    EXPECT_NE(hud()->findDescendant("lblChallengeNotice"), nullptr);
    EXPECT_EQ(state(), "0/3");

    videoLoaded(true);
    for (const char* expected : {"1/3", "2/3"}) {
        ASSERT_TRUE(tapSet());
        EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Challenge4_Units");
        watchVideo(*run);
        EXPECT_EQ(state(), expected);
    }
    // The third video stands outside the loop because it completes the task, and the cell then
    // shows "Free" and no counter.
    ASSERT_TRUE(tapSet());
    watchVideo(*run);
    EXPECT_EQ(state(), "Free");
    // Progress and completion are stored apart: ext3 holds the count of 3, and unit_status marks
    // that the goal is met.
    EXPECT_EQ(number("SELECT ext3 FROM challenge_unit WHERE unit_id=90721"), 3);
    EXPECT_EQ(number("SELECT unit_status FROM challenge_unit WHERE unit_id=90721"), 1);
    EXPECT_EQ(number("SELECT ext3 FROM challenge_unit WHERE unit_id=90711"), 5) << "the first set untouched";

    // The next tap gives the set's dragon as an egg into the nursery.
    expectTapLaysAnEgg(tapSet, "Challenge4", 3002);
}

// Builds one set with a task of each kind below and presses the go button of each row in turn. A
// fresh panel is opened for each case, since going to a task's place closes it.
TEST_F(ChallengeSceneTest, ATaskPanelsGoTakesThePlayerToTheTasksPlaceAndItsCloseReturnsToTheSets) {
    launch();
    restoreAt(1);
    addChallenge(908, 4, "1,99");
    addComponent(9081, 908, 1);
    // The position in this list is the task's row, so kind 6, hatching, stands in row 2 and must
    // lead to the nursery.
    const int kinds[] = {1, 4, 6, 7, 8};
    for (int r = 0; r < 5; ++r)
        addUnit(90811 + r, 9081, kinds[r], 5, r + 1);
    restoreAt(1);
    ASSERT_NE(challenge(908), nullptr);
    const struct {
        int row;
        int selectedType;  // the island object chosen, 0 for none
        int panel;         // the panel opened, 0 for none
    } cases[] = {
        {0, 3, 0},    // fed: a habitat
        {1, 1, 0},    // harvested: a farm
        {2, 11, 0},   // hatched: the nursery
        {3, 12, 0},   // bred: the breeding lab
        {4, 0, 103},  // battle won: the campaign's valleys
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const size_t from = mark();
        // Emptied before each case, so that the selection left by the one before cannot pass for
        // this one's.
        app()->selectedObjectIds.clear();
        hud()->addChild(Challenge4UnitPanel::create(challenge(908), 0), 1);
        ASSERT_TRUE(run->tapNode("btnTaskGo-" + std::to_string(c.row)));
        EXPECT_EQ(hud()->getChildByName("Challenge4UnitPanel"), nullptr);
        if (c.selectedType != 0) {
            // A selection names the object's type and then the object itself, so at least two
            // entries are needed.
            ASSERT_GE(app()->selectedObjectIds.size(), 2u);
            EXPECT_EQ(app()->selectedObjectIds[0], c.selectedType);
        } else {
            EXPECT_TRUE(app()->selectedObjectIds.empty());
        }
        EXPECT_EQ(countSince(from, "panel 103"), c.panel ? 1u : 0u);
        // The selected object is let go and the campaign panel, if it opened, is removed.
        // Otherwise they would still be there when the next case opens its panel.
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        if (engine::Node* valleys = hud()->getChildByName("MapList_2"))
            valleys->removeFromParentAndCleanup(true);
    }

    // The close button goes back to the list of sets.
    hud()->addChild(Challenge4UnitPanel::create(challenge(908), 0), 1);
    ASSERT_TRUE(run->tapNode("btnChallengeClose"));
    EXPECT_EQ(hud()->getChildByName("Challenge4UnitPanel"), nullptr);
    EXPECT_NE(hud()->getChildByName("Challenge4"), nullptr);
    // The task list registers under the same prompt number as the island offers, 203.
    EXPECT_EQ(app()->resourcePromptPanelId, 203);
}

// Skips both tasks of a set one after the other. The collect button has to follow from the last
// skip itself, without the panel being opened again.
TEST_F(ChallengeSceneTest, SkippingTheLastOpenTaskShowsTheCollectButtonAtOnce) {
    launch();
    restoreAt(1);
    addChallenge(909, 4, "1,99");
    addComponent(9091, 909, 1, "3002");
    addUnit(90911, 9091, 1, 5, 1);
    addUnit(90912, 9091, 2, 600, 2);
    restoreAt(1);
    ASSERT_NE(challenge(909), nullptr);
    // 100 gems pay for both skips, so neither is refused.
    DBResources::addResource(2, 100);
    Challenge4UnitPanel* tasks = Challenge4UnitPanel::create(challenge(909), 0);
    hud()->addChild(tasks, 1);
    EXPECT_FLOAT_EQ(tasks->findDescendant("imgTaskIcon-0")->getScale(), UiMetrics::scale());
    EXPECT_FLOAT_EQ(tasks->findDescendant("imgTaskDone-0")->getScale(), UiMetrics::scale());
    ASSERT_TRUE(run->tapNode("btnTaskSkip-0"));
    EXPECT_TRUE(tasks->findDescendant("imgTaskDone-0")->isVisible());
    EXPECT_FALSE(tasks->collectMenu->isVisible()) << "one task is still open";
    ASSERT_TRUE(run->tapNode("btnTaskSkip-1"));
    EXPECT_TRUE(tasks->findDescendant("imgTaskDone-1")->isVisible());
    EXPECT_TRUE(tasks->collectMenu->isVisible());
    EXPECT_TRUE(tasks->findDescendant("lblTaskCollect")->isVisible());
    EXPECT_EQ(text(tasks, "lblTaskCollect"), "Free");

    // The tasks were skipped and not played, yet the reward is the same: the dragon of the set
    // comes as an egg, free of charge.
    expectTapLaysAnEgg([&] { return run->tapNode("btnTaskCollect"); }, "Challenge4UnitPanel", 3002);
}

// Taps the energy bar once with a full stock and once with one energy missing. In the second case
// the video's reward fills the stock, and the refill clock has to stop with it.
TEST_F(ChallengeSceneTest, TheEnergyBarOffersAVideoBelowAFullStockWhoseRewardFillsIt) {
    launch();
    restoreAt(1);
    addChallenge(906, 2, "0", "1-3-2026", "31-3-2026");
    addComponent(9061, 906, 1);
    addUnit(90611, 9061, 3001, 0, 1);
    restoreAt(1);
    ASSERT_NE(challenge(906), nullptr);
    const int now = static_cast<int>(GameApplication::getTime());
    // A video is ready from the start, so the silent tap on the full bar cannot be put down to a
    // missing ad.
    videoLoaded(true);

    // Full: the bar takes the tap and shows nothing.
    {
        // Set as the game's own steps store them.
        db::Transaction step(db::userDatabase());
        Challenge2::setEnergyTime(now);
        Challenge2::setEnergyAmount(4);
    }
    Challenge2* panel = Challenge2::create(challenge(906));
    hud()->addChild(panel, 1);
    // The tag is cleared because it keeps its last value; still being empty after the tap shows
    // that no video was asked for.
    VideoAdsManager::sharedManager()->placementTag = "";
    ASSERT_TRUE(run->tapNode("btnEnergyBar"));
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "");
    panel->removeFromParentAndCleanup(true);

    // Three, 100 s into the period: a video makes four, ends the refill clock and its text.
    {
        // Set as the game's own steps store them.
        db::Transaction step(db::userDatabase());
        // 100 seconds are less than the period of 900, so opening the panel adds nothing and the
        // stock stays at 3 with the refill text shown.
        Challenge2::setEnergyTime(now - 100);
        Challenge2::setEnergyAmount(3);
    }
    panel = Challenge2::create(challenge(906));
    hud()->addChild(panel, 1);
    ASSERT_NE(panel->findDescendant("lblEnergyRefill"), nullptr);
    ASSERT_TRUE(run->tapNode("btnEnergyBar"));
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Challenge2_Energy");
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, panel);
    watchVideo(*run);
    EXPECT_EQ(Challenge2::getEnergyAmount(), 4);
    // The time is read again here, since the tap and the video have let frames pass since now was
    // taken.
    EXPECT_EQ(Challenge2::getEnergyTime(), static_cast<int>(GameApplication::getTime()));
    EXPECT_EQ(text(panel, "lblEnergyCount"), "4/4");
    // The label stays in the panel and is blanked, which the "" shows. The three seconds that
    // follow would bring the text back if the clock were still running.
    EXPECT_EQ(text(panel, "lblEnergyRefill"), "");
    run->advance(3);
    EXPECT_EQ(text(panel, "lblEnergyRefill"), "") << "the refill clock has stopped";
    EXPECT_EQ(Challenge2::getEnergyAmount(), 4);
}

// Opens the reward view before and after the path is won. Before, it shows the dragon alone;
// afterwards, it adds the button that gives it.
TEST_F(ChallengeSceneTest, ThePathsRewardViewOffersItsDragonOnceEveryBattleIsWon) {
    launch();
    restoreAt(1);
    addChallenge(910, 2, "0", "1-3-2026", "31-3-2026");
    addComponent(9101, 910, 1, "3002");
    addUnit(91011, 9101, 3001, 0, 1);
    addUnit(91012, 9101, 0, 0, 2);
    restoreAt(1);
    ASSERT_NE(challenge(910), nullptr);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();

    // A path still being fought: the dragon in the middle of the loop, no button.
    Challenge2* panel = Challenge2::create(challenge(910));
    hud()->addChild(panel, 1);
    panel->loadRewardProduct();
    engine::Node* dragon = panel->findDescendant("challengeRewardDragon");
    ASSERT_NE(dragon, nullptr);
    // At 1920 x 1080 and scale 1.5 the dragon stands at 960, 465, which is 75 below the middle.
    EXPECT_EQ(dragon->convertToWorldSpace(engine::Vec2::ZERO),
              engine::Vec2(win.width / 2, win.height / 2 - 50 * s));
    EXPECT_EQ(panel->findDescendant("btnChallengeFree"), nullptr);
    panel->removeFromParentAndCleanup(true);

    // Every battle won: Free, 50 lower, gives the dragon as an egg into the nursery.
    exec("UPDATE challenge_unit SET unit_status=1 WHERE challenge_component_id=9101");
    // The panel takes the battles' state from the live challenge, so the changed rows must be
    // restored before it is created again.
    restoreAt(1);
    panel = Challenge2::create(challenge(910));
    hud()->addChild(panel, 1);
    panel->loadRewardProduct();
    engine::Node* free = panel->findDescendant("btnChallengeFree");
    ASSERT_NE(free, nullptr);
    // The button's menu is placed 100 scaled units below the middle, at y 390 in the same window.
    EXPECT_EQ(free->getParent()->getPosition(), engine::Vec2(win.width / 2, win.height / 2 - 100 * s));
    EXPECT_EQ(text(free, "lblChallengeFree"), "Free");
    expectTapLaysAnEgg([&] { return run->tapNode("btnChallengeFree"); }, "Challenge2", 3002);
}

// Fills the nurseries with real eggs, then takes the path's dragon. The panel must stay open until
// the question is answered, and YES puts the dragon into the inventory.
TEST_F(ChallengeSceneTest, WithEveryNurseryFullThePathsDragonGoesToTheInventoryWhenThePlayerAgrees) {
    launch();
    restoreAt(1);
    addChallenge(911, 2, "0", "1-3-2026", "31-3-2026");
    addComponent(9111, 911, 1, "3002");
    addUnit(91111, 9111, 3001, 0, 1);
    exec("UPDATE challenge_unit SET unit_status=1 WHERE unit_id=91111");
    restoreAt(1);
    ASSERT_NE(challenge(911), nullptr);
    // A nursery whose every slot holds an egg.
    for (int slot = 0; Nursery::getNurseryIndex() != -1 && slot < 5; ++slot)
        app()->currentGameNode->createFreeProduct(3003);
    // Laying the eggs can leave alerts open. They are removed so that the next alert found is the
    // panel's question.
    while (AlertView* shown = alert())
        shown->removeFromParentAndCleanup(true);
    // The loop above gives up after five eggs, so this check confirms that it ended because no
    // place was free.
    ASSERT_EQ(Nursery::getNurseryIndex(), -1);

    Challenge2* panel = Challenge2::create(challenge(911));
    hud()->addChild(panel, 1);
    panel->loadRewardProduct();
    ASSERT_TRUE(run->tapNode("btnChallengeFree"));
    AlertView* question = alert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getTitle(), "Can't Buy?");
    EXPECT_EQ(question->getMessage(), "Your nursery is Full. Do you want to sent " +
                                          DBProduct::getProductInfo(3002)->name + " " + app()->themeWord +
                                          "?");
    EXPECT_NE(hud()->getChildByName("Challenge2"), nullptr) << "the panel waits for the answer";
    const size_t items = app()->inventoryProducts.size();
    // The second button is YES. A tap at its centre goes through the alert itself, and at fails
    // loudly if the question has a single button.
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(question->getButtonMenu()->getChildren().at(1))));
    EXPECT_EQ(hud()->getChildByName("Challenge2"), nullptr);
    ASSERT_EQ(app()->inventoryProducts.size(), items + 1);
    EXPECT_EQ(app()->inventoryProducts.back()->productid, 3002);
}

}  // namespace
