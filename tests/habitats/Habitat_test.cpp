// A habitat's coins: the rate of its dragons over the time since the last collection, in single
// precision, capped by its level; the coins icon at capacity, collecting, and construction.
#include "habitats/Habitat.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "island/VELKTiledMap.h"
#include "java/bridge.h"
#include "ui/AlertView.h"

namespace {

// Checks the coin arithmetic by itself with a table of rates, then runs habitats on a launched
// island through earning, collecting, construction, upgrading and sale. Income is derived from the
// clock: collect_time_stamp marks the last collection, and the tests shift either that stamp or
// the clock to choose the elapsed time. An upgrade works alike, with level_time_stamp as its
// start, 0 meaning none, and slots[0] counting down. Many checks read the row back by key, so they
// cover what was stored and not just the object. Some tests edit level rows or levels in memory to
// reach a branch directly.
struct EarnedCase {
    int32_t perMinute;
    int64_t seconds;
    int coins;
};
// GoogleTest finds this by its name and argument type, and prints a failing case as a readable
// rate instead of raw bytes.
void PrintTo(const EarnedCase& c, std::ostream* os) {
    *os << c.perMinute << " a minute for " << c.seconds << " s";
}

class HabitatEarnedTest : public ::testing::TestWithParam<EarnedCase> {};

// The static function needs no island, so the plain parameter fixture is enough. At 17 a minute
// for 3600 s the exact answer is 1020, but the rate is held slightly low and truncation gives
// 1019. At 8 a minute the rounded rate lies slightly high, so 6000 s still gives the full 800.
TEST_P(HabitatEarnedTest, TheRateIsWorkedOutInSinglePrecisionAndTruncated) {
    EXPECT_EQ(Habitat::earnedCoins(GetParam().perMinute, GetParam().seconds), GetParam().coins);
}

// 36 a minute: level 3 x 10 plus level 1 x 6. 17 a minute is 0.28333333 a second in single
// precision, just short of the exact figure.
INSTANTIATE_TEST_SUITE_P(Rates, HabitatEarnedTest,
                         ::testing::Values(EarnedCase{36, 100, 60}, EarnedCase{17, 60, 16},
                                           EarnedCase{17, 3600, 1019}, EarnedCase{0, 3600, 0},
                                           EarnedCase{8, 6000, 800}));

class HabitatTest : public HudTest {
  protected:
    // An index past the end throws, while an object of another type gives null.
    Habitat* habitat(size_t i) const { return dynamic_cast<Habitat*>(app()->habitatObjects.at(i)); }
    // Resource 1 is coins; the gem test below reads resource 2.
    static int coins() { return DBResources::amountOfResource(1); }
};

// The first habitat has a dragon and a full load, so it wears the coins icon (action kind 9) from
// the start. The second is empty and has no icon.
TEST_F(HabitatTest, ANewPlayersFirstHabitatHoldsItsCapacityAndShowsTheCoinsIcon) {
    launch();
    ASSERT_EQ(app()->habitatObjects.size(), 2u);
    Habitat* first = habitat(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), app()->currentGameNode);
    EXPECT_EQ(first->dragonList.size(), 1u);
    EXPECT_EQ(first->imageName, "Images/Habitat/p5001.png");
    // 8 a minute for 6000 s would be 800; the level holds 300.
    EXPECT_EQ(first->calculateCollectCoin(), first->habitatCapacity());
    EXPECT_EQ(first->habitatCapacity(), 300);
    EXPECT_EQ(first->actionKind, 9);
    ASSERT_NE(first->actionSprite, nullptr);
    EXPECT_NE(first->actionSprite->getChildByName("imgResource"), nullptr);
    EXPECT_EQ(habitat(1)->dragonList.size(), 0u);
    EXPECT_EQ(habitat(1)->actionSprite, nullptr);
}

TEST_F(HabitatTest, CollectingCreditsTheCappedCoinsAndLosesTheSurplus) {
    launch();
    Habitat* first = habitat(0);
    const int before = coins();
    // Goes through the message that a tap on the icon sends, so the routing to the collection is
    // covered too.
    first->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    // 800 coins were earned but 300 are credited. The stamp then moves to now, so the other 500
    // cannot be collected later.
    EXPECT_EQ(coins(), before + 300);
    EXPECT_EQ(first->actionSprite, nullptr);
    EXPECT_EQ(first->actionKind, 0);
    EXPECT_EQ(first->calculateCollectCoin(), 0);
    EXPECT_EQ(DBMyProduct::create(first->owned()->my_productid)->collect_time_stamp,
              GameApplication::getTime());
    run->moveClock(100);
    // The exact figure is 13.33, and the fraction is dropped.
    EXPECT_EQ(first->calculateCollectCoin(), 13);  // 8 a minute for 100 s
}

