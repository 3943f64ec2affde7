// Obstacles of a new player: the removal's level and price checks, the charge, the video and gem
// finishes and the reward of a cleared obstacle.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/KilledWrite.h"
#include "core/db/Transaction.h"
#include "engine/menu.h"
#include "island/HudFixture.h"
#include "island/IsLandUnlock.h"
#include "island/OuterDecor.h"
#include "island/VELKTiledMap.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

namespace {

// Takes an unlocked obstacle from a new player's island and drives its removal by the alert, a gem
// finish, a video, the menu or a direct call. Each path is judged by what it leaves behind: the
// start time in the owned row, the amounts of coins (type 1) and gems (type 2), the experience and
// the obstacle list. A zero time_stamp means that no removal has begun. The lookup gives null when
// no such obstacle is there, so each test asserts the result before using it.
class OuterDecorTest : public HudTest {
  protected:
    OuterDecor* obstacle(int productId) const {
        for (Objects* o : app()->obstacleObjects)
            if (auto* d = dynamic_cast<OuterDecor*>(o); d && d->productId == productId && !d->isLocked)
                return d;
        return nullptr;
    }
    static int amount(int type) { return DBResources::resourceForType(type)->amount; }
};

TEST_F(OuterDecorTest, StartingChargesOnlyTheFirstItemOnceEveryItemIsAffordable) {
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    const int coins = amount(1);
    const int gems = amount(2);
    // Items are split by semicolons, each a resource type and an amount: 20 coins and 5 gems.
    rock->catalogueRow()->sellPrice = "1,20;2,5";
    // Adding the difference leaves exactly 3 gems whatever the player began with, two short of the
    // 5 needed. The coins alone would do, yet nothing may be charged or started.
    DBResources::addResource(2, 3 - gems);
    rock->showRemoveAlert();
    EXPECT_EQ(rock->ownedRow()->time_stamp, 0);
    EXPECT_EQ(amount(1), coins);
    // Now 5 gems are held, just enough. Only the 20 coins are taken; the gems are a condition and
    // stay at 5.
    DBResources::addResource(2, 2);
    rock->showRemoveAlert();
    EXPECT_EQ(rock->ownedRow()->time_stamp, GameApplication::getTime());
    EXPECT_EQ(amount(1), coins - 20);
    EXPECT_EQ(amount(2), 5);
    EXPECT_EQ(rock->slots[0].secondsLeft, 10);
}

TEST_F(OuterDecorTest, BelowTheRequiredLevelTheRemovalIsRefusedAndNothingCharged) {
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    // Set on the object itself, above the new player's level, so the refusal comes from the level
    // and not from the price.
    rock->requiredLevel = 3;
    const int coins = amount(1);
    rock->showRemoveAlert();
    run->frame();
    const AlertView* alert = nullptr;
    for (engine::Node* child : hud()->getChildren())
        if (auto* a = dynamic_cast<AlertView*>(child)) alert = a;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't remove???");
    EXPECT_EQ(alert->getMessage(), "Level 3 Requried.");
    EXPECT_EQ(alert->getTag(), 104);
    EXPECT_EQ(rock->ownedRow()->time_stamp, 0);
    EXPECT_EQ(amount(1), coins);
}

// One countdown at the moment the video ends. The value left is compared only when the obstacle
// stays.
struct VideoCase {
    int secondsLeft;
    bool removedAtOnce;
    int left;
};
// Found by the test library by its name and arguments, so that a failing case is printed by its
// seconds and not as raw bytes.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.secondsLeft << " s left";
}

class OuterDecorVideo : public OuterDecorTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(OuterDecorVideo, AVideoTakesTenMinutesOrFinishesTheRemoval) {
    const VideoCase c = GetParam();
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    // The catalogue time must agree with the 3600 seconds given to the bar below, since the
    // removal's length is also kept there as text.
    rock->catalogueRow()->buildTime = "1h";
    const int64_t now = GameApplication::getTime();
    // Started so long ago that secondsLeft remain: for 601, 3600 - 601 = 2999 seconds ago.
    rock->ownedRow()->time_stamp = now - (3600 - c.secondsLeft);
    rock->setProgressBar(static_cast<int>(rock->ownedRow()->time_stamp), 3600, 0, true);
    ASSERT_EQ(rock->slots[0].secondsLeft, c.secondsLeft);
    const size_t before = app()->obstacleObjects.size();
    rock->provideContentForViewAdd("placement");
    run->advance(0.5);
    if (c.removedAtOnce) {
        EXPECT_EQ(app()->obstacleObjects.size(), before - 1);
    } else {
        ASSERT_EQ(app()->obstacleObjects.size(), before);
        EXPECT_EQ(rock->slots[0].secondsLeft, c.left);
    }
}

// The cases stand on both sides of the 600-second cut. 601 leaves 1, and one step of the bar makes
// it 0, which still counts as running; 600 finishes at once; 1200 leaves 600, then 599 after the
// step.
INSTANTIATE_TEST_SUITE_P(Cases, OuterDecorVideo,
                         ::testing::Values(VideoCase{601, false, 0}, VideoCase{600, true, 0},
                                           VideoCase{1200, false, 599}));

