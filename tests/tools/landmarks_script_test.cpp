// tools/host/landmarks.velk as a person runs it: a new player's theatre, ship yard and
// portal; the movie offer and the theatre's 5 gems; the nursery's hatching egg finished under the
// finish-now panel; the ship's first order docked and, sixteen hours later, sailing.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Passing a fixed start time to the host keeps the script's times independent of the machine's own
// clock.
constexpr long long kClock = 1800000000;

TEST(SpecialBuildingsScript, TheTheatrePaysTheNurseryFinishesAndTheShipSails) {
    HostOutput run = runHostScript("--clock " + std::to_string(kClock + 1000) + " --script " +
                                   hostScriptPath("landmarks.velk"));
    // The checks below use EXPECT, so one failure does not stop the rest, and each prints the
    // whole output.
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;

    const std::string island = run.between("== a new player's special buildings", "== the movie offer");
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 131"), std::string::npos) << out;
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 132"), std::string::npos) << out;
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 133"), std::string::npos) << out;
    // The three product ids could all be found even with an extra building present, so the exact
    // count rules out a fourth or a duplicate. Each search restarts one character past the last
    // hit.
    size_t buildings = 0;
    for (size_t at = island.find("found SpecialObjects"); at != std::string::npos;
         at = island.find("found SpecialObjects", at + 1))
        ++buildings;
    EXPECT_EQ(buildings, 3u) << out;
    EXPECT_NE(island.find("found SpineObject name=spineMovieTheater"), std::string::npos) << out;

    EXPECT_NE(run.between("== the movie offer", "== the movie theatre pays").find("open MovieTheaterPanel"),
              std::string::npos)
        << out;
    const std::string theatre = run.between("== the movie theatre pays", "== the nursery");
    // The two texts must come in this order: 50 gems before the payment, 55 after it. The trailing
    // comma ends the number, so a balance such as 500 cannot match.
    EXPECT_TRUE(::follows(theatre, "gems 50,", "gems 55,")) << out;

    const std::string nursery = run.between("== the nursery's hatching egg", "== the egg hatches");
    EXPECT_NE(nursery.find("open InstantPanel"), std::string::npos) << out;
    EXPECT_NE(nursery.find("text=\"COMPLETE HATCHING\""), std::string::npos) << out;
    EXPECT_NE(nursery.find("name=lblInstantBucks"), std::string::npos) << out;
    EXPECT_NE(run.between("== the egg hatches", "== the ship yard").find("close InstantPanel"),
              std::string::npos)
        << out;

    const std::string docked = run.between("== the ship yard docks", "== sixteen hours");
    EXPECT_NE(docked.find("open ShipPanel"), std::string::npos) << out;
    // The row's last field follows the order's progress: 1 here while it is docked, 3 in the next
    // part once it sails.
    EXPECT_NE(docked.find("1|16h|1"), std::string::npos) << out;
    const std::string sailing = run.between("== sixteen hours later", "missing:");
    EXPECT_NE(sailing.find("1|16h|3"), std::string::npos) << out;
    // By the time order 1 sails, a row for order 2 exists too, still at 0.
    EXPECT_NE(sailing.find("2|16h|0"), std::string::npos) << out;
    EXPECT_TRUE(::follows(sailing, "open AlertView", "close AlertView")) << out;
    // Searched in the whole output, because "missing:" is the end marker of the part cut out
    // above.
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
