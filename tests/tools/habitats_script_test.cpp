// tools/host/habitats.velk and tools/host/nursery.velk as a person runs them: a new player's
// habitats with their dragon, the coins collected by a tap, the habitat's bar, a feed from the
// dragon's panel and the nursery's bar; then an egg in the nursery that hatches and goes into the
// Emberpit Habitat.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

constexpr long long kClock = 1800000000;

TEST(HabitatsScript, ATapOnTheFullHabitatCollectsItsCapacityAndOpensItsBar) {
    int status = -1;
    const std::string out = runScript("habitats.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string island = between(out, "== a new player's island", "== a tap");
    EXPECT_NE(island.find("found Habitat name=habitat-5001@126,144"), std::string::npos) << out;
    EXPECT_NE(island.find("found ProductHabitat name=ProductHabitat"), std::string::npos) << out;
    EXPECT_NE(island.find("found Nursery name=nursery-111@120,130"), std::string::npos) << out;
    EXPECT_NE(island.find("coins 1000,"), std::string::npos) << out;
    const std::string bar = between(out, "== a tap on the full habitat", "== the dragon's slot");
    EXPECT_NE(bar.find("coins 1300,"), std::string::npos) << out;
    EXPECT_NE(bar.find("open VELKMenu"), std::string::npos) << out;
    for (const char* caption : {"\"PEBBLE\"", "\"BUY EGGS\"", "\"COLLECT\"", "\"UPGRADE\"", "\"MOVE\""})
        EXPECT_NE(bar.find(caption), std::string::npos) << caption << "\n" << out;
    EXPECT_NE(bar.find("text=\"Level 4 Requried\""), std::string::npos) << out;
    EXPECT_NE(bar.find("name=lblResourceAmount"), std::string::npos) << out;
    const std::string feed = between(out, "== the dragon's slot", "== the nursery's bar");
    EXPECT_NE(feed.find("open ProductFeedPanel_2"), std::string::npos) << out;
    EXPECT_NE(feed.find("food 340,"), std::string::npos) << out;
    EXPECT_NE(feed.find("text=\"Level : 5\""), std::string::npos) << out;
    EXPECT_NE(feed.find("close ProductFeedPanel_2"), std::string::npos) << out;
    const std::string nursery = between(out, "== the nursery's bar", "missing:");
    for (const char* caption : {"\"BUY EGGS\"", "\"UPDATE\"", "\"MOVE\""})
        EXPECT_NE(nursery.find(caption), std::string::npos) << caption << "\n" << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

TEST(HabitatsScript, AnEggHatchesAndItsDragonGoesIntoTheFireHabitat) {
    HostOutput run = runHostScript("--clock " + std::to_string(kClock + 1000) + " --script " +
                                   hostScriptPath("nursery.velk"));
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    EXPECT_NE(run.between("== the egg hatching", "== five minutes").find("text=\"INSTANT\""),
              std::string::npos)
        << out;
    const std::string later = run.between("== five minutes later", "== the hatched egg");
    EXPECT_NE(later.find("Goal: report 22 \"3002\" 1"), std::string::npos) << out;
    EXPECT_NE(later.find("text=\"HATCH\""), std::string::npos) << out;
    const std::string place = run.between("== the hatched egg", "== a tap on the Emberpit Habitat");
    EXPECT_NE(place.find("open EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("close EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("found MenuItemSprite name=reset"), std::string::npos) << out;
    const std::string tap = run.between("== a tap on the Emberpit Habitat", "missing:");
    size_t dragons = 0;
    for (size_t at = tap.find("found ProductHabitat"); at != std::string::npos;
         at = tap.find("found ProductHabitat", at + 1))
        ++dragons;
    EXPECT_EQ(dragons, 2u) << out;
    EXPECT_NE(tap.find("3001|16"), std::string::npos) << out;
    EXPECT_NE(tap.find("3002|4"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