TEST_F(OuterDecorTest, AGemFinishRemovesTheObstacleWithItsRewardAndNoTap) {
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    rock->showRemoveAlert();
    const int gems = amount(2);
    const int experience = DBUserInfo::sharedManager()->experience;
    const size_t before = app()->obstacleObjects.size();
    // Read before the finish, because the row is looked up by this id once the obstacle has gone.
    const int myId = rock->ownedRow()->my_productid;
    rock->instantOuterDecorRemove();  // 10 s left: one gem
    run->advance(0.5);
    EXPECT_EQ(app()->obstacleObjects.size(), before - 1);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 2);
    // One gem is paid and the reward gives back 0 to 5, so the result can be anything from one
    // less to four more than before.
    EXPECT_GE(amount(2), gems - 1);
    EXPECT_LE(amount(2), gems - 1 + 5);
    EXPECT_FALSE(DBMyProduct(myId).isProductExist());
    // The objects behind the removed one must each move down an index, or calls that name an
    // object by its index would reach the wrong one.
    for (size_t i = 0; i < app()->obstacleObjects.size(); ++i)
        EXPECT_EQ(app()->obstacleObjects[i]->objectIndex, static_cast<int>(i));
}

TEST_F(OuterDecorTest, ClearedObstaclesPayEachGemRewardFromNoneToFive) {
    launch();
    std::set<int> rewards;
    // The removals commit together: a sync for each of them would be most of the test's time.
    db::Transaction transaction(app()->UserDatabase);
    // Each removal takes the object off the list, which is what ends the loop. Going from the back
    // leaves no later objects to renumber.
    while (!app()->obstacleObjects.empty()) {
        auto* o = dynamic_cast<OuterDecor*>(app()->obstacleObjects.back());
        ASSERT_NE(o, nullptr);
        const int gems = amount(2);
        o->removeObjectMySelf();
        rewards.insert(amount(2) - gems);
    }
    // Equal sets demand both that each value from 0 to 5 came up and that no other did.
    EXPECT_EQ(rewards, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OuterDecorTest, AProcessKilledInsideARemovalLeavesTheRowAndNoReward) {
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    const int myId = rock->ownedRow()->my_productid;
    const int gems = amount(2);
    const int experience = DBUserInfo::sharedManager()->experience;
    // Killed as the experience is written, after the gems.
    ASSERT_TRUE(db_test::killedAtWrite(SQLITE_UPDATE, "users", [&] { rock->removeObjectMySelf(); }));
    // State is read again from what was stored. The gems were written before the kill, so finding
    // the old amount shows that the row, the gems and the experience are saved together or not at
    // all.
    restart();
    EXPECT_TRUE(DBMyProduct(myId).isProductExist());
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience);
}

TEST_F(OuterDecorTest, TheBarOffersRemovalThenTheTwoFinishesAndIgnoresPressesDuringATutorial) {
    launch();
    OuterDecor* rock = obstacle(9001);
    ASSERT_NE(rock, nullptr);
    rock->setObjectMenu();
    ASSERT_EQ(VELKMenu::sharedManager()->buttonCount(), 1u);
    EXPECT_EQ(VELKMenu::sharedManager()->buttonAtIndex(0)->getName(), "remove");
    Goal* tutorial = startTutorial(61);
    // The press on the remove button must leave the start time at 0 while tutorial goals are
    // pending; once they are cleared, the same button starts the removal.
    rock->menuCallBack(VELKMenu::sharedManager()->buttonAtIndex(0));
    EXPECT_EQ(rock->ownedRow()->time_stamp, 0);
    tutorial->tutorialGoals.clear();
    rock->menuCallBack(VELKMenu::sharedManager()->buttonAtIndex(0));
    EXPECT_NE(rock->ownedRow()->time_stamp, 0);
    // Starting the removal rebuilds the shared menu, so the buttons are fetched afresh and not
    // kept from before the press.
    ASSERT_EQ(VELKMenu::sharedManager()->buttonCount(), 2u);
    EXPECT_EQ(VELKMenu::sharedManager()->buttonAtIndex(0)->getName(), "instant-remove");
    EXPECT_EQ(VELKMenu::sharedManager()->buttonAtIndex(1)->getName(), "instant-remove-ads");
}

TEST_F(OuterDecorTest, AnObstacleOnALockedIslandTakesNoTouch) {
    launch();
    OuterDecor* locked = nullptr;
    for (Objects* o : app()->obstacleObjects)
        if (o->isLocked) locked = dynamic_cast<OuterDecor*>(o);
    ASSERT_NE(locked, nullptr);
    // The base method is named outright, so an override cannot answer in its place. The lock turns
    // the touch away before the arguments are needed, so null will do.
    EXPECT_FALSE(locked->Objects::onTouchBegan(nullptr, nullptr));
    const int island = VELKTiledMap::sharedManager()->getIslandId(locked->tileRect.origin);
    for (Objects* lock : app()->islandLockObjects)
        if (auto* l = dynamic_cast<IsLandUnlock*>(lock); l && l->islandInfo()->islandid == island) {
            l->removeObjectMySelf();
            // The loop stops here because the removal can change the list it is walking.
            break;
        }
    EXPECT_FALSE(locked->isLocked);
    // Copied before the removal, after which the object may no longer exist.
    const engine::Vec2 tile = locked->tileRect.origin;
    locked->removeObjectMySelf();
    EXPECT_EQ(VELKTiledMap::sharedManager()->tileGIDAt(tile), 1);
}

}  // namespace
