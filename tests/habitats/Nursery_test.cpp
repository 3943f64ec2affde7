// The nursery: its free slots, its upgrade, the bar of its eggs, the end of a hatch, finishing a
// hatch for gems or a video, and placing or giving up a hatched dragon.
#include "core/db/KilledWrite.h"
#include "core/db/RefusedWrite.h"
#include "core/db/Statement.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "habitats/DragonPlacement.h"
#include "habitats/HabitatFixture.h"
#include "island/VELKTiledMap.h"
#include "panels/EggHatchPanel.h"

namespace {

class NurseryTest : public HabitatStoryTest {
  protected:
    size_t reports(size_t from, const std::string& text) const { return countSince(from, text); }
    bool notified3001() const { return called("showLocalNotification", "3001"); }
};

TEST_F(NurseryTest, FreeSlotsAreTheLowestUntakenOnesAndFullNurseriesAreSkipped) {
    launch();
    EXPECT_EQ(Nursery::getNurseryIndex(), 0);
    EXPECT_EQ(nursery()->freeSlotIndex(), 0);
    setNurseryLevel(3);
    insertEgg(3001, 0, 0);
    insertEgg(3002, 2, 0);
    // A link that is not two numbers lies in no slot.
    insertRow(3003, 0, "broken", GameApplication::getTime());
    restart();
    EXPECT_EQ(nursery()->eggList.size(), 2u);
    EXPECT_EQ(nursery()->freeSlotIndex(), 1);
    EXPECT_EQ(Nursery::freeSlotIndex(0), 1);
    EXPECT_EQ(Nursery::getSlotIndex(app()->eggProducts.back().get()), -1);

    // A second nursery, full at level 0, comes first in the lists: the first with room is asked.
    setNurseryLevel(0);
    insertRow(111, 8, "0", 0);
    restart();
    ASSERT_EQ(app()->nurseryObjects.size(), 2u);
    EXPECT_EQ(nursery(0)->freeSlotIndex(), -1);
    EXPECT_EQ(nursery(1)->freeSlotIndex(), 0);
    EXPECT_EQ(Nursery::getNurseryIndex(), 1);
    EXPECT_EQ(barNames(), std::vector<std::string>{});
}

TEST_F(NurseryTest, ALinkTakesASlotOnlyWhenItNamesTheNurseryAsItsOwnFirstNumber) {
    launch();
    setNurseryLevel(3);
    const std::string key = std::to_string(nurseryKey());
    insertEgg(3001, 0, 0);
    insertEgg(3002, 2, 0);
    insertRow(3003, 0, "+" + key + ",1", GameApplication::getTime());
    restart();
    EXPECT_EQ(Nursery::freeSlotIndex(0), 1);
    EXPECT_EQ(Nursery::getNurseryIndex(), 0);
    // A blank before the slot still reads as a number.
    insertRow(3004, 0, key + ", 1", GameApplication::getTime());
    restart();
    EXPECT_EQ(Nursery::freeSlotIndex(0), -1);
    EXPECT_EQ(Nursery::getNurseryIndex(), -1);
    // And so does a slot written with a leading zero.
    setNurseryLevel(4);
    insertRow(3005, 0, key + ",03", GameApplication::getTime());
    restart();
    EXPECT_EQ(Nursery::freeSlotIndex(0), -1);
    EXPECT_EQ(Nursery::getNurseryIndex(), -1);
}

TEST_F(NurseryTest, UpgradesCostFiveTwentyThirtyGemsAndStopAtTheHighestLevel) {
    launch();
    DBResources::addResource(2, 100);
    nursery()->setObjectSelected();
    const struct {
        int from;
        int gems;
    } steps[] = {{1, 5}, {2, 20}, {3, 30}};
    for (const auto& step : steps) {
        ASSERT_EQ(nursery()->currentLevel, step.from);
        const int gems = amount(2);
        pressBar("nursery-update");
        EXPECT_EQ(amount(2), gems - step.gems) << step.from;
        EXPECT_EQ(DBMyProduct::create(nurseryKey())->my_level, 4 * (step.from + 1));
        EXPECT_EQ(nursery()->imageName, "Images/Nursery/p111-" + std::to_string(step.from + 1) + ".png");
        EXPECT_EQ(barNames().size(), static_cast<size_t>(step.from + 1 + (step.from + 1 < 4 ? 2 : 1)));
    }
    EXPECT_EQ(barNames().back(), "move");
    EXPECT_EQ(barButton("nursery-update"), nullptr);
    // A catalogue that allows more slots than the five timers stops at five.
    nursery()->info()->maxLevel = 6;
    EXPECT_EQ(nursery()->highestLevel(), 5);
}

TEST_F(NurseryTest, AHatchingEggShowsItsClockWithoutAPriceBesideAnEmptySlotAndTheUpgrade) {
    launch();
    setNurseryLevel(2);
    insertEgg(3002, 0, 100);  // 5 minutes to hatch: 200 s left
    restart();
    nursery()->setObjectSelected();
    EXPECT_EQ(barNames(),
              (std::vector<std::string>{"nursery-slot-0", "nursery-slot-1", "nursery-update", "move"}));
    EXPECT_EQ(caption("nursery-slot-0"), "INSTANT");
    EXPECT_EQ(caption("nursery-slot-1"), "BUY EGGS");
    EXPECT_EQ(caption("nursery-update"), "UPDATE");
    const TimerSlot& slot = nursery()->slots[0];
    EXPECT_TRUE(slot.menuShown);
    ASSERT_NE(slot.menuPriceLabel, nullptr);
    EXPECT_FALSE(slot.menuPriceLabel->isVisible());
    // 200 s were left when the island was built, a few seconds of loading ago.
    EXPECT_GT(slot.secondsLeft, 180);
    EXPECT_LE(slot.secondsLeft, 200);
    EXPECT_TRUE(holdsText(barButton("nursery-slot-0"), Objects::convertTimeToClockString(slot.secondsLeft)));
    EXPECT_TRUE(notified3001());
    EXPECT_TRUE(holdsText(barButton("nursery-update"), "20"));
}

TEST_F(NurseryTest, AHatchThatRanOutWhileClosedEndsAtOnceWithItsGoalAndWobble) {
    launch();
    setNurseryLevel(2);
    insertEgg(3002, 0, 1000);
    restart();
    java::Bridge::clearCalls();
    const size_t from = mark();
    run->advance(0.05);
    EXPECT_EQ(reports(from, "Goal: report 22 \"3002\" 1"), 1u);
    EXPECT_NE(nursery()->eggSprites[0]->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(notified3001());
    nursery()->setObjectSelected();
    EXPECT_EQ(caption("nursery-slot-0"), "HATCH");

    // The egg of slot 1 ends while the one of slot 0 has long to go: one report, for slot 1.
    insertEgg(3001, 1, 20);  // 30 s to hatch
    insertEgg(3003, 0, 0);
    DBMyProduct::deleteProduct(app()->eggProducts.front()->my_productid);
    restart();
    const size_t later = mark();
    run->advance(12);
    EXPECT_EQ(reports(later, "Goal: report 22"), 1u);
    EXPECT_EQ(reports(later, "Goal: report 22 \"3001\" 1"), 1u);
}

TEST_F(NurseryTest, GemsAndVideosFinishAHatch) {
    launch();
    setNurseryLevel(2);
    insertEgg(3004, 0, 0);  // one hour
    insertEgg(3002, 1, 0);  // five minutes
    restart();
    Nursery* home = nursery();
    // 700 s and 400 s left.
    home->slots[0].secondsLeft = 700;
    home->slots[1].secondsLeft = 400;
    const int video = home->eggPositionInSlot(0);
    home->instantEggPosition = video;
    home->instantSlot = 0;
    const int64_t start = home->eggAt(video)->time_stamp;
    home->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(home->slots[0].secondsLeft, 99);
    EXPECT_EQ(DBMyProduct::create(home->eggAt(video)->my_productid)->time_stamp, start - 600);

    const int paid = home->eggPositionInSlot(1);
    const int gems = amount(2);
    home->hatchInstantCallback(paid);
    EXPECT_EQ(amount(2), gems - 2);
    EXPECT_EQ(DBMyProduct::create(home->eggAt(paid)->my_productid)->time_stamp,
              GameApplication::getTime() - 300 - 10);
    EXPECT_TRUE(called("HatchInstant", "Nursery,111,2"));
    const size_t from = mark();
    run->advance(0.05);
    EXPECT_EQ(reports(from, "Goal: report 22 \"3002\" 1"), 1u);
    EXPECT_LT(home->slots[1].secondsLeft, 0);

    // A second video on 99 s ends that hatch free of charge.
    home->provideContentForViewAdd("rewarded Add");
    run->advance(0.05);
    EXPECT_LT(home->slots[0].secondsLeft, 0);
    EXPECT_EQ(amount(2), gems - 2);
}

TEST_F(NurseryTest, AHatchedDragonGoesIntoAHabitatOfItsElement) {
    launch();
    setNurseryLevel(2);
    const int eggKey = insertEgg(3002, 0, 400);
    restart();
    run->advance(0.05);
    nursery()->setObjectSelected();
    pressBar("nursery-slot-0");
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{11, 0, 0}));
    EggHatchPanel* panel = nullptr;
    for (engine::Node* child : hud()->getChildren())
        if (auto* found = dynamic_cast<EggHatchPanel*>(child)) panel = found;
    ASSERT_NE(panel, nullptr);
    panel->placeCallBack(nullptr);
    run->frame();
    EXPECT_EQ(app()->touchMode, 11);
    ASSERT_EQ(app()->habitatOptions.size(), 1u);
    EXPECT_EQ(app()->habitatOptions.front(), habitat(1));  // the Emberpit Habitat
    EXPECT_EQ(app()->movingDragon, std::vector<int>{0});

