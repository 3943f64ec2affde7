// Objects given outside the store: into a free nursery slot with the "Placed" notice, into the
// inventory with its one notice a run, out of the inventory again (free, at its stored level),
// and the bookkeeping of each grant once placing ends.
#include "bridges/ads/AdsPackChestUnit.h"
#include "core/db/DBMyBreed.h"
#include "engine/settings.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/Landmarks.h"
#include "island/PlacingFixture.h"
#include "ui/VELKMenu.h"

namespace {

// Runs the grant calls of the game layer on a launched game and checks the rows, lists, balances
// and pending flags they leave. An egg is settled inside the call, while a habitat or building
// taken from the inventory leaves a ghost that waits for "set" or "reset". Open alerts and
// GameNodeHooks are shared state, so tests take alerts down before counting new ones and replace
// hooks only after launch(). Inventory items are passed by index but checked by key, because
// placing one deletes its record and shifts the list.
class Grants : public PlacingTest {
  protected:
    // The key, not the index, of the first nursery: an egg row stores its place as "key,slot", so
    // key 7 and slot 0 would read "7,0".
    int nurseryId() const { return app()->nurseryProducts.at(0)->my_productid; }
    // The new player's one nursery slot taken by an egg of the in-app collection.
    void fillNursery() {
        island()->createFreeProduct(3003);
        // The notice of this egg is taken down here, so that a later alerts() holds only what the
        // test itself raises.
        for (AlertView* a : alerts())
            a->removeFromParentAndCleanup(true);
        // -1 means that no nursery has a free slot. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_EQ(Nursery::getNurseryIndex(), -1);
    }
    // The newest item sits at inventory() - 1, so a caller needs at least one item before it
    // subtracts from this unsigned count.
    size_t inventory() const { return app()->inventoryProducts.size(); }
};

TEST_F(Grants, AFreeEggGoesIntoTheFirstFreeNurserySlotAndIsAnnounced) {
    launch();
    const int coins = amount(1);
    island()->createFreeProduct(3002);
    const auto egg = newestRow();
    EXPECT_EQ(egg->productid, 3002);
    // Slots count from 0, so the first egg of a nursery ends in ",0". An egg in the inventory
    // would hold a plain "0" here.
    EXPECT_EQ(egg->my_product_id, std::to_string(nurseryId()) + ",0");
    EXPECT_EQ(egg->time_stamp, GameApplication::getTime());
    EXPECT_EQ(amount(1), coins);
    // Touch mode 1 is where the layer rests once placing is over; reaching it shows that the grant
    // closed itself without a button.
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_FALSE(island()->freeProductPending);
    // The nursery took the egg, and the end of placing ended its selection.
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    ASSERT_EQ(app()->nurseryObjects.size(), 1u);
    // The row alone is not enough: the nursery node on the island has to list the egg too.
    EXPECT_EQ(dynamic_cast<Nursery*>(app()->nurseryObjects[0])->eggList.size(), 1u);
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getTitle(), "Placed");
    EXPECT_EQ(shown[0]->getMessage(), "Your Cinder Dragon placed in nursery.");
    EXPECT_EQ(shown[0]->getButtonTitles(), std::vector<std::string>{"OK"});
    // Tag 2 keeps this plain notice apart from the inventory notice, tagged 1, whose answer opens
    // a panel.
    EXPECT_EQ(shown[0]->alertTag, 2);
}

