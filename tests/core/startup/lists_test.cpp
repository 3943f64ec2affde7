// The in-memory lists the load fills: which owned row goes to which list, the parallel lists, and
// the orb rows given to catalogue orbs that have none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "core/db/DBHumanInfo.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/OwnedLists.h"
#include "core/db/RowAccess.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"

namespace {

// Compares the key of the owned row, not productid, since a player can own several rows of one
// product.
bool holds(const RowList<DBMyProduct>& list, int myProductId) {
    for (const auto& row : list)
        if (row->my_productid == myProductId) return true;
    return false;
}

}  // namespace

class ListsTest : public StartupTest {
  protected:
    // A first start, then a player who has more: an egg, a grown dragon with its fighter, a
    // habitat and a dragon in the inventory, a product the catalogue no longer has, and an orb kind
    // without its row.
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_EQ(start(1), true);
        // Launched without loading, so the rows written below are in the tables when the load at
        // the end of SetUp reads them.
        launch(1);
        // Stored level 3 is still an egg; RebuildsFollowTheTables raises it to 4 to make it hatch.
        egg = insert(3002, 3, "0");
        grown = insert(3003, 32, "0");
        // The fighter row points at the dragon by its my_productid, so the product has to be
        // inserted first to learn the key.
        exec(
            "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, ownership) VALUES "
            "(" +
            std::to_string(grown) + ", 3003, 'Ripple', 9, 1)");
        // An ext1 of "1" puts a row in the inventory; the rows inserted with "0" stay on the
        // island.
        storedHabitat = insert(5002, 4, "1");
        storedDragon = insert(3004, 16, "1");
        unknown = insert(777, 4, "0");
        exec("DELETE FROM my_orb WHERE orbid=3");
        // Read before the load, so that the orb test can tell a kept row from one deleted and made
        // again.
        keptOrb = number("SELECT my_orbid FROM my_orb WHERE orbid=1");
        ASSERT_EQ(load(), true);
    }

    // Adds a product through the test's own connection and returns its key. last_insert_rowid
    // belongs to a connection, and exec has closed its own by then, so the key is read back as the
    // largest one. That needs new rows to get the highest key.
    int insert(int productId, int myLevel, const std::string& ext1) {
        exec(
            "INSERT INTO my_product (productid, seedid, my_level, tileposx, tileposy, my_product_id, ext1) "
            "VALUES (" +
            std::to_string(productId) + ", 0, " + std::to_string(myLevel) + ", 5, 5, '0', '" + ext1 + "')");
        return number("SELECT max(my_productid) FROM my_product");
    }

    // The eleven lists of things standing on the island; the inventory is left out so that tests
    // can check it apart. The pointers refer to members of the running application, so do not keep
    // them across a launch or shutdown.
    std::vector<const RowList<DBMyProduct>*> islandLists() const {
        GameApplication* a = app();
        return {&a->farmProducts,     &a->productionProducts, &a->dragonProducts,   &a->eggProducts,
                &a->habitatProducts,  &a->decorProducts,      &a->obstacleProducts, &a->nurseryProducts,
                &a->breedLabProducts, &a->specialProducts,    &a->otherProducts};
    }

    int egg = 0, grown = 0, storedHabitat = 0, storedDragon = 0, unknown = 0, keptOrb = 0;
};