    app()->selectedObjectIds = {3, 1};
    DragonPlacement::createProductHabitat();
    run->frame();
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(DBMyProduct::create(eggKey)->productid, 0);
    EXPECT_TRUE(nursery()->eggList.empty());
    EXPECT_EQ(nursery()->eggSprites[0], nullptr);
    ASSERT_EQ(app()->dragonObjects.size(), 2u);
    EXPECT_EQ(habitat(1)->dragonList, std::vector<int>{1});
    EXPECT_EQ(dragon(1)->getParent(), habitat(1));
    EXPECT_EQ(app()->dragonProducts[1]->my_level, 4);
    EXPECT_EQ(app()->dragonProducts[1]->my_product_id, std::to_string(habitatKey(1)));
    ASSERT_NE(app()->dragonFighters[1], nullptr);
    EXPECT_EQ(app()->dragonFighters[1]->my_productid, app()->dragonProducts[1]->my_productid);
    // The egg's row still exists while the dragon is written; the first Cinder Dragon all the same
    // keeps its designed name.
    EXPECT_EQ(app()->dragonFighters[1]->fighter_name, "Cinder");
    EXPECT_FALSE(habitat(1)->possibleTarget);
}

TEST_F(NurseryTest, WithNoHabitatForItTheDragonWaitsAndGivingItUpPaysNothing) {
    launch();
    setNurseryLevel(2);
    insertEgg(3006, 0, 5 * 3600);  // Earth with Fire
    insertEgg(3001, 1, 60);
    restart();
    run->advance(0.05);
    // Both habitats full or of other elements.
    habitat(0)->dragonList.assign(2, 0);
    habitat(1)->info()->element = 5;
    Nursery* home = nursery();
    const struct {
        int slot;
        const char* message;
    } cases[] = {{0, "You need Earth or Fire habitat to place this Dragon"},
                 {1, "You need Earth habitat to place this Dragon"}};
    for (const auto& c : cases) {
        home->placeEggPosition = home->eggPositionInSlot(c.slot);
        home->placeCallBack();
        AlertView* alert = lastAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getTitle(), "Can't Place!");
        EXPECT_EQ(alert->getMessage(), c.message);
        EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"Later", "Buy Habitat"}));
        EXPECT_EQ(alert->alertTag, 101);
        EXPECT_EQ(app()->touchMode, 1);
        alert->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(home->eggList.size(), 2u);

    const int coins = amount(1);
    const int gems = amount(2);
    const int eggKey = home->eggAt(home->eggPositionInSlot(0))->my_productid;
    home->placeEggPosition = home->eggPositionInSlot(0);
    home->sellCallBack();
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(DBMyProduct::create(eggKey)->productid, 0);
    EXPECT_EQ(home->eggList.size(), 1u);
    EXPECT_EQ(home->placeEggPosition, -1);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{11, 0}));
    EXPECT_EQ(home->freeSlotIndex(), 0);
}

