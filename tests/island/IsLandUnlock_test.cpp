// Locks of the new player's locked islands: the redirect to the lowest lock, paying, the gem
// finish and an island that opens at start-up.
#include "island/IsLandUnlock.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBResources.h"
#include "island/HudFixture.h"
#include "ui/AlertView.h"

namespace {

// Works the locks through their own methods and checks levels, balances and the list of locks
// left. A lock is addressed by its place in that list, which shifts once an island opens, so an
// index means a given island only until then. Time is moved by running frames or by shifting the
// clock across a restart.
class IsLandUnlockTest : public HudTest {
  protected:
    IsLandUnlock* lock(size_t i) const { return dynamic_cast<IsLandUnlock*>(app()->islandLockObjects.at(i)); }
    static int amount(int type) { return DBResources::resourceForType(type)->amount; }
    const AlertView* alert() const {
        // The last alert among the HUD's children wins; null means none is open.
        const AlertView* found = nullptr;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) found = a;
        return found;
    }
};

TEST_F(IsLandUnlockTest, BelowTheLevelTheOpenButtonGoesToTheLowestLockWhichNamesItsLevel) {
    launch();
    ASSERT_EQ(app()->islandLockObjects.size(), 6u);
    app()->lockedIslandInfos[0]->unlockLevel = 15;  // island 2
    app()->lockedIslandInfos[1]->unlockLevel = 10;  // island 3
    // Level 8 is below both 15 and 10, so the press on island 2 is passed to island 3, the lower
    // requirement, although it comes later in the list.
    DBUserInfo::sharedManager()->levelid = 8;
    lock(0)->updateIslandCallBack();
    run->frame();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(lock(1)->isSelectObjectSelf());
    lock(1)->updateIslandCallBack();
    run->frame();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't unlock island?");
    EXPECT_EQ(alert()->getMessage(), "You need level 10 to unlock this island");
    EXPECT_EQ(alert()->getTag(), 101);
}

TEST_F(IsLandUnlockTest, PayingStartsTheTimerAndGemsOpenTheIslandSoLaterLocksMoveDown) {
    launch();
    DBUserInfo::sharedManager()->levelid = 5;
    DBResources::addResource(1, 10000);
    DBResources::addResource(2, 100);
    const int coins = amount(1);
    // Both pointers are taken now because index 0 will name another lock once island 2 opens.
    IsLandUnlock* island2 = lock(0);
    IsLandUnlock* island3 = lock(1);
    island2->unlockIsLand();
    EXPECT_EQ(amount(1), coins - 5000);
    EXPECT_EQ(island2->slots[0].secondsLeft, 7200);
    const int gems = amount(2);
    island2->instantUnlockFinish();
    run->advance(0.5);
    // The full 7200 seconds cost 40 gems, which is one for each 180 seconds.
    EXPECT_EQ(amount(2), gems - 40);
    ASSERT_EQ(app()->islandLockObjects.size(), 5u);
    EXPECT_EQ(app()->islandLockObjects[0], island3);
    EXPECT_EQ(island3->objectIndex, 0);
    EXPECT_EQ(island3->islandInfo()->islandid, 3);
    // A restart builds the locks again, so five of them show that the opening was saved.
    restart();
    EXPECT_EQ(app()->islandLockObjects.size(), 5u);
}

TEST_F(IsLandUnlockTest, AnUnlockThatRanOutWhileClosedOpensAtStart) {
    launch();
    DBUserInfo::sharedManager()->levelid = 5;
    DBResources::addResource(1, 10000);
    lock(0)->unlockIsLand();
    // The timer runs 7200 seconds, so the clock lands 100 seconds past its end.
    run->moveClock(7300);
    restart();
    run->advance(0.5);
    ASSERT_EQ(app()->islandLockObjects.size(), 5u);
    EXPECT_EQ(lock(0)->islandInfo()->islandid, 3);
}

}  // namespace
