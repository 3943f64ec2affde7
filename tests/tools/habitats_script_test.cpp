// tools/host/habitats.velk as a person runs it: a new player's island shows its two habitats, and
// a tap on the full one collects the 300 coins it holds.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(HabitatsScript, ATapOnTheFullHabitatCollectsItsCapacity) {
    int status = -1;
    const std::string out = runScript("habitats.velk", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(follows(out, "== a new player's island", "found Habitat name=Habitat")) << out;
    EXPECT_TRUE(follows(out, "== a new player's island", "coins 1000,")) << out;
    EXPECT_TRUE(follows(out, "== a tap on the full habitat collects its coins", "coins 1300,")) << out;
    EXPECT_TRUE(follows(out, "== a tap on the full habitat collects its coins", "snapshot ")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