// The six filled lists checked here hold 1 + 2 + 1 + 1 + 3 + 116 = 124 rows. With the one dragon
// of the first start that makes its 125 products. The rows added in SetUp must not raise these
// counts: the stored habitat would make 3 habitats, and the unknown product would show in
// otherProducts.
TEST_F(ListsTest, OwnedProductsAreFiledByMainCategory) {
    GameApplication* a = app();
    EXPECT_EQ(a->farmProducts.size(), 1u);
    EXPECT_EQ(a->habitatProducts.size(), 2u);
    EXPECT_EQ(a->nurseryProducts.size(), 1u);
    EXPECT_EQ(a->breedLabProducts.size(), 1u);
    EXPECT_EQ(a->specialProducts.size(), 3u);
    EXPECT_EQ(a->obstacleProducts.size(), 116u);
    EXPECT_TRUE(a->productionProducts.empty());
    EXPECT_TRUE(a->decorProducts.empty());
    EXPECT_TRUE(a->otherProducts.empty());
    // Every list keeps the catalogue row of each entry at the same index.
    auto parallel = [](const RowList<DBMyProduct>& owned, const RowList<DBProduct>& infos) {
        // The sizes are compared first, so the loop cannot index past the end of the shorter list.
        if (owned.size() != infos.size()) return false;
        for (size_t i = 0; i < owned.size(); ++i)
            if (owned[i]->productid != infos[i]->productid) return false;
        return true;
    };
    EXPECT_TRUE(parallel(a->habitatProducts, a->habitatProductInfos));
    EXPECT_TRUE(parallel(a->obstacleProducts, a->obstacleProductInfos));
    EXPECT_TRUE(parallel(a->specialProducts, a->specialProductInfos));
    EXPECT_TRUE(parallel(a->eggProducts, a->eggProductInfos));
    EXPECT_TRUE(parallel(a->inventoryProducts, a->inventoryProductInfos));
    EXPECT_TRUE(parallel(a->dragonProducts, a->dragonProductInfos));
}

TEST_F(ListsTest, BelowLevelOneADragonIsAnEgg) {
    GameApplication* a = app();
    EXPECT_TRUE(holds(a->eggProducts, egg));
    EXPECT_FALSE(holds(a->dragonProducts, egg));
    EXPECT_TRUE(holds(a->dragonProducts, grown));
    // The four dragon lists match entry for entry.
    ASSERT_EQ(a->dragonProducts.size(), 2u);
    // These stop the test on a mismatch, because the loop below indexes all four lists with one
    // counter.
    ASSERT_EQ(a->dragonProductInfos.size(), a->dragonProducts.size());
    ASSERT_EQ(a->dragonFighters.size(), a->dragonProducts.size());
    ASSERT_EQ(a->dragonFighterAttributes.size(), a->dragonProducts.size());
    for (size_t i = 0; i < a->dragonProducts.size(); ++i) {
        // Fighters match on my_productid, the dragon the player owns; attributes match on
        // productid, its kind. Two dragons of one kind would share a productid but not a fighter.
        EXPECT_EQ(a->dragonFighters[i]->my_productid, a->dragonProducts[i]->my_productid);
        EXPECT_EQ(a->dragonFighterAttributes[i]->productid, a->dragonProducts[i]->productid);
    }
    // Index 1 is the dragon added in SetUp, as the one from the first start has the lower key and
    // is filed before it.
    EXPECT_EQ(a->dragonFighters[1]->fighter_name, "Ripple");
    // The row layer counts the hatched dragons through these lists.
    EXPECT_EQ(DBMyProduct::numberOfProductForLevel(8), 1);
}

TEST_F(ListsTest, InventoryRowsAreInTheInventoryOnly) {
    GameApplication* a = app();
    for (int id : {storedHabitat, storedDragon}) {
        EXPECT_TRUE(holds(a->inventoryProducts, id));
        for (const auto* list : islandLists())
            EXPECT_FALSE(holds(*list, id)) << id;
    }
    EXPECT_EQ(a->inventoryProducts.size(), 2u);
    // The stored dragon gets no fighter entry either, or the fighters would be one longer than the
    // dragons and every later index would be off.
    EXPECT_EQ(a->dragonFighters.size(), a->dragonProducts.size());
}

TEST_F(ListsTest, ProductMissingFromTheCatalogueIsInNoList) {
    GameApplication* a = app();
    EXPECT_FALSE(holds(a->inventoryProducts, unknown));
    for (const auto* list : islandLists())
        EXPECT_FALSE(holds(*list, unknown));
}

