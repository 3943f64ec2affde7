// The orb catalogue and the player's orbs: one player row per catalogue orb in table order, the
// level range of the ship's orders, and what a broken catalogue text reads as.
#include <gtest/gtest.h>

#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DbFixture.h"
#include "engine/log.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"

namespace {

// Builds the two databases the orb code reads: the user database from the game's own table
// definitions and, in the reference database, an empty orbs catalogue. A test adds its orbs with
// addOrb first and then calls app->reloadOrbs, because the expectations read the app's two lists
// as that call leaves them.
class OrbsTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        for (const std::string& sql : GlobalConstants::TableDefinitions)
            exec(user(), sql);
        exec(
            reference(),
            "CREATE TABLE orbs (orbid INTEGER PRIMARY KEY, orb_name TEXT, levelid INTEGER, element_ids TEXT, "
            "gather_cost TEXT, orb_info TEXT, gather_time TEXT, region INTEGER, orb_rewards TEXT, "
            "orb_experience INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, "
            "ext7 TEXT, ext8 TEXT, ext9 TEXT)");
    }
    void addOrb(int id, int level, const std::string& elements, int region, const std::string& cost = "1,50",
                const std::string& time = "10m") {
        // The INSERT names no columns, so its nineteen values must keep the order of the CREATE
        // TABLE in SetUp: ten described columns, then nine ext texts of '0'.
        exec(reference(), "INSERT INTO orbs VALUES (" + std::to_string(id) + ", 'Orb" + std::to_string(id) +
                              "', " + std::to_string(level) + ", '" + elements + "', '" + cost +
                              "', 'info', '" + time + "', " + std::to_string(region) +
                              ", '1,100;0,5', 5, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
    }
    void addSampleOrbs() {
        const struct {
            int level;
            const char* elements;
            int region;
        } orbs[] = {{1, "1", 1}, {2, "2", 1}, {3, "1,2", 2}, {4, "3", 3}, {5, "4", 4}, {6, "2,5", 4}};
        int id = 1;
        for (const auto& o : orbs)
            addOrb(id++, o.level, o.elements, o.region);
    }
    int rows() { return number(user(), "SELECT COUNT(*) FROM my_orb"); }
};

TEST_F(OrbsTest, AFirstStartGivesEveryOrbItsRowAndALaterOrbGetsOneToo) {
    addSampleOrbs();
    app->reloadOrbs();
    ASSERT_EQ(app->orbCatalogue.size(), 6u);
    ASSERT_EQ(app->ownedOrbs.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The two lists share their index: entry i of ownedOrbs belongs to entry i of
        // orbCatalogue.
        EXPECT_EQ(app->ownedOrbs[i]->orbid, app->orbCatalogue[i]->orbid);
        EXPECT_NE(app->ownedOrbs[i]->my_orbid, 0);
    }
    // Each row shows as its orbid, a colon and thirteen zeros: four counters and nine ext columns.
    // A NULL in one of them would make the joined text NULL and group_concat would drop the row,
    // so NULL columns show up too.
    EXPECT_EQ(
        text(user(),
             "SELECT group_concat(orbid || ':' || orb_number || collcet_time_stamp || "
             "collcet_orb_number || my_productid || ext1 || ext2 || ext3 || ext4 || ext5 || ext6 || "
             "ext7 || ext8 || ext9, ' ') FROM my_orb ORDER BY my_orbid"),
        "1:0000000000000 2:0000000000000 3:0000000000000 4:0000000000000 5:0000000000000 6:0000000000000");

    // The 7 goes into the table and not into the object, so finding it after the second reload
    // shows that the existing row was read back and not made anew.
    exec(user(), "UPDATE my_orb SET orb_number = 7 WHERE orbid = 3");
    addOrb(7, 7, "5", 2);
    app->reloadOrbs();
    EXPECT_EQ(rows(), 7);
    ASSERT_EQ(app->ownedOrbs.size(), 7u);
    EXPECT_EQ(app->ownedOrbs[2]->orb_number, 7);
    EXPECT_EQ(app->ownedOrbs[6]->orbid, 7);
    EXPECT_EQ(app->ownedOrbs[6]->orb_number, 0);
}

TEST_F(OrbsTest, AnEmptyCatalogueGivesTwoEmptyLists) {
    app->reloadOrbs();
    EXPECT_TRUE(app->orbCatalogue.empty());
    EXPECT_TRUE(app->ownedOrbs.empty());
    EXPECT_EQ(rows(), 0);
}

TEST_F(OrbsTest, AnInsertThatFailsLeavesIdZeroAndTouchesNoOtherRow) {
    addOrb(1, 1, "1", 1);
    app->reloadOrbs();
    exec(user(), "UPDATE my_orb SET orb_number = 4");
    // The trigger aborts each INSERT but lets the stored row be. SQLite's last insert id could
    // still be that of row 1, so my_orbid must come out as 0 and not as the leftover id.
    exec(user(), "CREATE TRIGGER no_more BEFORE INSERT ON my_orb BEGIN SELECT RAISE(ABORT, 'full'); END");
    DBMyOrb row;
    row.orbid = 2;
    row.insertIntoDatabase();
    EXPECT_EQ(row.my_orbid, 0);
    EXPECT_EQ(text(user(), "SELECT group_concat(my_orbid || ':' || orb_number) FROM my_orb"), "1:4");
}