// Needs two runs, because inventoryNoticePending is cleared by the first announced item and set
// again by a restart.
TEST_F(Grants, WithFullNurseriesAFreeProductGoesToTheInventoryAnnouncedOnceARun) {
    launch();
    fillNursery();
    const size_t items = inventory();
    island()->createFreeProduct(3002);
    ASSERT_EQ(inventory(), items + 1);
    // ext1 "1" marks a row as lying in the inventory; a placed one carries "0".
    EXPECT_EQ(app()->inventoryProducts.back()->ext1, "1");
    EXPECT_EQ(app()->touchMode, 1);
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getTitle(), "Inventory");
    EXPECT_EQ(shown[0]->getMessage(), "Cinder Dragon is sent to inventory.");
    EXPECT_EQ(shown[0]->getButtonTitles(), std::vector<std::string>{"Go To Inventory"});
    EXPECT_EQ(shown[0]->alertTag, 1);
    EXPECT_FALSE(app()->inventoryNoticePending);
    // Its answer opens the inventory.
    const size_t from = mark();
    // Called directly with the notice's tag, 1, and its only button, 0. The alert is removed by
    // hand afterwards.
    island()->alertViewCallBack(1, 0);
    EXPECT_EQ(countSince(from, "panel 402"), 1u);
    shown[0]->removeFromParentAndCleanup(true);

    // Only the first item of the run is announced; a habitat always waits in the inventory.
    island()->createFreeProduct(5001);
    EXPECT_EQ(inventory(), items + 2);
    // The infos run parallel to the inventory rows, so the newest item has the last entry in both
    // lists.
    EXPECT_EQ(app()->inventoryProductInfos.back()->productid, 5001);
    EXPECT_TRUE(alerts().empty());
    // The next run announces its first item again, unless a feature spoke first.
    restart();
    EXPECT_EQ(Nursery::getNurseryIndex(), -1);
    EXPECT_TRUE(app()->inventoryNoticePending);
    // Cleared by hand, as an earlier notice in this run would have done, so the next grant must
    // stay silent.
    app()->inventoryNoticePending = false;
    island()->createFreeProduct(3002);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Grants, TheInventoryNoticeGivesTheCreatureWordToADragonOnlyNotToABuilding) {
    launch();
    fillNursery();
    const struct {
        int productId;
        const char* message;
    } cases[] = {{3002, "Cinder Dragon is sent to inventory."},
                 {134, "Tower is sent to inventory."},
                 {2001, "Fruit Press is sent to inventory."},
                 {8001, "Flower Bed is sent to inventory."}};
    for (const auto& c : cases) {
        // Armed again for each case: the previous grant cleared it, and the later products would
        // raise no alert to read.
        app()->inventoryNoticePending = true;
        island()->createFreeProduct(c.productId);
        const auto shown = alerts();
        ASSERT_EQ(shown.size(), 1u) << c.productId;
        EXPECT_EQ(shown[0]->getMessage(), c.message);
        // Left up, this alert would be counted with the next case's and the size would be 2.
        shown[0]->removeFromParentAndCleanup(true);
    }
}

// Takes the same item out twice, cancelled with "reset" and then confirmed with "set", so its
// index must still be good for the second try.
TEST_F(Grants, AHabitatSentToTheInventoryComesBackFreeAtItsStoredLevel) {
    launch();
    island()->createFreeProduct(5001);
    for (AlertView* a : alerts())
        a->removeFromParentAndCleanup(true);
    // Stored at level 3.
    DBMyProduct* item = app()->inventoryProducts.back().get();
    // The column counts four to a level: 12 / 4 gives the level 3 expected of the placed habitat.
    item->my_level = 12;
    item->updateDatabase(item->my_productid);
    // The key is copied now, because the row behind item does not outlive the placing.
    const int itemId = item->my_productid;
    // With n items this is n - 1, which is also the count without the item: the size must be index
    // + 1 after "reset" and index after "set".
    const size_t index = inventory() - 1;

    // "reset" leaves it in the inventory.
    island()->createObjectFromInventory(static_cast<int>(index));
    ASSERT_NE(island()->ghostNode, nullptr);
    EXPECT_EQ(app()->touchMode, 3);
    ASSERT_TRUE(run->tapNode("reset"));
    EXPECT_EQ(inventory(), index + 1);
    EXPECT_TRUE(DBMyProduct(itemId).isProductExist());
    EXPECT_FALSE(island()->fromInventory);

    const int coins = amount(1);
    const int xp = experience();
    const size_t habitats = app()->habitatObjects.size();
    island()->createObjectFromInventory(static_cast<int>(index));
    ASSERT_TRUE(run->tapNode("set"));
    const auto placed = newestRow();
    EXPECT_EQ(placed->productid, 5001);
    EXPECT_EQ(placed->my_level, 12);
    EXPECT_EQ(placed->ext1, "0");
    // Collecting starts now and no level timer runs, so the habitat stands ready and is not built
    // a second time.
    EXPECT_EQ(placed->collect_time_stamp, GameApplication::getTime());
    EXPECT_EQ(placed->level_time_stamp, 0);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(experience(), xp);
    // Placing writes a new row and deletes the stored one; if both stayed, the player would own
    // the habitat twice.
    EXPECT_FALSE(DBMyProduct(itemId).isProductExist());
    EXPECT_EQ(inventory(), index);
    EXPECT_EQ(app()->inventoryProductInfos.size(), index);
    ASSERT_EQ(app()->habitatObjects.size(), habitats + 1);
    EXPECT_EQ(app()->habitatObjects.back()->currentLevel, 3);
    EXPECT_EQ(app()->touchMode, 1);
}

