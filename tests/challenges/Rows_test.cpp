/*
 * Checks how the four challenge tables map to their row classes: reading by key, inserting,
 * updating, deleting, and the order in which a challenge's units load. An insert writes its new
 * key back into the object, and later updates and deletes use that key. Currency amounts change
 * through static calls on DBChallengeResources, which need the app's list loaded from the table
 * first and must leave both with the same amount. Missing rows and a missing table are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChallengeFixture.h"
#include "challenges/DBChallenge.h"
#include "challenges/DBChallengeResources.h"

namespace {

using ChallengeRowsTest = ChallengeFixture;

TEST_F(ChallengeRowsTest, RowsReadTheirColumnsInTableOrder) {
    // These inserts name no columns, so each value lands by its position in the table.
    // Neighbouring columns mostly get different values, so a read shifted by one column shows up
    // in the checks below.
    exec(user(),
         "INSERT INTO challenge VALUES(7,'Name',2,3,4,'6,10','1-3-2030','31-3-2030','bp','rv','d','h',1,"
         "'e1','e2','e3','e4','e5','e6','e7','e8','e9')");
    exec(user(),
         "INSERT INTO challenge_component VALUES(11,7,'C','3001',5,6,'bp',2,'cd',1,0,'x1','x2','x3','x4',"
         "'x5','x6','x7','x8','x9')");
    exec(user(),
         "INSERT INTO challenge_unit VALUES(21,11,3,500,4,'2,0',1,'2','1','7','u4','u5','u6','u7','u8',"
         "'u9')");
    exec(user(),
         "INSERT INTO challenge_resources VALUES(31,7,'Coin',4,5,6,'1h,10','100,2',9,'r1','r2','r3','r4',"
         "'r5','r6','r7','r8','r9')");

    auto c = DBChallenge::create(7);
    EXPECT_EQ(c->challengeid, 7);
    EXPECT_EQ(c->challenge_name, "Name");
    EXPECT_EQ(c->challenge_type, 2);
    EXPECT_EQ(c->tiley, 4);
    EXPECT_EQ(c->level, "6,10");
    EXPECT_EQ(c->time_end, "31-3-2030");
    EXPECT_EQ(c->challenge_help, "h");
    EXPECT_EQ(c->challenge_status, 1);
    EXPECT_EQ(c->ext1, "e1");
    EXPECT_EQ(c->ext9, "e9");

    auto k = DBChallengeComponent::create(11);
    EXPECT_EQ(k->challengeid, 7);
    EXPECT_EQ(k->resource_id, "3001");
    EXPECT_EQ(k->component_order, 2);
    EXPECT_EQ(k->component_description, "cd");
    // The two flags stand side by side and hold 1 and 0, so reading them the wrong way round would
    // fail here.
    EXPECT_EQ(k->is_active, 1);
    EXPECT_EQ(k->component_status, 0);
    EXPECT_EQ(k->ext9, "x9");

    auto u = DBChallengeUnit::create(21);
    EXPECT_EQ(u->challenge_component_id, 11);
    EXPECT_EQ(u->unit_resource, 3);
    EXPECT_EQ(u->unit_value, 500);
    EXPECT_EQ(u->unit_order, 4);
    EXPECT_EQ(u->buy_price, "2,0");
    EXPECT_EQ(u->unit_status, 1);
    EXPECT_EQ(u->ext3, "7");
    EXPECT_EQ(u->ext9, "u9");

    auto r = DBChallengeResources::create(31);
    EXPECT_EQ(r->challengeid, 7);
    EXPECT_EQ(r->resource_name, "Coin");
    EXPECT_EQ(r->capacity, 5);
    EXPECT_EQ(r->time_stamp, "100,2");
    EXPECT_EQ(r->elementid, 9);
    EXPECT_EQ(r->ext9, "r9");
}

// Each write names its columns in its own order; a row stored and read back must come out the same.
TEST_F(ChallengeRowsTest, InsertAndUpdateStoreEveryColumnWhereItBelongs) {
    DBChallenge c;
    c.challenge_name = "N";
    c.challenge_type = 3;
    c.level = "0";
    c.time_start = "1-1-2030";
    c.challenge_status = 1;
    c.ext9 = "z";
    c.insertIntoDatabase();
    // The insert puts the new row's key into the object. A failed insert would leave 0 and make
    // the update below miss the row.
    ASSERT_GT(c.challengeid, 0);
    // The row is joined with bars over its 22 columns. Numbers not set are stored as 0 and texts
    // not set as empty, so a value bound to the wrong column shifts the pattern.
    EXPECT_EQ(
        rowsOf("SELECT * FROM challenge"),
        (std::vector<std::string>{std::to_string(c.challengeid) + "|N|3|0|0|0|1-1-2030||||||1|||||||||z"}));
    c.time_end = "2-1-2030";
    c.updateDatabase(c.challengeid);
    EXPECT_EQ(DBChallenge::create(c.challengeid)->time_end, "2-1-2030");

    DBChallengeComponent k;
    k.challengeid = 4;
    k.component_order = 2;
    // Active and completed get different values, so a swap of the two columns in the insert shows
    // in the "1,0,2" below.
    k.is_active = 1;
    k.component_status = 0;
    k.insertIntoDatabase();
    ASSERT_GT(k.challenge_component_id, 0);
    EXPECT_EQ(text(user(),
                   "SELECT is_active || ',' || component_status || ',' || component_order FROM "
                   "challenge_component"),
              "1,0,2");
    k.component_status = 1;
    k.updateDatabase(k.challenge_component_id);
    EXPECT_EQ(DBChallengeComponent::create(k.challenge_component_id)->component_status, 1);

    DBChallengeUnit u;
    u.challenge_component_id = k.challenge_component_id;
    u.unit_resource = 5;
    u.unit_value = 6;
    u.ext2 = "1";
    u.insertIntoDatabase();
    ASSERT_GT(u.unit_id, 0);
    // ext2 was set before the insert and ext3 only before the update. Reading both back shows that
    // the update stores its change and keeps the earlier values.
    u.ext3 = "4";
    u.updateDatabase(u.unit_id);
    auto back = DBChallengeUnit::create(u.unit_id);
    EXPECT_EQ(back->unit_resource, 5);
    EXPECT_EQ(back->unit_value, 6);
    EXPECT_EQ(back->ext2, "1");
    EXPECT_EQ(back->ext3, "4");

    DBChallengeResources r;
    r.challengeid = 8;
    r.resource_name = "Food";
    r.amount = 3;
    r.capacity = 9;
    r.time_info = "1h,10";
    r.insertIntoDatabase();
    ASSERT_GT(r.challenge_resources_id, 0);
    EXPECT_EQ(text(user(),
                   "SELECT challengeid || '|' || resource_name || '|' || amount || '|' || capacity || '|' "
                   "|| time_info FROM challenge_resources"),
              "8|Food|3|9|1h,10");

    // Each delete takes the key that its insert returned. Each table held one row, so all four
    // must be empty afterwards.
    DBChallenge::deleteChallenge(c.challengeid);
    DBChallengeComponent::deleteChallengeComponent(k.challenge_component_id);
    DBChallengeUnit::deleteChallengeUnit(u.unit_id);
    DBChallengeResources::deleteChallengeResources(r.challenge_resources_id);
    for (const char* table : {"challenge", "challenge_component", "challenge_unit", "challenge_resources"})
        EXPECT_EQ(number(user(), std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(ChallengeRowsTest, AMissingRowReadsKeyZeroAndTextsZeroAndAnInsertThatFailsKeepsKeyZero) {
    // A key without a row still gives an object, never null, so callers have to test for key 0.
    // Its texts read "0", while an object created without a key has empty texts.
    auto k = DBChallengeComponent::create(99);
    EXPECT_EQ(k->challenge_component_id, 0);
    EXPECT_EQ(k->component_name, "0");
    EXPECT_EQ(k->resource_id, "0");
    EXPECT_EQ(k->ext9, "0");
    auto u = DBChallengeUnit::create(99);
    EXPECT_EQ(u->unit_id, 0);
    EXPECT_EQ(u->buy_price, "0");
    EXPECT_EQ(DBChallenge::create(99)->challengeid, 0);
    EXPECT_TRUE(DBChallengeComponent::loadAllChallengeComponent(99).empty());
    EXPECT_EQ(DBChallengeComponent::create()->component_name, "");

    // With its table gone, the insert fails when its statement is prepared, before any value is
    // stored.
    exec(user(), "DROP TABLE challenge_unit");
    DBChallengeUnit fresh;
    // Starts from a key other than 0, so the 0 read below must come from the failed insert.
    fresh.unit_id = 5;
    // The database layer prints its error to standard output, so capturing has to begin before the
    // insert.
    testing::internal::CaptureStdout();
    fresh.insertIntoDatabase();
    EXPECT_EQ(fresh.unit_id, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: failed to prepare statement with message no such table: challenge_unit\n");
    // Loading from the missing table gives an empty list and does not throw.
    EXPECT_TRUE(DBChallengeUnit::loadChallengeUnit(1).empty());
}

TEST_F(ChallengeRowsTest, AChallengesUnitsComeByComponentOrderThenUnitOrder) {
    // Component 2 comes first by its order; inside each component the units go by unit_order.
    exec(user(),
         "INSERT INTO challenge_component (challenge_component_id, challengeid, component_order) VALUES "
         "(1, 5, 2), (2, 5, 1), (3, 6, 0)");
    // Unit 15 belongs to component 3 of challenge 6 and must not appear in the result for
    // challenge 5.
    exec(user(),
         "INSERT INTO challenge_unit (unit_id, challenge_component_id, unit_order) VALUES "
         "(10, 1, 3), (11, 1, 1), (12, 2, 2), (13, 2, 1), (14, 1, 2), (15, 3, 1)");
    const auto components = DBChallengeComponent::loadAllChallengeComponent(5);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0]->challenge_component_id, 2);
    EXPECT_EQ(components[1]->challenge_component_id, 1);
    std::vector<int> ids;
    for (const auto& unit : DBChallengeUnit::loadAllChallengeUnit(components))
        ids.push_back(unit->unit_id);
    // Component 2 gives 13 and 12, with orders 1 and 2. Component 1 follows with 11, 14 and 10,
    // with orders 1, 2 and 3.
    EXPECT_EQ(ids, (std::vector<int>{13, 12, 11, 14, 10}));
}

struct ClampCase {
    int capacity;
    int amount;
    int delta;
    int expected;
};

TEST_F(ChallengeRowsTest, AddResourceStaysBetweenZeroAndACapacityOtherThanZero) {
    // The capacity limits credits only, so an amount already above it can still go down step by
    // step: 7 - 1 gives 6 with a capacity of 5. In the last case 2147483000 + 5000 is more than an
    // int can hold, so the amount stops at the largest int.
    const std::vector<ClampCase> cases = {
        {5, 4, 3, 5},                       // passes the capacity
        {5, 1, 4, 5},                       // reaches it exactly
        {5, 1, 3, 4},                       // stays below
        {5, 2, -5, 0},                      // never below 0
        {5, 7, -1, 6},                      // a debit is not clamped to the capacity
        {0, 0, 1000, 1000},                 // capacity 0: no upper bound
        {0, 3, -2, 1},                      // capacity 0 still stops at 0 going down
        {0, 2147483000, 5000, 2147483647},  // a credit cannot wrap round
    };
    for (const ClampCase& c : cases) {
        // Each case stores its row under the same key, 4, so the previous row has to go first.
        exec(user(), "DELETE FROM challenge_resources");
        exec(user(), "INSERT INTO challenge_resources VALUES(4,1,'Coin'," + std::to_string(c.amount) + "," +
                         std::to_string(c.capacity) +
                         ",5,'1h,10','100,3',0,'0','0','0','0','0','0','0','0','0')");
        // addResource works on the app's list, which must hold this case's row and not the last
        // one's.
        app->reloadAllChallengeResources();
        DBChallengeResources::addResource(4, c.delta);
        EXPECT_EQ(DBChallengeResources::amountOfResource(4), c.expected)
            << "capacity " << c.capacity << " amount " << c.amount << " delta " << c.delta;
        // The table must hold the same clamped amount as the list, or the next reload would bring
        // back a different one.
        EXPECT_EQ(number(user(), "SELECT amount FROM challenge_resources WHERE challenge_resources_id=4"),
                  c.expected);
    }
}

TEST_F(ChallengeRowsTest, ResetResourcesClearsTheAmountAndTheEarnWindowAndAMissingIdDoesNothing) {
    exec(user(),
         "INSERT INTO challenge_resources VALUES(4,1,'Coin',40,50,5,'1h,10','100,3',0,'0','0','0','0','0',"
         "'0','0','0','0')");
    app->reloadAllChallengeResources();
    // No currency has id 8. Both calls must return without creating one, and the amount of 40 in
    // the only row must stay.
    DBChallengeResources::addResource(8, 5);
    DBChallengeResources::resetResources(8);
    EXPECT_EQ(DBChallengeResources::amountOfResource(8), 0);
    EXPECT_EQ(DBChallengeResources::resourceForType(8), nullptr);
    EXPECT_EQ(number(user(), "SELECT amount FROM challenge_resources"), 40);

    // A time stamp of "0" means that no window has begun, so the next credit starts a fresh one.
    DBChallengeResources::resetResources(4);
    ASSERT_NE(DBChallengeResources::resourceForType(4), nullptr);
    EXPECT_EQ(DBChallengeResources::resourceForType(4)->time_stamp, "0");
    EXPECT_EQ(text(user(), "SELECT amount || '|' || time_stamp FROM challenge_resources"), "0|0");
}

}  // namespace
