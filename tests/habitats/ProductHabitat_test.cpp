// A dragon in its habitat: the food of a feed by level and element, feeding and buying a level,
// its sale, and why it may be busy.
#include "core/db/DBMyBreed.h"
#include "habitats/HabitatFixture.h"
#include "orbs/DBMyOrb.h"
#include "ui/SpineObject.h"

namespace {

// Plays out feeding, levelling, selling and busy states on a launched island by calling the
// dragon's own methods, then compares the object with the app's lists and the stored rows. A
// dragon's my_level counts quarter levels, four to a level, while currentLevel holds whole levels.
// Habitats refer to their dragons by index into the app's list, so a sale has to shift both. Game
// time moves when a test advances the run, and that is what lets a later feed through.
class DragonTest : public HabitatStoryTest {};

TEST_F(DragonTest, TheFoodOfAFeedFollowsItsFourSegmentsAndTheElementWeight) {
    launch();
    // Element 0 weighs 1.0.
    DBProduct plain;
    plain.element = 0;
    plain.extraElements = "0";
    const struct {
        int level;
        int food;
    } table[] = {{1, 20}, {3, 80}, {9, 5120}, {10, 6656}, {15, 24712}, {16, 29652}, {20, 61488}, {21, 67636}};
    // The rows sit in pairs where the growth changes. A quarter of the food is 1280 at level 9 and
    // 1664 at 10 (x 1.3), 6178 at 15 and 7413 at 16 (x 1.2), 15372 at 20 and 16909 at 21 (x 1.1).
    // Below level 9 the food doubles with each level, as 20 at level 1 and 80 at level 3 show.
    for (const auto& row : table)
        EXPECT_EQ(ProductHabitat::productFeedValue(row.level, &plain), row.food) << row.level;

    // The Anvil Dragon weighs 1.1: 4 x trunc(1.1 x 1280).
    const auto iron = DBProduct::getProductInfo(3009);
    EXPECT_EQ(ProductHabitat::productFeedValue(9, iron.get()), 5632);
}

TEST_F(DragonTest, AFeedPaysOnceWithinAFifthOfASecondAndRaisesTheDragon) {
    launch();
    ProductHabitat* first = dragon(0);
    first->owned()->my_level = 12;  // level 3: 80 food, and level 4 brings the middle age
    first->currentLevel = 3;
    const int fighterLevel = first->fighter()->fighter_level;
    SpineObject* young = first->actor;
    const int food = amount(3);
    EXPECT_EQ(ProductHabitat::feedBucksValue(first->owned(), first->info()), 20);
    first->feedCallBack();
    // No time passes between the two calls, so the second is ignored: it takes no food and adds no
    // level.
    first->feedCallBack();
    EXPECT_EQ(amount(3), food - 80);
    EXPECT_EQ(DBMyProduct::create(first->owned()->my_productid)->my_level, 16);
    // The old actor's pointer serves for comparison alone; it may not be used once the feed has
    // swapped the actor.
    EXPECT_NE(first->actor, young);
    EXPECT_EQ(DBMyFighter::createWithActiveProductId(first->owned()->my_productid)->fighter_level,
              fighterLevel + 1);
    run->advance(0.25);
    first->feedCallBack();  // level 4 costs 160
    EXPECT_EQ(amount(3), food - 80 - 160);

    // A level for gems: 5 a quarter level still to go.
    run->advance(0.25);
    const int gems = amount(2);
    first->updateLevelBucks();
    EXPECT_EQ(amount(2), gems - 20);
    // The two feeds brought my_level from 12 to 20; the four quarters bought at 5 gems each make
    // it 24.
    EXPECT_EQ(first->owned()->my_level, 24);
}

TEST_F(DragonTest, FoodThePlayerLacksOpensThePromptAndStillArmsAgain) {
    launch();
    ProductHabitat* first = dragon(0);
    DBResources::addResource(3, -amount(3));
    first->feedCallBack();
    EXPECT_EQ(first->owned()->my_level, 16);
    // A refused feed closes the same short lock as a paid one, so the flag has to come back by
    // time, not by success.
    EXPECT_FALSE(first->foodActionReady);
    run->advance(0.25);
    EXPECT_TRUE(first->foodActionReady);
}

TEST_F(DragonTest, ASaleDeletesTheFighterRenumbersAndSelectsTheHabitatAgain) {
    launch();
    insertDragon(3001, 1, habitatKey(0), "Second");
    restart();
    ASSERT_EQ(app()->dragonObjects.size(), 2u);
    ASSERT_EQ(habitat(0)->dragonList.size(), 2u);
    const int soldKey = dragon(0)->owned()->my_productid;
    const int fighterId = dragon(0)->fighter()->my_fighterid;
    // Kept as a pointer because the index of this dragon changes from 1 to 0 when the first one is
    // sold.
    ProductHabitat* second = dragon(1);
    const int coins = amount(1);
    dragon(0)->sellMySelf();
    run->frame();
    EXPECT_EQ(amount(1), coins + 25);
    EXPECT_EQ(DBMyProduct::create(soldKey)->productid, 0);
    EXPECT_EQ(DBMyFighter::create(fighterId)->my_productid, 0);
    ASSERT_EQ(app()->dragonObjects.size(), 1u);
    EXPECT_EQ(dragon(0), second);
    EXPECT_EQ(second->objectIndex, 0);
    EXPECT_EQ(habitat(0)->dragonList, std::vector<int>{0});
    EXPECT_EQ(app()->touchMode, 1);
    // A selection starts with the object type and then the index: type 3, habitat 0.
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{3, 0}));
    EXPECT_EQ(barNames().front(), "habitat-slot-0");
    EXPECT_EQ(caption("habitat-slot-0"), "SECOND");
    EXPECT_EQ(caption("habitat-slot-1"), "BUY EGGS");
}