TEST_F(Grants, ATowerFromTheInventoryStandsAsItsDoorOnceSet) {
    launch();
    island()->createFreeProduct(134);
    for (AlertView* a : alerts())
        a->removeFromParentAndCleanup(true);
    // Counted while the tower is still in the inventory, so the base holds only the buildings that
    // already stand.
    const size_t buildings = app()->specialObjects.size();
    island()->createObjectFromInventory(static_cast<int>(inventory() - 1));
    ASSERT_TRUE(run->tapNode("set"));
    EXPECT_EQ(newestRow()->productid, 134);
    // The new island's three buildings and now the tower, live on the island without a restart.
    ASSERT_EQ(app()->specialObjects.size(), buildings + 1);
    auto* tower = dynamic_cast<SpecialObjects*>(app()->specialObjects.back());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->productId, 134);
    EXPECT_EQ(tower->getParent(), island());
}

// Follows one Flower Bed through both steps: experience goes from xp to xp + 2 at the grant and
// must still be xp + 2 after "set".
TEST_F(Grants, AnObjectPaysItsExperienceOnceWhenGrantedNotWhenPlacedFromTheInventory) {
    launch();
    const int xp = experience();
    island()->createFreeProduct(8001);
    for (AlertView* a : alerts())
        a->removeFromParentAndCleanup(true);
    EXPECT_EQ(experience(), xp + 2) << "the Flower Bed's catalogue experience, at the grant";
    island()->createObjectFromInventory(static_cast<int>(inventory()) - 1);
    ASSERT_TRUE(run->tapNode("set"));
    EXPECT_EQ(newestRow()->productid, 8001);
    EXPECT_EQ(experience(), xp + 2) << "placing it from the inventory pays nothing more";
}

TEST_F(Grants, AnEggFromTheInventoryGoesThroughTheNursery) {
    launch();
    fillNursery();
    island()->createFreeProduct(3002);
    for (AlertView* a : alerts())
        a->removeFromParentAndCleanup(true);
    const int itemId = app()->inventoryProducts.back()->my_productid;
    const int index = static_cast<int>(inventory()) - 1;
    // No slot: the item stays and the grant is dropped.
    island()->createObjectFromInventory(index);
    // The record goes only when the egg has found a place, so a refused attempt costs the player
    // nothing.
    EXPECT_TRUE(DBMyProduct(itemId).isProductExist());
    EXPECT_EQ(app()->touchMode, 1);
    // The flag must fall on the refused path too, or the next object would be priced as an
    // inventory item, which is free.
    EXPECT_FALSE(island()->fromInventory);

    // The nursery grows a slot: the egg goes in, its record leaves the inventory.
    DBMyProduct* nursery = app()->nurseryProducts.at(0).get();
    // At four to a level, 8 is level 2 and brings a second slot. The filler keeps slot 0, so the
    // new egg must land in slot 1.
    nursery->my_level = 8;
    nursery->updateDatabase(nursery->my_productid);
    // Placing rebuilds the lists with new rows: the key is kept, not the row.
    const int nurseryKey = nursery->my_productid;
    std::vector<int> added;
    GameNodeHooks::shared().addEggToNursery = [&](int nurseryIndex, int eggIndex, bool newEgg) {
        added = {nurseryIndex, eggIndex, newEgg ? 1 : 0};
    };
    island()->createObjectFromInventory(index);
    const auto egg = newestRow();
    EXPECT_EQ(egg->productid, 3002);
    EXPECT_EQ(egg->my_product_id, std::to_string(nurseryKey) + ",1");
    EXPECT_EQ(egg->ext1, "0");
    EXPECT_FALSE(DBMyProduct(itemId).isProductExist());
    // Nursery 0, the last egg of the rebuilt list, and 0 for newEgg, because the player already
    // owned this one in the inventory.
    EXPECT_EQ(added, (std::vector<int>{0, static_cast<int>(app()->eggProducts.size()) - 1, 0}));
}

