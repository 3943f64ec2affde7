// tools/host/decorations.velk as a person runs it, on a player who owns a fountain, a market stall,
// a fruit press and a flower bed in the inventory: the fountain's bar and sale, moving the stall,
// the press's cycle, and the flower bed placed from the inventory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "HostRun.h"

namespace {

constexpr int64_t kClock = 1772884800;

// Gives the player of `data` the four objects, as the store would have placed or stored them.
bool ownObjects(const std::string& data) {
    sqlite3* db = nullptr;
    if (sqlite3_open((data + "/database.sqlite").c_str(), &db) != SQLITE_OK) return false;
    // productid, tileposx, tileposy, time_stamp, ext1 ("1" in the inventory); the rest as the
    // game writes it.
    const std::string sql =
        "CREATE TEMP TABLE given (productid, x, y, started, ext1);"
        "INSERT INTO given VALUES (8005, 134, 128, 0, '0'), (4041, 130, 125, 0, '0'),"
        " (2001, 140, 131, " +
        std::to_string(kClock - 3 * 3600) +
        ", '0'), (8001, 0, 0, 0, '1');"
        "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, tileposx,"
        " tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, ext3,"
        " ext4, ext5, ext6, ext7, ext8, ext9)"
        " SELECT productid, 0, 4, 0, 0, x, y, 0, 0, started, '0', 0, ext1, '0', '0', '0', '0', '0', '0',"
        " '0', '0' FROM given;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

size_t countOf(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

TEST(DecorationsScript, SellsTheFountainMovesTheStallAndCollectsThePressOnce) {
    const std::string data = harness::makeTempDir("velk-decor");
    const std::string clock = "--clock " + std::to_string(kClock) + " ";
    const HostOutput first = runHostScript(clock + "-e 'until \"scene GameNode\" 15'", data);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(ownObjects(data));
    const HostOutput r = runHostScript(clock + "--script " + hostScriptPath("decorations.velk"), data);
    harness::removeTree(data);
    EXPECT_EQ(r.status, 0) << r.out;

    const std::string island = r.between("== the island with its own objects", "== the fountain's bar");
    EXPECT_EQ(countOf(island, "\n  Decor "), 1u) << r.out;
    EXPECT_EQ(countOf(island, "\n  Others "), 1u) << r.out;
    EXPECT_EQ(countOf(island, "\n  Product "), 1u) << r.out;
    EXPECT_NE(island.find("file=Images/Decor/p8005.png"), std::string::npos) << r.out;
    EXPECT_NE(island.find("file=p4041.png"), std::string::npos) << r.out;
    EXPECT_NE(island.find("file=p2001.png"), std::string::npos) << r.out;

    const std::string bar = r.between("== the fountain's bar", "== yes sells it");
    EXPECT_TRUE(follows(bar, "found MenuItemSprite name=info", "found MenuItemSprite name=sell")) << r.out;
    EXPECT_TRUE(follows(bar, "name=sell", "found MenuItemSprite name=move")) << r.out;
    EXPECT_NE(bar.find("text=\"Do you want to sell Fountain for 1 bucks\""), std::string::npos) << r.out;

    const std::string sold = r.between("== yes sells it", "== the stall moves");
    // The fountain sells for one gem; its row is gone.
    EXPECT_NE(sold.find("coins 1000, gems 51,"), std::string::npos) << r.out;
    EXPECT_TRUE(follows(sold, "player level", "\n0\n")) << r.out;

    EXPECT_NE(r.between("== the stall moves", "== the press").find("131|121"), std::string::npos) << r.out;

    const std::string paid = r.between("== the press pays one cycle", "== its gem finish");
    EXPECT_NE(paid.find("food 500,"), std::string::npos) << r.out;
    EXPECT_TRUE(follows(paid, "food 500,", "food 540,")) << r.out;
    EXPECT_TRUE(follows(paid, "food 540,", "name=instant-collect")) << r.out;

    const std::string finish = r.between("== its gem finish", "== the flower bed");
    EXPECT_NE(finish.find("text=\"Do you want to Instant finish Fruit Press for 6 bucks\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(finish.find("gems 45, food 540,"), std::string::npos) << r.out;
    EXPECT_TRUE(follows(finish, "gems 45, food 540,", "gems 45, food 580,")) << r.out;

    const std::string placed = r.between("== the flower bed comes out of the inventory", "\x01");
    EXPECT_NE(placed.find("open InventoryPanel"), std::string::npos) << r.out;
    EXPECT_EQ(countOf(placed, "\n  Decor "), 1u) << r.out;
    EXPECT_NE(placed.find("file=Images/Decor/p8001.png"), std::string::npos) << r.out;
    EXPECT_NE(placed.find("\n136|129|0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing: 0"), std::string::npos) << r.out;
}

}  // namespace