// Placing a hatched Fire Dragon by taps, as the player does.
class HatchedDragonTest : public NurseryTest {
  protected:
    static constexpr int kFireDragon = 3002;

    // The nursery and the Fire Habitat of a new player's island, on screen at the start.
    static engine::Vec2 pointOf(const engine::Vec2& tile) {
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        return map->getParent()->convertToWorldSpace(map->positionForTileLocation(tile) +
                                                     engine::Vec2(0, map->tileHeight / 2));
    }
    static int storedDragons() {
        db::Statement count(GameApplication::sharedApplication()->UserDatabase,
                            "SELECT count(*) FROM my_product WHERE productid = 3002 AND my_level > 0");
        return count.stepRow() ? count.columnInt(0) : -1;
    }
    static int storedExperience() {
        db::Statement read(GameApplication::sharedApplication()->UserDatabase,
                           "SELECT experience FROM users");
        return read.stepRow() ? read.columnInt(0) : -1;
    }
    // A start as the player meets it: the daily bonus closed, then the nursery, its hatched slot
    // and the egg hatch panel's place button tapped; false when the slot holds no hatched egg.
    bool readyToPlace() {
        run->advance(0.5);
        if (run->find("btnClose")) run->tapNode("btnClose");
        run->advance(0.5);
        run->tap(pointOf({119, 129}));
        run->advance(0.5);
        if (!run->tapNode("nursery-slot-0")) return false;
        run->advance(0.3);
        if (!run->find("place")) return false;
        run->tapNode("place");
        run->advance(0.5);
        return app()->touchMode == 11;
    }
    // The tap on the Fire Habitat that places the dragon.
    void place() {
        run->tap(pointOf({137, 135}));
        run->frame();
    }
};

