// tools/host/farm.velk as a person runs it, on a player whose Emberpit Habitat houses a second dragon
// (3002): planting and harvesting Sunberries, a second plot bought, an upgrade the level does not
// allow yet, a crop that ripened while the game was closed, and a breeding whose egg goes to the
// nursery.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"
#include "testing/harness.h"

namespace {

TEST(FarmScript, PlantHarvestAndBreedOnTheIsland) {
    const HostOutput r = runHostScript("--script " + hostScriptPath("farm.velk"));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string plot = r.between("== the plot", "== planting Sunberries");
    EXPECT_NE(plot.find("found Farm name=farm-1002@128,119"), std::string::npos) << plot;
    EXPECT_TRUE(follows(plot, "name=farm-plot-buy", "text=\"100\"")) << plot;
    EXPECT_TRUE(follows(plot, "name=update-level", "text=\"Level 3 Requried\"")) << plot;
    EXPECT_NE(plot.find("found FarmProductList"), std::string::npos) << plot;
    const std::string planting = r.between("== planting Sunberries", "== the harvest");
    EXPECT_TRUE(follows(planting, "close FarmProductList", "coins 990,")) << planting;
    const std::string harvest = r.between("== the harvest", "== buying a second plot");
    EXPECT_TRUE(follows(harvest, "Goal: report 34 \"1101\" 20", "experience 1,")) << harvest;
    EXPECT_NE(harvest.find("food 520"), std::string::npos) << harvest;
    const std::string buying = r.between("== buying a second plot", "== an upgrade");
    EXPECT_TRUE(follows(buying, "ghost of product 1002", "coins 890,")) << buying;
    // Two plots, each named by its product and tile.
    const size_t firstPlot = buying.find("found Farm name=farm-1002@");
    EXPECT_NE(firstPlot, std::string::npos) << buying;
    EXPECT_NE(buying.find("found Farm name=farm-1002@", firstPlot + 1), std::string::npos) << buying;
    const std::string upgrade = r.between("== an upgrade", "== a crop that ripened");
    EXPECT_TRUE(follows(upgrade, "text=\"Can't update???\"", "text=\"User Level 3 Requried.\"")) << upgrade;
    // Ripe right after the load: the first tap harvests it.
    const std::string closed = r.between("== a crop that ripened", "== breeding");
    EXPECT_TRUE(follows(closed, "scene GameNode", "food 540")) << closed;
    const std::string breeding = r.between("== breeding", "== the breeding ends");
    EXPECT_TRUE(follows(breeding, "open CrossBreedPanel", "Goal: report 51 \"3001,3002\" 1")) << breeding;
    EXPECT_NE(breeding.find(", 30, 3002, "), std::string::npos) << breeding;
    EXPECT_NE(breeding.find("|3001\n"), std::string::npos) << breeding;
    const std::string end = r.between("== the breeding ends", "missing:");
    EXPECT_TRUE(follows(end, "Goal: report 52 \"3001,3002\" 1", "Goal: report 53 \"3001,3002\" 1")) << end;
    EXPECT_TRUE(follows(end, "Goal: report 53", "Goal: report 54 \"3001\" 1")) << end;
    EXPECT_TRUE(follows(end, "3001|", "\n0\n")) << end;
    EXPECT_NE(r.out.find("missing: 0"), std::string::npos) << r.out;
}

}  // namespace