// ownedOrbs has one entry per catalogue orb, at the same index. SetUp deleted the row of orb 3, so
// the load must store one, while orb 1 must come back under its old key.
TEST_F(ListsTest, OrbWithoutARowGetsOneAndTheOthersKeepTheirs) {
    GameApplication* a = app();
    ASSERT_EQ(a->orbCatalogue.size(), 6u);
    ASSERT_EQ(a->ownedOrbs.size(), 6u);
    for (size_t i = 0; i < a->orbCatalogue.size(); ++i) {
        EXPECT_EQ(a->ownedOrbs[i]->orbid, a->orbCatalogue[i]->orbid);
        // A key of 0 would be an orb that exists in memory without a stored row.
        EXPECT_NE(a->ownedOrbs[i]->my_orbid, 0);
    }
    EXPECT_EQ(a->ownedOrbs[0]->my_orbid, keptOrb);
    EXPECT_EQ(number("SELECT count(*) FROM my_orb"), 6);
    // rows() shows NULL as "<null>", so the zeros also prove that none of these columns was left
    // NULL in the new row.
    EXPECT_EQ(
        rows(
            "SELECT orb_number, collcet_time_stamp, collcet_orb_number, my_productid, ext1, ext9 FROM my_orb "
            "WHERE orbid=3"),
        (std::vector<std::vector<std::string>>{{"0", "0", "0", "0", "0", "0"}}));
}

TEST_F(ListsTest, IslandsWorkersAndResources) {
    GameApplication* a = app();
    ASSERT_EQ(a->islands.size(), 7u);
    ASSERT_EQ(a->islandInfos.size(), 7u);
    // Six of the seven islands are locked after a first start, so exactly one is open.
    ASSERT_EQ(a->lockedIslands.size(), 6u);
    ASSERT_EQ(a->lockedIslandInfos.size(), 6u);
    for (size_t i = 0; i < a->islands.size(); ++i)
        EXPECT_EQ(a->islandInfos[i]->islandid, a->islands[i]->islandid);
    for (size_t i = 0; i < a->lockedIslands.size(); ++i) {
        EXPECT_EQ(a->lockedIslands[i]->isunlock, 0);
        EXPECT_EQ(a->lockedIslandInfos[i]->islandid, a->lockedIslands[i]->islandid);
    }
    ASSERT_EQ(a->builderHumans.size(), 1u);
    EXPECT_EQ(a->builderHumanInfos[0]->humanid, 1201);
    EXPECT_TRUE(a->otherHumans.empty());
    EXPECT_EQ(a->resourceList.size(), 3u);
    // The row layer reads the root's lists.
    EXPECT_EQ(&OwnedLists::shared().resourceList(), &a->resourceList);
    EXPECT_EQ(DBResources::amountOfResource(1), 1000);
    EXPECT_TRUE(DBMyHuman::isBuilderFree());

    EXPECT_EQ(a->viewMode, 1);
    EXPECT_EQ(a->resourcePromptPanelId, -1);
    EXPECT_EQ(a->elementFilter, "1,2");
    EXPECT_TRUE(a->inventoryNoticePending);
    EXPECT_FALSE(a->objectTouchTaken);
    EXPECT_FALSE(a->spinOpenedFromHud);
    EXPECT_FALSE(a->hudReady);
    EXPECT_EQ(a->currentHud, nullptr);
}

// Changes a row in the table, then checks that the lists follow at the next rebuild and that a row
// somebody still holds is left alone.
TEST_F(ListsTest, RebuildsFollowTheTables) {
    GameApplication* a = app();
    // The egg hatches; the next rebuild moves it to the dragons, with a fighter entry.
    auto hatched = DBMyProduct::create(egg);
    hatched->my_level = 4;
    hatched->updateDatabase(egg);
    // Taken after the table already says 4. The shared pointer keeps the old row alive when the
    // rebuild drops it from the list, and its level of 3 shows that neither the update nor the
    // rebuild wrote into it.
    std::shared_ptr<DBMyProduct> heldBefore = a->eggProducts.front();
    a->reloadObjects();
    EXPECT_FALSE(holds(a->eggProducts, egg));
    EXPECT_TRUE(holds(a->dragonProducts, egg));
    EXPECT_EQ(a->dragonFighters.size(), a->dragonProducts.size());
    EXPECT_EQ(heldBefore->my_level, 3) << "a row held across a rebuild keeps its values";
    a->removeProductFromArray();
    EXPECT_TRUE(a->dragonProducts.empty());
    EXPECT_TRUE(a->dragonFighters.empty());
    EXPECT_TRUE(a->inventoryProducts.empty());
}