TEST_F(HatchedDragonTest, AKillAtTheTapThatPlacesItNeverGivesItTwice) {
    launch();
    const int reward = DBProduct::getProductInfo(kFireDragon)->experience;
    EXPECT_EQ(reward, 20);
    const struct {
        const char* kill;
        bool inside;
    } cases[] = {{"at the egg's removal, inside the step", true}, {"just after the step", false}};
    for (const auto& c : cases) {
        const int dragons = storedDragons();
        const int experience = storedExperience();
        const int eggKey = insertEgg(kFireDragon, 0, 400);
        restart();
        ASSERT_TRUE(readyToPlace()) << c.kill;
        const auto tap = [&] { place(); };
        ASSERT_TRUE(c.inside ? db_test::killedAtWrite(SQLITE_DELETE, "my_product", tap)
                             : db_test::killedAfterStep(tap))
            << c.kill;
        restart();
        EXPECT_EQ(storedDragons(), c.inside ? dragons : dragons + 1) << c.kill;
        EXPECT_EQ(DBMyProduct(eggKey).isProductExist(), c.inside) << c.kill;
        // The player tries again: an egg still there gives its dragon once, a gone one nothing.
        EXPECT_EQ(readyToPlace(), c.inside) << c.kill;
        if (c.inside) place();
        EXPECT_EQ(storedDragons(), dragons + 1) << c.kill;
        EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + reward) << c.kill;
        EXPECT_FALSE(DBMyProduct(eggKey).isProductExist()) << c.kill;
        EXPECT_TRUE(nursery()->eggList.empty()) << c.kill;
        restart();
        EXPECT_EQ(storedDragons(), dragons + 1) << c.kill;
        EXPECT_EQ(storedExperience(), experience + reward) << c.kill;
    }
}

TEST_F(HatchedDragonTest, APlacingWhoseStepFailsLeavesTheEggInItsSlotAndPaysOnceAtTheNextTap) {
    launch();
    const int eggKey = insertEgg(kFireDragon, 0, 400);
    restart();
    const int experience = storedExperience();
    const size_t shown = app()->dragonObjects.size();
    ASSERT_TRUE(readyToPlace());
    {
        db_test::RefusedWrite refused(app()->UserDatabase, "DELETE", "my_product");
        place();
    }
    EXPECT_EQ(storedDragons(), 0);
    EXPECT_TRUE(DBMyProduct(eggKey).isProductExist());
    // The island shows what is stored: no new dragon, the egg in its slot, the experience as it was.
    EXPECT_EQ(app()->dragonObjects.size(), shown);
    EXPECT_EQ(nursery()->eggList.size(), 1u);
    EXPECT_NE(nursery()->eggSprites[0], nullptr);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience);
    EXPECT_EQ(app()->touchMode, 1);

    ASSERT_TRUE(readyToPlace());
    place();
    EXPECT_EQ(storedDragons(), 1);
    EXPECT_FALSE(DBMyProduct(eggKey).isProductExist());
    EXPECT_EQ(app()->dragonObjects.size(), shown + 1);
    EXPECT_TRUE(nursery()->eggList.empty());
    EXPECT_EQ(storedExperience(), experience + 20);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 20);
}

}  // namespace