TEST_F(DragonTest, ABreedingParentIsBusyBeforeAnOrbGathererAndTheAlertSaysWhy) {
    launch();
    ProductHabitat* first = dragon(0);
    const int key = first->owned()->my_productid;
    EXPECT_EQ(first->getWorkStatus(), 0);
    ASSERT_FALSE(app()->ownedOrbs.empty());
    app()->ownedOrbs.front()->my_productid = key;
    EXPECT_EQ(first->getWorkStatus(), 2);
    auto breed = std::make_shared<DBMyBreed>();
    breed->my_productid_2 = key;
    app()->activeBreeds.push_back(breed);
    // Both reasons hold at this point, and breeding (1) wins over the orb (2). Taking the breed
    // away below brings the orb's message back, and clearing the orb leaves the general one.
    EXPECT_EQ(first->getWorkStatus(), 1);
    first->showBusyAlert();
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "BUSY!!!");
    EXPECT_EQ(alert->alertTag, 101);
    const std::string name = first->fighter()->fighter_name;
    EXPECT_EQ(alert->getMessage(),
              name + " Dragon is busy in breed lab. Instant breed to available " + name + " Dragon.");
    app()->activeBreeds.pop_back();
    first->showBusyAlert();
    EXPECT_EQ(lastAlert()->getMessage(),
              name + " Dragon is sent to collect orb. Instant collect orb to available " + name + " Dragon.");
    app()->ownedOrbs.front()->my_productid = 0;
    first->showBusyAlert();
    EXPECT_EQ(lastAlert()->getMessage(), name + " is busy.");
}

TEST_F(DragonTest, TheActorWalksInTheLowerHalfOfItsHabitatAndTouchesReachTheHabitat) {
    launch();
    run->advance(0.2);
    ProductHabitat* first = dragon(0);
    EXPECT_EQ(first->getParent(), habitat(0));
    // With no width of its own the dragon does not catch the touch, which is left to its habitat.
    EXPECT_EQ(first->getContentSize().width, 0);
    ASSERT_NE(first->actor, nullptr);
    EXPECT_TRUE(first->actor->isVisible());
    EXPECT_TRUE(first->actor->isWalking());
    const engine::Size home = habitat(0)->getContentSize();
    EXPECT_EQ(first->actor->getWalkArea().size.width, home.width);
    EXPECT_EQ(first->actor->getWalkArea().size.height, home.height / 2);
    EXPECT_EQ(first->getCollectCoinAmount(), 8);
}

}  // namespace