TEST_F(HabitatTest, AnEmptyHabitatOrAnEarlyClockCollectsNothing) {
    launch();
    Habitat* second = habitat(1);
    const int before = coins();
    const int64_t stamp = second->owned()->collect_time_stamp;
    run->moveClock(3600);
    // With no dragon the rate is 0, so an hour brings nothing. The stamp is left alone as well: a
    // collection of zero does not restart the period.
    second->collectCoin();
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(DBMyProduct::create(second->owned()->my_productid)->collect_time_stamp, stamp);

    Habitat* first = habitat(0);
    // A stamp an hour ahead, as after the device clock was set back, makes the elapsed time
    // negative. The result is held at 0, so collecting can't take coins away.
    first->owned()->collect_time_stamp = GameApplication::getTime() + 3600;
    EXPECT_EQ(first->calculateCollectCoin(), 0);
    first->collectCoin();
    EXPECT_EQ(coins(), before);
}

TEST_F(HabitatTest, TheCoinTickShowsTheIconOnlyAtCapacityAndNeverOverAMovieIcon) {
    launch();
    Habitat* first = habitat(0);
    // The start already put up the coins icon, so it has to go before the tick can show whether it
    // would add one.
    first->removeAction();
    // 100 s earn 13 coins, far below the capacity of 300, so the tick adds no icon.
    first->owned()->collect_time_stamp = GameApplication::getTime() - 100;
    first->subClassFunction(ObjectProtocolCode::HabitatCoinTick);
    EXPECT_EQ(first->actionSprite, nullptr);

    // 7200 s would earn 960, well past the capacity, so the movie icon (kind 11) is the one thing
    // that keeps the tick from showing coins.
    first->owned()->collect_time_stamp = GameApplication::getTime() - 7200;
    first->addAction(11);
    first->subClassFunction(ObjectProtocolCode::HabitatCoinTick);
    EXPECT_EQ(first->actionKind, 11);
    // Pending coins still take the place of a movie offer when asked for directly.
    first->addAction(9);
    EXPECT_EQ(first->actionKind, 9);
}

TEST_F(HabitatTest, FinishingConstructionStartsTheIncomeAndGrantsExperience) {
    launch();
    Habitat* second = habitat(1);
    // Recreates a habitat still being built: level 0 in the row and the object, and no collection
    // stamp. addSprite then has to be called for the picture to follow the level.
    second->owned()->my_level = 0;
    second->owned()->collect_time_stamp = 0;
    second->currentLevel = 0;
    second->addSprite();
    EXPECT_EQ(second->imageName, "Images/Habitat/default-habitat.png");
    EXPECT_EQ(second->getExpandSize(), 0);
    const int experience = DBUserInfo::sharedManager()->experience;
    // Moves the clock so that the stamp checked below can only be the moment of completion.
    // Starting the income from there matters, because a stamp of 0 would count all the time since
    // the epoch.
    run->moveClock(50);
    second->finishLevelUpdate();
    const auto stored = DBMyProduct::create(second->owned()->my_productid);
    // Level 1 is stored as 4, the same four-per-level count as for other rows.
    EXPECT_EQ(stored->my_level, 4);
    EXPECT_EQ(stored->collect_time_stamp, GameApplication::getTime());
    EXPECT_EQ(second->imageName, "Images/Habitat/p5002.png");
    // The amount comes from the product's own row, so a change of the catalogue value does not
    // break the test.
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + second->info()->experience);
    EXPECT_TRUE(reported(R"(FirebaseManager.logAnalyticEvent("gaeProductBuyComplete", "5002,0", "0", 1))"));
}

