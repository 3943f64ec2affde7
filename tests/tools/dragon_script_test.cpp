// tools/host/dragon.velk as a person runs it: the dragon panel of a new player's Earth Dragon, a
// feed with its food, experience and level, and a move that finds no other Earth habitat; then a
// hatched Fire Dragon in the nursery, its egg hatch panel, and place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "HostRun.h"

namespace {

constexpr long long kClock = 1800000000;

// A Fire Dragon's egg laid in slot 0 of the player's nursery at `start`.
bool layFireEgg(const std::string& folder, long long start) {
    sqlite3* db = nullptr;
    if (sqlite3_open((folder + "/database.sqlite").c_str(), &db) != SQLITE_OK) return false;
    const char* sql =
        "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, tileposx, "
        "tileposy, "
        "prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, ext3, ext4, ext5, "
        "ext6, "
        "ext7, ext8, ext9) SELECT 3002, 0, 0, 0, 0, 0, 0, 0, 0, ?, my_productid || ',0', 0, '0', '0', '0', "
        "'0', "
        "'0', '0', '0', '0', '0' FROM my_product WHERE productid = 111";
    sqlite3_stmt* statement = nullptr;
    bool done = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_bind_int64(statement, 1, start);
        done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

TEST(DragonScript, AFeedRaisesTheEarthDragonAMoveFindsNoOtherEarthHabitatAndAHatchedDragonIsPlaced) {
    const std::string folder = harness::makeTempDir("velk-host-dragon");
    HostOutput first = runHostScript(
        "--quiet --clock " + std::to_string(kClock) + " -e 'until \"scene GameNode\" 15'", folder);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(layFireEgg(folder, kClock - 400));
    HostOutput run = runHostScript(
        "--clock " + std::to_string(kClock) + " --script " + hostScriptPath("dragon.velk"), folder);
    harness::removeTree(folder);
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    const std::string open = between(out, "== the dragon's slot", "== a feed");
    EXPECT_NE(open.find("open ProductFeedPanel_2"), std::string::npos) << out;
    EXPECT_NE(open.find("text=\"Level : 4\""), std::string::npos) << out;
    const std::string feed = between(out, "== a feed", "== move");
    EXPECT_NE(feed.find("Goal: report 41 \"3001,5\" 1"), std::string::npos) << out;
    EXPECT_NE(feed.find("experience 126,"), std::string::npos) << out;
    EXPECT_NE(feed.find("food 340,"), std::string::npos) << out;
    EXPECT_NE(feed.find("text=\"Level : 5\""), std::string::npos) << out;
    EXPECT_TRUE(follows(feed, "name=lblFeedPrice", "text=\"320\"")) << out;
    const std::string move = between(out, "== move", "== the hatched egg");
    EXPECT_TRUE(follows(move, "open AlertView", "text=\"You need Earth habitat to place this Dragon\""))
        << out;
    EXPECT_TRUE(follows(move, "close AlertView", "close ProductFeedPanel_2")) << out;
    const std::string hatch = between(out, "== the hatched egg", "== place");
    EXPECT_TRUE(follows(hatch, "open EggHatchPanel", "name=imgEgg")) << out;
    EXPECT_NE(hatch.find("found SpineObject name=actor"), std::string::npos) << out;
    const std::string place = between(out, "== place", "== done");
    EXPECT_NE(place.find("close EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("found MenuItemSprite name=reset"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
