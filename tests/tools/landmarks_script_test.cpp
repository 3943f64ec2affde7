// tools/host/landmarks.velk as a person runs it: a new player's theatre, ship yard and
// portal; the movie offer and the theatre's 5 gems; the nursery's hatching egg finished under the
// finish-now panel; the ship's first order docked and, sixteen hours later, sailing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "HostRun.h"

namespace {

constexpr long long kClock = 1800000000;

// A Fire Dragon's egg in slot 0 of the player's nursery, started at `start`.
bool addEgg(const std::string& folder, long long start) {
    sqlite3* db = nullptr;
    bool done = sqlite3_open((folder + "/database.sqlite").c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    done = done &&
           sqlite3_prepare_v2(db,
                              "INSERT INTO my_product (productid, seedid, my_level, createat, "
                              "collect_time_stamp, tileposx, tileposy, prd_view, is_rotate, time_stamp, "
                              "my_product_id, level_time_stamp, ext1, ext2, ext3, ext4, ext5, ext6, ext7, "
                              "ext8, ext9) SELECT 3002, 0, 0, 0, 0, 0, 0, 0, 0, ?, my_productid || ',0', "
                              "0, '0', '0', '0', '0', '0', '0', '0', '0', '0' FROM my_product WHERE "
                              "productid = 111",
                              -1, &statement, nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_bind_int64(statement, 1, start);
        done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

TEST(SpecialBuildingsScript, TheTheatrePaysTheNurseryFinishesAndTheShipSails) {
    const std::string folder = harness::makeTempDir("velk-host-special");
    HostOutput first = runHostScript(
        "--quiet --clock " + std::to_string(kClock) + " -e 'until \"scene GameNode\" 15'", folder);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(addEgg(folder, kClock + 1000));
    HostOutput run = runHostScript(
        "--clock " + std::to_string(kClock + 1000) + " --script " + hostScriptPath("landmarks.velk"),
        folder);
    harness::removeTree(folder);
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;

    const std::string island = run.between("== a new player's special buildings", "== the movie offer");
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 131"), std::string::npos) << out;
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 132"), std::string::npos) << out;
    EXPECT_NE(island.find("SpecialObjects activeSpecialObjects->productid 133"), std::string::npos) << out;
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
    EXPECT_NE(docked.find("1|16h|1"), std::string::npos) << out;
    const std::string sailing = run.between("== sixteen hours later", "missing:");
    EXPECT_NE(sailing.find("1|16h|3"), std::string::npos) << out;
    EXPECT_NE(sailing.find("2|16h|0"), std::string::npos) << out;
    EXPECT_TRUE(::follows(sailing, "open AlertView", "close AlertView")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
