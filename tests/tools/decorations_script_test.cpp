// tools/host/decorations.velk as a person runs it, on a player who owns a fountain, a market stall,
// a fruit press and a flower bed in the inventory: the fountain's bar and sale, moving the stall,
// the press's cycle, and the flower bed placed from the inventory.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Noon UTC on 7 March 2026, passed as the host's clock so that the run starts at the same time
// whatever the day.
constexpr int64_t kClock = 1772884800;

// Counts matches that don't overlap, since each search resumes behind the last match: "aa" is
// found twice in "aaaa". The word must not be empty, because its length is what moves the search
// on.
size_t countOf(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// One run of the script is cut at its headings, and the sections build on each other: gems go 50,
// 51, 45 and food 500, 540, 580, so a wrong payment early on also fails the later checks.
TEST(DecorationsScript, SellsTheFountainMovesTheStallAndCollectsThePressOnce) {
    const HostOutput r = runHostScript("--clock " + std::to_string(kClock) + " --script " +
                                       hostScriptPath("decorations.velk"));
    EXPECT_EQ(r.status, 0) << r.out;

    const std::string island = r.between("== the island with its own objects", "== the fountain's bar");
    // The line break and two spaces tie the match to the start of an indented line, so the "Decor"
    // inside an image path isn't counted.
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
    // Once the cycle is paid the instant finish is on offer, which the next section buys.
    EXPECT_TRUE(follows(paid, "food 540,", "name=instant-collect")) << r.out;

    const std::string finish = r.between("== its gem finish", "== the flower bed");
    EXPECT_NE(finish.find("text=\"Do you want to Instant finish Fruit Press for 6 bucks\""),
              std::string::npos)
        << r.out;
    // The 51 gems left by the sale less the price of 6. Food still reads 540 here, so the 40 that
    // follow come from the finish.
    EXPECT_NE(finish.find("gems 45, food 540,"), std::string::npos) << r.out;
    EXPECT_TRUE(follows(finish, "gems 45, food 540,", "gems 45, food 580,")) << r.out;

    const std::string placed = r.between("== the flower bed comes out of the inventory", "\x01");
    EXPECT_NE(placed.find("inventory 0: product 8001"), std::string::npos) << r.out;
    // One again and not two: the fountain was sold, so this is the flower bed alone.
    EXPECT_EQ(countOf(placed, "\n  Decor "), 1u) << r.out;
    EXPECT_NE(placed.find("file=Images/Decor/p8001.png"), std::string::npos) << r.out;
    EXPECT_NE(placed.find("\n136|129|0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing: 0"), std::string::npos) << r.out;
}

}  // namespace