TEST_F(OrbsTest, FinishingCountsTheOrbsOnceAndClearsTheGatheringInTheSameWrite) {
    addOrb(1, 1, "1", 1);
    app->reloadOrbs();
    DBMyOrb& row = *app->ownedOrbs[0];
    row.orb_number = 2;
    row.collcet_time_stamp = 5000000000LL;  // past 2038: the stamp is 64-bit
    row.collcet_orb_number = 3;
    row.my_productid = 12;
    row.updateDatabase(row.my_orbid);
    // 5000000000 + 3 orbs * 600 s = 5000001800.
    EXPECT_EQ(row.gatheringEnd(600), 5000001800LL);
    EXPECT_EQ(number(user(), "SELECT collcet_time_stamp = 5000000000 FROM my_orb"), 1);
    row.finishGathering();
    EXPECT_FALSE(row.isGathering());
    EXPECT_EQ(*DBMyOrb::createWithOrbid(1), row);
    // "5,000" is not five thousand: 2 + 3 = 5 orbs, the comma, then a zero each for stamp, amount
    // and dragon.
    EXPECT_EQ(text(user(),
                   "SELECT orb_number || ',' || collcet_time_stamp || collcet_orb_number || my_productid "
                   "FROM my_orb"),
              "5,000");
    DBMyOrb::deleteOrb(row.my_orbid);
    EXPECT_EQ(rows(), 0);
    // An orb without a row gives an object with id 0, not a null pointer.
    EXPECT_EQ(DBMyOrb::createWithOrbid(1)->my_orbid, 0);
}

TEST_F(OrbsTest, TheShipsLevelRangeHoldsBothEndsInTableOrder) {
    addOrb(4, 5, "1", 1);
    addOrb(1, 1, "1", 1);
    addOrb(2, 6, "1", 1);
    addOrb(3, 0, "1", 1);
    addOrb(5, 3, "1", 1);
    std::vector<int> ids;
    for (const auto& orb : DBOrbs::loadOrbsFromDbForLevel(1, 5))
        ids.push_back(orb->orbid);
    // Levels 1, 5 and 3 lie in the range, 0 and 6 just outside. The order is by orbid: insertion
    // order would give 4, 1, 5 and level order 1, 5, 4.
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(DBOrbs::loadOrbsFromDbForLevel(7, 9).empty());
}

TEST_F(OrbsTest, ABrokenCostOrTimeReadsAsNothingAndIsLoggedOnce) {
    const struct {
        const char* text;
        const char* cost;
        int seconds;
    } cases[] = {{"", "1,0", 0},      {"1", "1,0", 0},      {"a,b", "1,0", 0},      {"1,50;2", "1,0", 0},
                 {"10x", "1,0", 0},   {"-5m", "1,0", 0},    {"1,2,3-x-", "1,0", 0}, {"1,999999,1", "1,0", 0},
                 {"3,20", "3,20", 0}, {"170s", "1,0", 170}, {"2m", "1,0", 120},     {"1h 10x", "1,0", 3600}};
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DBOrbs orb;
        orb.orbid = id++;
        orb.gather_cost = c.text;
        orb.gather_time = c.text;
        // The same text is read as a cost and as a time. An unreadable cost falls back to "1,0"
        // and an unreadable time to 0; "1h 10x" keeps the hour it can read, 3600 s.
        EXPECT_EQ(orb.gatherCostItem(), c.cost);
        EXPECT_EQ(orb.gatherSeconds(), c.seconds);
        // The two reads above have logged what they had to, so reading the same orb again must add
        // no line.
        const size_t before = engine::Log::size();
        orb.gatherCostItem();
        orb.gatherSeconds();
        EXPECT_EQ(engine::Log::size(), before);
    }
    DBOrbs outside;
    outside.region = 5;
    EXPECT_FALSE(outside.inPortalRegion());
    outside.region = 4;
    EXPECT_TRUE(outside.inPortalRegion());
}

TEST(OrbElements, ADragonMatchesAnOrbOnlyWithExactlyItsElements) {
    const struct {
        int element;
        const char* extra;
        bool matches;
    } cases[] = {{1, "2", true}, {2, "1", true}, {1, "0", false}, {1, "2,3", false}, {3, "0", false}};
    for (const auto& c : cases) {
        DBProduct dragon;
        dragon.element = c.element;
        dragon.extraElements = c.extra;
        // "0" as extra elements stands for none. For the orb "1,2" the order does not matter (1+2
        // and 2+1 match), while one element too few or too many fails.
        EXPECT_EQ(Objects::isProductElemntId(&dragon, "1,2"), c.matches) << c.element << "+" << c.extra;
    }
}

}  // namespace