TEST_F(HabitatTest, APaidUpgradeGrowsTheFootprintAtOnceAndStartsItsTimer) {
    launch();
    // The player's level has to allow level 2, or the upgrade is refused before the footprint is
    // looked at.
    setLevel(4);
    Habitat* first = habitat(0);
    // levelRows is indexed from 0, so entry 1 describes level 2. Its growth is set to 2 here
    // because that level normally adds no tiles.
    first->levelRows.at(1)->expandSize = 2;
    const engine::Rect before = first->tileRect;
    const int money = coins();
    first->updateLevelCallBack();
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(coins(), money - 1000);
    EXPECT_TRUE(reported(R"(FirebaseManager.logAnalyticEvent("gaeCoinsSpent", "UpdateStart", ")"));
    // The origin shifts by one tile on each axis while both sides gain two. The larger area is
    // taken when the upgrade starts, not when it completes.
    EXPECT_EQ(first->tileRect.origin, before.origin + engine::Vec2(1, 1));
    EXPECT_EQ(first->tileRect.size, engine::Size(before.size.width + 2, before.size.height + 2));
    EXPECT_EQ(first->getExpandSize(), 2);
    const auto stored = DBMyProduct::create(first->owned()->my_productid);
    EXPECT_EQ(stored->level_time_stamp, GameApplication::getTime());
    // The shifted origin is stored along with the start time, so a restart during the upgrade
    // finds the habitat where it now stands.
    EXPECT_EQ(stored->tileposx, static_cast<int>(before.origin.x) + 1);
    EXPECT_TRUE(first->slots[0].running);
    EXPECT_EQ(first->slots[0].totalSeconds, 1800);
    // False means that the tiles are taken: the map already holds the enlarged footprint.
    EXPECT_FALSE(
        VELKTiledMap::sharedManager()->isTiledGIDOk(first->footprintOrigin(), first->footprintSize()));
}

TEST_F(HabitatTest, ABlockedOrTooEarlyUpgradeSaysWhyAndChargesNothing) {
    launch();
    setLevel(4);
    Habitat* first = habitat(0);
    // A growth of 60 tiles cannot fit on the island, so the attempt fails for space although the
    // player's level and coins would do.
    first->levelRows.at(1)->expandSize = 60;
    const engine::Rect before = first->tileRect;
    const int money = coins();
    first->updateLevelCallBack();
    AlertView* blocked = onlyAlert();
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->getTitle(), "Can't Update???");
    EXPECT_EQ(blocked->getMessage(), "Not enough space");
    EXPECT_EQ(blocked->alertTag, 106);
    EXPECT_EQ(coins(), money);
    // The refused attempt leaves the old footprint in place and its tiles still occupied, so
    // nothing else can be built on the habitat.
    EXPECT_EQ(first->tileRect, before);
    EXPECT_EQ(DBMyProduct::create(first->owned()->my_productid)->level_time_stamp, 0);
    EXPECT_FALSE(
        VELKTiledMap::sharedManager()->isTiledGIDOk(first->footprintOrigin(), first->footprintSize()));
    // Each alert is taken away before the next attempt, so that onlyAlert finds the new one.
    blocked->removeFromParentAndCleanup(true);

    setLevel(1);
    // At level 2 the next step is level 3, which needs player level 8. The player is at 1, so this
    // refusal comes from the level and not from the space set above.
    first->currentLevel = 2;
    first->updateLevelCallBack();
    AlertView* early = onlyAlert();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getTitle(), "Can't update???");
    EXPECT_EQ(early->getMessage(), "Town Hall Level 8 Requried.");
    EXPECT_EQ(early->alertTag, 104);
    early->removeFromParentAndCleanup(true);

    // At level 5 there is no further level to look up. The player's level is still too low, yet
    // the message is about the maximum, so that check has to come first.
    first->currentLevel = 5;
    first->updateLevelCallBack();
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(onlyAlert()->getMessage(), "You have reached max level.");
    EXPECT_EQ(onlyAlert()->alertTag, 103);
    EXPECT_EQ(coins(), money);
}

TEST_F(HabitatTest, AVideoTakesTenMinutesOffTheUpgradeAndFinishesAShortOne) {
    launch();
    setLevel(4);
    Habitat* first = habitat(0);
    first->updateLevelCallBack();
    ASSERT_TRUE(first->slots[0].running);
    const int64_t start = first->owned()->level_time_stamp;
    // One second more than a video removes, to show the case in which the ten minutes do not quite
    // finish the upgrade by themselves.
    first->slots[0].secondsLeft = 601;
    first->provideContentForViewAdd("");
    // 1 s is left, and refreshing the bar is one more tick of the slot.
    EXPECT_EQ(first->slots[0].secondsLeft, 0);
    // The start is stored 600 s earlier, so the saving outlives a restart, where the remaining
    // time is worked out from this stamp.
    EXPECT_EQ(DBMyProduct::create(first->owned()->my_productid)->level_time_stamp, start - 600);
    // The slot has reached 0 but the level has not changed yet; completion takes a later step of
    // the game.
    EXPECT_EQ(first->currentLevel, 1);

    // Exactly ten minutes are left this time, so the video uses up the timer and the half second
    // that follows lets the upgrade complete.
    first->slots[0].secondsLeft = 600;
    first->provideContentForViewAdd("");
    run->advance(0.5);
    EXPECT_EQ(first->currentLevel, 2);
    const auto stored = DBMyProduct::create(first->owned()->my_productid);
    EXPECT_EQ(stored->my_level, 8);
    EXPECT_EQ(stored->level_time_stamp, 0);
    EXPECT_TRUE(
        reported(R"(FirebaseManager.logAnalyticEvent("gaeProductUpdateComplete", "5001,1", "0", 1))"));
}