TEST_F(Grants, EachGrantIsSettledOnceWhenItsObjectIsPlacedAndNotAtAllWhenNothingWasGiven) {
    launch();
    int offers = 0;
    int campaigns = 0;
    // Counters, not flags, so that an offer settled twice would show as 2.
    GameNodeHooks::shared().completeTodaysOffer = [&] { ++offers; };
    GameNodeHooks::shared().completeCampaignOffer = [&] { ++campaigns; };
    // A price is "currency,amount" with 1 for coins: "1,150" takes 150 coins, where the catalogue
    // price of this egg is 500.
    GameNodeHooks::shared().todaysOfferReducePrice = [] { return std::string("1,150"); };
    const int coins = amount(1);
    pend(3002);
    // Mode 10 aims at a nursery and goes with false in the call; mode 13 aims at the inventory and
    // goes with true. Both are set anew for each grant, since the one before ended placing.
    app()->touchMode = 10;
    island()->createTodaysOfferOption(false);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(coins - amount(1), 150);
    EXPECT_FALSE(island()->todaysOfferPending);

    // The only slot is taken now: nothing is written and nothing settled.
    const int eggs = DBMyProduct::numberOfProduct(3004);
    pend(3004);
    app()->touchMode = 10;
    island()->createTodaysOfferOptionFree(false);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(DBMyProduct::numberOfProduct(3004), eggs);
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_FALSE(island()->todaysOfferFreePending);

    // Into the inventory instead: free, and settled.
    pend(3004);
    app()->touchMode = 13;
    island()->createTodaysOfferOptionFree(true);
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(DBMyProduct::numberOfProduct(3004), eggs + 1);
    EXPECT_EQ(coins - amount(1), 150);
    pend(3002);
    app()->touchMode = 13;
    island()->createCampaignOfferOption(true);
    EXPECT_EQ(campaigns, 1);
    // Measured from the first balance: 150 for today's offer, nothing for the free one and the
    // catalogue's 500 for the campaign.
    EXPECT_EQ(coins - amount(1), 150 + 500);
}

TEST_F(Grants, AWatchAdsChestsDragonIsFreeAndItsVideoCountStartsAgain) {
    launch();
    const AdsPackChestUnit* unit = AdsPackChestUnit::getAllAdsPackChestUnit().front().get();
    ASSERT_NE(unit, nullptr);
    // The watched count is kept in UserDefault under the chest's unitId, so writing requiredVideos
    // there fills the chest without playing a video.
    engine::UserDefault::getInstance()->setIntegerForKey(unit->unitId, unit->requiredVideos);
    const int coins = amount(1);
    const int copies = DBMyProduct::numberOfProduct(unit->productId);
    island()->createObjectFromAdsPackChest(unit->unitId);
    EXPECT_EQ(DBMyProduct::numberOfProduct(unit->productId), copies + 1);
    EXPECT_EQ(unit->watchedVideos(), 0);
    EXPECT_EQ(amount(1), coins);
    EXPECT_FALSE(island()->adsPackChestPending);
    // An unknown chest gives nothing.
    island()->createObjectFromAdsPackChest("adspacks.0");
    // The 1 comes from the first grant; the unknown id must not move it.
    EXPECT_EQ(DBMyProduct::numberOfProduct(unit->productId), copies + 1);
}

