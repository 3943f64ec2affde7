// tools/host/portal.velk as a person runs it: the portal's regions, the Earth orb gathered by a new
// player's Pebble Dragon and counted by the portal's tick, a gathering that ran out while the game
// was closed completed a second after the portal opens, and one finished at once for gems.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(PortalScript, ADragonGathersAnOrbThatThePortalCounts) {
    int status = -1;
    const std::string out = runScript("portal.velk", status);
    EXPECT_EQ(status, 0) << out;

    const std::string regions = between(out, "== the portal's regions", "== the first region's orbs");
    EXPECT_NE(regions.find("open PortalPanel"), std::string::npos) << out;
    for (const char* lock : {"Unlock At Level 5", "Unlock At Level 6", "Unlock At Level 7"})
        EXPECT_NE(regions.find(lock), std::string::npos) << lock << "\n" << out;

    const std::string orbs = between(out, "== the first region's orbs", "== the Pebble Dragon sent");
    EXPECT_TRUE(follows(orbs, "close PortalPanel", "open OrbPanel")) << out;
    EXPECT_NE(orbs.find("text=\"Earth Orb\""), std::string::npos) << out;
    EXPECT_NE(orbs.find("text=\"Fire Orb\""), std::string::npos) << out;
    EXPECT_NE(orbs.find("text=\"Gathering Earth Orb\""), std::string::npos) << out;
    EXPECT_NE(orbs.find("text=\"Pebble Dragon\""), std::string::npos) << out;

    const std::string sent = between(out, "== the Pebble Dragon sent", "== ten minutes later");
    EXPECT_NE(sent.find("text=\"Gather x1\""), std::string::npos) << out;
    EXPECT_TRUE(follows(sent, "close OrbPanel", "open PortalPanel")) << out;
    EXPECT_NE(sent.find("1|0|1"), std::string::npos) << out;
    EXPECT_NE(sent.find("name=lblSlotTime"), std::string::npos) << out;
    EXPECT_NE(sent.find("text=\" 10m 0s\""), std::string::npos) << out;

    const std::string counted = between(out, "== ten minutes later", "== a gathering that ends");
    EXPECT_TRUE(follows(counted, "PortalPanel: 1 orb(s) of orb 1 gathered", "1|1|0|0")) << out;

    const std::string closed = between(out, "== a gathering that ends", "== a gathering finished");
    EXPECT_TRUE(follows(closed, "scene GameNode", "1|1|1")) << out;
    EXPECT_TRUE(follows(closed, "open PortalPanel", "1|2|0")) << out;

    const std::string instant = between(out, "== a gathering finished", "missing:");
    EXPECT_TRUE(follows(instant, "gems 50,", "open AlertView")) << out;
    EXPECT_TRUE(follows(instant, "open AlertView", "gems 47,")) << out;
    EXPECT_NE(instant.find("1|3|0"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