TEST_F(HabitatTest, GemsFinishTheUpgradeAtThePriceOfTheTimeLeft) {
    launch();
    setLevel(4);
    Habitat* first = habitat(0);
    first->updateLevelCallBack();
    // The price depends on the seconds left. No game time passes between this line and the
    // payment, so the figure still holds when it is charged.
    const int price = Objects::bucksValueOfTime(first->slots[0].secondsLeft);
    ASSERT_GT(price, 0);
    const int gems = DBResources::amountOfResource(2);
    first->instantLevelAlert();
    AlertView* ask = onlyAlert();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getMessage(), "Do you want to instant level for " + std::to_string(price) + " bucks");
    // Button 0 of the question declines and leaves the gems alone; button 1 accepts and pays.
    first->alertViewCallBack(102, 0);
    EXPECT_EQ(DBResources::amountOfResource(2), gems);
    first->alertViewCallBack(102, 1);
    EXPECT_EQ(DBResources::amountOfResource(2), gems - price);
    EXPECT_TRUE(reported(R"(FirebaseManager.logAnalyticEvent("gaeBucksSpent", "UpdateInstant", ")"));
    run->advance(0.5);
    EXPECT_EQ(first->currentLevel, 2);
    EXPECT_EQ(DBMyProduct::create(first->owned()->my_productid)->my_level, 8);
    // Nothing runs any more, so nothing more is charged.
    first->instantLevelFinish();
    EXPECT_EQ(DBResources::amountOfResource(2), gems - price);
}

TEST_F(HabitatTest, SelectionShowsTheCaptionAndASaleCreditsTheRewardAndFreesTheTiles) {
    launch();
    Habitat* first = habitat(0);
    first->removeAction();
    first->subClassFunction(ObjectProtocolCode::Select);
    ASSERT_NE(first->captionLevelLabel, nullptr);
    EXPECT_EQ(first->captionLevelLabel->getString(), "Level 1");
    first->subClassFunction(ObjectProtocolCode::Deselect);
    EXPECT_EQ(first->captionNode, nullptr);

    Habitat* second = habitat(1);
    // The key and the footprint are copied before the sale, since the habitat leaves the game and
    // should not be asked afterwards.
    const int id = second->owned()->my_productid;
    const engine::Vec2 origin = second->footprintOrigin();
    const engine::Size size = second->footprintSize();
    const int money = coins();
    second->subClassFunction(ObjectProtocolCode::Sell);
    EXPECT_EQ(coins(), money + 60);
    EXPECT_EQ(app()->habitatObjects.size(), 1u);
    EXPECT_EQ(app()->habitatProducts.size(), 1u);
    // The row is gone, so looking up its key gives a blank one with key 0.
    EXPECT_EQ(DBMyProduct::create(id)->my_productid, 0);
    // The same check that is false for a standing habitat is now true, so something else can be
    // built there.
    EXPECT_TRUE(VELKTiledMap::sharedManager()->isTiledGIDOk(origin, size));
    // Lists and indices have to stay in step after a removal. The first habitat stood before the
    // sold one, so its index remains 0.
    EXPECT_EQ(first->objectIndex, 0);
}

TEST_F(HabitatTest, AnUpgradeThatRanOutWhileClosedCompletesAtTheNextStart) {
    launch();
    setLevel(4);
    habitat(0)->updateLevelCallBack();
    ASSERT_TRUE(habitat(0)->slots[0].running);
    // The row key is kept because the restart builds new objects; the habitat itself is fetched
    // again by index.
    const int id = habitat(0)->owned()->my_productid;
    // One second past the 1800 that the upgrade takes. No timer runs while the game is closed, so
    // the stored start time alone decides that it is over.
    run->moveClock(1801);
    restart();
    run->advance(0.5);
    EXPECT_EQ(habitat(0)->currentLevel, 2);
    const auto stored = DBMyProduct::create(id);
    EXPECT_EQ(stored->my_level, 8);
    EXPECT_EQ(stored->level_time_stamp, 0);
    EXPECT_EQ(habitat(0)->getExpandSize(), 0);  // level 2 adds no tiles
}

}  // namespace