TEST_F(Grants, ABreedingsEggEndsItsBreedingAndIsReportedAsBred) {
    launch();
    DBMyBreed breeding;
    breeding.my_productid_1 = 1;
    breeding.my_productid_2 = 2;
    breeding.result_productid = 3002;
    breeding.time_stamp = GameApplication::getTime();
    breeding.my_productid_lab = app()->breedLabProducts.at(0)->my_productid;
    for (std::string* t : {&breeding.ext1, &breeding.ext2, &breeding.ext3, &breeding.ext4, &breeding.ext5,
                           &breeding.ext6, &breeding.ext7, &breeding.ext8, &breeding.ext9})
        *t = "0";
    breeding.insertIntoDatabase();
    // The active breedings are read from the table, so the inserted row is not seen before this
    // reload.
    app()->reloadActiveBreed();
    ASSERT_EQ(app()->activeBreeds.size(), 1u);
    int shown = 0;
    // Lab 0 has the breeding at index 0 of activeBreeds; -1 says that a lab has none.
    GameNodeHooks::shared().getActiveBreedIndex = [](int lab) { return lab == 0 ? 0 : -1; };
    GameNodeHooks::shared().showBreedAction = [&](int) { ++shown; };
    const int coins = amount(1);
    const size_t from = mark();
    pend(3002);
    app()->touchMode = 10;
    island()->createBreedOption(0);
    EXPECT_TRUE(app()->activeBreeds.empty());
    // The row has to go as well as the list entry, or the breeding would be back after a restart.
    EXPECT_EQ(count("SELECT count(*) FROM my_breed"), 0);
    EXPECT_EQ(newestRow()->productid, 3002);
    EXPECT_EQ(amount(1), coins);
    // One egg counts for two goals: 54 for having been bred, and 21, which an egg bought for the
    // nursery reports too.
    EXPECT_EQ(countSince(from, "Goal: report 54 \"3002\" 1"), 1u);
    EXPECT_EQ(countSince(from, "Goal: report 21 \"3002\" 1"), 1u);
    ASSERT_FALSE(analytics("gaeDragonPlace").empty());
    EXPECT_NE(analytics("gaeDragonPlace").back().find(R"("Breed", "Cinder,3002")"), std::string::npos)
        << analytics("gaeDragonPlace").back();
    // Placed, the breeding is over: the lab is not asked to show it again.
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(island()->breedPending);
}

TEST_F(Grants, AHatchedDragonLeavesItsNurseryForTheChosenHabitat) {
    launch();
    int highlighted = 0;
    // Captured by reference, so raising highlighted between the two calls turns "no habitat fits"
    // into "one fits".
    GameNodeHooks::shared().setAllPossibleProHabitat = [&] { return highlighted; };
    std::vector<int> calls;
    // This hook and the next push into the same vector, so comparing it checks their order too:
    // out of the nursery first, then into the habitat.
    GameNodeHooks::shared().removeProductFromNursery = [&](int nursery) { calls.push_back(nursery); };
    GameNodeHooks::shared().addDragonToHabitat = [&](int habitat, int dragon) {
        calls.push_back(habitat);
        calls.push_back(dragon);
    };
    int resets = 0;
    GameNodeHooks::shared().resetAllPossibleProHabitat = [&] { ++resets; };
    pend(3002);
    app()->touchMode = 11;
    island()->createProHabitatOption();
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    highlighted = 1;
    island()->createProHabitatOption();
    ASSERT_NE(VELKMenu::sharedManager(), nullptr);
    ASSERT_EQ(VELKMenu::sharedManager()->buttonCount(), 1u);
    // No "set" here: a hatched dragon has no ghost to confirm.
    EXPECT_EQ(VELKMenu::sharedManager()->buttonAtIndex(0)->getName(), "reset");

    app()->movingDragon = {0};
    // A kind and an index: 3 for habitats, then habitat 1.
    app()->selectedObjectIds = {3, 1};
    const int coins = amount(1);
    island()->createProductHabitat();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, static_cast<int>(app()->dragonProducts.size()) - 1}));
    // The hook receives list indexes, but the row stores the habitat's key, which still holds when
    // the lists are rebuilt.
    EXPECT_EQ(app()->dragonProducts.back()->my_product_id,
              std::to_string(app()->habitatProducts.at(1)->my_productid));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(app()->touchMode, 1);
}

}  // namespace
