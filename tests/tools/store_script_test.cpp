// tools/host/store.velk as a person runs it: the market button opens the store on the dragon
// page with the first dragon's price, buying it puts its egg into the nursery and pays, and the
// plot's crop list plants Sunberries; a Fountain granted into the inventory is sold there.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

TEST(StoreScript, BuysTheFirstDragonAndPlantsSunberries) {
    int status = -1;
    const std::string out = runScript("store.velk", status);
    ASSERT_EQ(status, 0) << out;

    const std::string page = between(out, "== the dragon page", "== buying the first dragon");
    EXPECT_TRUE(follows(page, "open ProductList", "open MainStorePanel")) << page;
    EXPECT_NE(page.find("text=\"Dragons\""), std::string::npos) << page;
    EXPECT_TRUE(follows(page, "text=\"Pebble Dragon", "name=lblPrice")) << page;
    EXPECT_TRUE(follows(page, "name=lblPrice", "text=\"100\"")) << page;

    const std::string buying = between(out, "== buying the first dragon", "== the crop list");
    EXPECT_TRUE(follows(buying, "close MainStorePanel", "product 3001 placed in nursery 0")) << buying;
    EXPECT_NE(buying.find("coins 900,"), std::string::npos) << buying;

    const std::string crops = between(out, "== the crop list", "== the inventory");
    EXPECT_TRUE(follows(crops, "open FarmProductList", "Goal: report 32")) << crops;
    EXPECT_TRUE(follows(crops, "close FarmProductList", "coins 890,")) << crops;

    // The Fountain sells for its one gem and leaves an empty inventory.
    const std::string inventory = between(out, "== the inventory", "end frames=");
    EXPECT_TRUE(follows(inventory, "open InventoryPanel", "found TableView name=inventoryTable"))
        << inventory;
    EXPECT_TRUE(follows(inventory, "sold product 8005", "gems 51,")) << inventory;
    EXPECT_TRUE(follows(inventory, "gems 51,", "inventory empty")) << inventory;
    EXPECT_NE(inventory.find("missing: 0"), std::string::npos) << inventory;
}