// Compares each filed row with the same row read alone by its key, and checks that each list
// follows the order of the key query. This guards a rebuild that reads many rows at once against
// differing from the single read in a value or in order.
TEST_F(ListsTest, ARebuildFilesTheRowsAKeyedReadGivesInTheOrderOfTheKeyList) {
    GameApplication* a = app();
    // Gaps and a reused key, so the table order is not the order of insertion.
    exec("DELETE FROM my_product WHERE my_productid IN (3, 7, " + std::to_string(unknown) + ")");
    // The highest key was just deleted, so this row can take it again.
    insert(5002, 8, "0");
    // A NULL in a text column has to come out the same from both ways of reading.
    exec("UPDATE my_product SET my_product_id=NULL, ext2='kept' WHERE my_productid=" + std::to_string(grown));
    a->reloadObjects();
    // The query has no ORDER BY, so the order is whatever SQLite returns and is not assumed to be
    // ascending.
    const std::vector<int> keys = db::loadIds(a->UserDatabase, "SELECT my_productid FROM my_product");
    auto position = [&](int id) { return std::find(keys.begin(), keys.end(), id) - keys.begin(); };
    std::vector<const RowList<DBMyProduct>*> lists = islandLists();
    lists.push_back(&a->inventoryProducts);
    size_t filed = 0;
    for (const RowList<DBMyProduct>* list : lists) {
        for (size_t i = 0; i < list->size(); ++i) {
            const DBMyProduct& row = *(*list)[i];
            // The text form lets one comparison cover the fields it writes out, with the product
            // named in the output when they differ.
            EXPECT_EQ(DBMyProduct::stringFromObject(&row),
                      DBMyProduct::stringFromObject(DBMyProduct::create(row.my_productid).get()));
            if (i > 0) {
                // Strictly rising positions also rule out the same row appearing twice in one
                // list.
                EXPECT_LT(position((*list)[i - 1]->my_productid), position(row.my_productid));
            }
        }
        filed += list->size();
    }
    // The sum works because the unknown product was deleted above; filed in no list, it would
    // leave the total one short.
    EXPECT_EQ(filed, keys.size());
}

TEST_F(ListsTest, PowersFollowTheDragonsElements) {
    auto ids = [](int productId) {
        std::vector<int> powers;
        for (const auto& power : DBPowerInfo::powerListForProduct(productId))
            powers.push_back(power->powerid);
        return powers;
    };
    // Earth alone; Earth with Fire.
    EXPECT_EQ(ids(3001), (std::vector<int>{8001}));
    // The powers come in the order of the elements: 8001 for Earth, then 8003 for Fire. The
    // vectors are compared in order, so a swap would fail.
    EXPECT_EQ(ids(3006), (std::vector<int>{8001, 8003}));
    // Elements 1 to 12 survive the way to a power id and back. Outside that range both directions
    // fall back to the first pair: element 13 gives power 8001, and power 8013 gives element 1.
    for (int element = 1; element <= 12; ++element)
        EXPECT_EQ(DBPowerInfo::getElementIdFoPowerId(DBPowerInfo::getPowerIdFoElementId(element)), element);
    EXPECT_EQ(DBPowerInfo::getPowerIdFoElementId(13), 8001);
    EXPECT_EQ(DBPowerInfo::getElementIdFoPowerId(8013), 1);
    // An id without attributes gives an object with productid 0 and not a null pointer, so callers
    // have to test the id.
    EXPECT_EQ(DBFighterAttributes::getFighterAttributes(9001)->productid, 0);
    EXPECT_EQ(DBFighterAttributes::getFighterAttributes(3001)->fighter_name, "Pebble");
}
