// tools/host/placing.velk as a person runs it: a free egg into the nursery, two grants into the
// inventory with one notice, and the habitat taken out, dragged red and back, and set for free.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(PlacingScript, GrantsTwoWaysThenPlacesTheHabitatFromTheInventory) {
    int status = -1;
    const std::string out = runScript("placing.velk", status);
    EXPECT_EQ(status, 0) << out;

    const std::string egg = between(out, "== a free egg", "== the nursery is full");
    EXPECT_NE(egg.find("GameNode: product 3002 placed in nursery 0"), std::string::npos) << out;
    EXPECT_NE(egg.find("text=\"Placed\""), std::string::npos) << out;
    EXPECT_NE(egg.find("text=\"Your Cinder Dragon placed in nursery.\""), std::string::npos) << out;

    const std::string full = between(out, "== the nursery is full", "== the habitat comes out");
    EXPECT_NE(full.find("text=\"Ripple Dragon is sent to inventory.\""), std::string::npos) << out;
    EXPECT_NE(full.find("text=\"Go To Inventory\""), std::string::npos) << out;
    EXPECT_NE(full.find("panel 402"), std::string::npos) << out;
    // The habitat that follows is not announced.
    EXPECT_EQ(full.find("Pebble Dragon is sent"), std::string::npos) << out;
    EXPECT_NE(full.find("inventory 1: product 5001 Rockhollow, level 0"), std::string::npos) << out;

    const std::string ghost = between(out, "== the habitat comes out", "== dragged onto");
    EXPECT_NE(ghost.find("GameNode: ghost of product 5001 at (125, 137)"), std::string::npos) << out;
    EXPECT_NE(ghost.find("open VELKMenu"), std::string::npos) << out;
    EXPECT_NE(ghost.find("name=ghostSprite"), std::string::npos) << out;
    EXPECT_NE(ghost.find("file=Images/Habitat/p5001.png"), std::string::npos) << out;

    const std::string red = between(out, "== dragged onto", "== dragged back");
    EXPECT_NE(red.find("name=ghostNode pos=(6264,2904) size=(0,0) z=100000"), std::string::npos) << out;

    const std::string set = between(out, "== dragged back", "== the end");
    EXPECT_NE(set.find("name=ghostNode pos=(5928,3048) size=(0,0) z=258"), std::string::npos) << out;
    EXPECT_NE(set.find("Goal: report 11 \"5001\" 1"), std::string::npos) << out;
    EXPECT_NE(set.find("5001|4|125|137|0"), std::string::npos) << out;
    EXPECT_EQ(set.find("product 5001 Rockhollow,"), std::string::npos) << out;
    // Free: the coins of a new player are untouched.
    EXPECT_NE(set.find("coins 1000"), std::string::npos) << out;
}

TEST(PlacingScript, TheInventoryCommandListsItemsAndRefusesOneThatIsNotThere) {
    HostOutput r = runHostScript("-e 'until \"scene GameNode\" 15; inventory; inventory 0'");
    EXPECT_NE(r.out.find("inventory empty"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error: command 3: inventory: no item '0' (0 in the inventory)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.status, 0);
}

// As the use button does, the command takes the panel away before the ghost comes, so the ghost's
// own bar takes the next touch.
TEST(PlacingScript, TheInventoryCommandClosesTheInventoryPanelBeforeTheGhostComes) {
    HostOutput r = runHostScript(
        "-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; reward -1,8005; wait 0.3; tap 960 360; "
        "wait "
        "0.3; print ==; inventory 0; wait 0.2; find ghostNode; tapnode set; wait 0.2; player'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.follows("open InventoryPanel", "\n==\n")) << r.out;
    const std::string taken = r.between("\n==\n", "end frames");
    EXPECT_TRUE(follows(taken, "close InventoryPanel", "name=ghostNode")) << r.out;
    EXPECT_TRUE(follows(taken, "name=ghostNode", "close VELKMenu")) << r.out;
    EXPECT_NE(taken.find("objects owned 126"), std::string::npos) << r.out;
}

}  // namespace
