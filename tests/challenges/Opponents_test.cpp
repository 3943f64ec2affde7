/*
 * Checks how a Challenge fills my_fighter with the opponent team of a battle, first for the strip
 * battles of a type-1 challenge and then for the steps of a type-2 battle path. The fixture
 * supplies two maps with their battles, three creatures and a team size of 3, so a full team is
 * three rows with ownership 2 and the battle's id. A path step also needs its rows stored and
 * loaded into the challenge object before opponents are requested.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "challenges/Challenge.h"
#include "core/db/DBMyProduct.h"

namespace {

class ChallengeOpponentsTest : public ChallengeFixture {
  protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        addPower(8001, 10);
        addElement(1, 1.0);
        addElement(2, 1.0);
        addDragon(3001, 2);
        addDragon(3002, 1);
        addDragon(3057, 1);
        addMap(1001, 1, 1);
        // The strip is battles 1011 to 1015 on map 1001, so battle number 2 means 1013. The path
        // uses map 1002 with battles 1021 and 1022.
        for (int i = 0; i < 5; ++i)
            addBattle(1011 + i, 1001, "0");
        addMap(1002, 1, 1);
        addBattle(1021, 1002, "0");
        addBattle(1022, 1002, "0");
        app->teamSize = 3;
        challenge = Challenge::create();
        // Paired with the release in TearDown, which comes before the base fixture is taken down.
        challenge->retain();
    }
    void TearDown() override {
        challenge->release();
        ChallengeFixture::TearDown();
    }
    // A battle path whose started step names the leader.
    void pathStep(int leader) {
        exec(user(), "INSERT INTO challenge (challengeid, challenge_type) VALUES (2, 2)");
        exec(user(),
             "INSERT INTO challenge_component (challenge_component_id, challengeid, component_order, "
             "is_active, component_status) VALUES (20, 2, 1, 1, 0)");
        // The value 1 in ext2 marks the step as started, and unit_resource carries the product id
        // of the leader, or 0 for none.
        exec(user(),
             "INSERT INTO challenge_unit (unit_id, challenge_component_id, unit_resource, unit_order, "
             "unit_status, ext2) VALUES (200, 20, " +
                 std::to_string(leader) + ", 1, 0, '1')");
        // Comes after the inserts, because the challenge object takes its components and units
        // from the stored rows.
        challenge->loadChallengeRows(DBChallenge::create(2));
    }
    // Each string is "product|level|order", sorted by row id, so the first slot comes first.
    std::vector<std::string> opponents(int battleId) {
        return rowsOf(
            "SELECT productid, fighter_level, fighter_order FROM my_fighter WHERE ownership=2 AND "
            "battleid=" +
            std::to_string(battleId) + " ORDER BY my_fighterid");
    }
    void ownProduction(int level) {
        auto building = std::make_shared<DBMyProduct>();
        // The building stores four times the level passed in: 9 becomes 36, and the test then
        // expects fighters from level 7 up.
        building->my_level = level * 4;
        app->productionProducts.push_back(building);
    }
    Challenge* challenge = nullptr;
};

TEST_F(ChallengeOpponentsTest, AStripBattleReusesItsOpponentRowsInOrderAndAddsTheMissingSlots) {
    // Two rows already fill slots 1 and 2 of battle 1013 with product 9, which is not among the
    // fixture's creatures.
    exec(user(),
         "INSERT INTO my_fighter (my_fighterid, productid, fighter_name, fighter_level, ownership, "
         "battleid, fighter_order) VALUES (1, 9, 'Old', 1, 2, 1013, '1001,1'), (2, 9, 'Old', 1, 2, 1013, "
         "'1001,2')");
    challenge->insertChallenge1Opponent(2);
    const auto rows = opponents(1013);
    ASSERT_EQ(rows.size(), 3u);
    // The old names under the old keys show that the rows were updated in place, while the next
    // check shows that their product was replaced.
    EXPECT_EQ(rowsOf("SELECT fighter_name, fighter_order FROM my_fighter WHERE my_fighterid IN (1, 2)"),
              (std::vector<std::string>{"Old|1001,1", "Old|1001,2"}));
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_fighter WHERE productid=9"), 0);
    // The text after the last bar is the order field: the map id, then the slot number.
    EXPECT_EQ(rows[2].substr(rows[2].rfind('|')), "|1001,3");
    EXPECT_TRUE(opponents(1011).empty());
}

TEST_F(ChallengeOpponentsTest, ABattleNumberPastTheStripTakesARandomBattleOfIt) {
    // Battle numbers of the strip run from 0 to 4, so 5 is the first one past it.
    challenge->insertChallenge1Opponent(5);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_fighter WHERE ownership=2"), 3);
    // One distinct battle id means the three fighters share a battle, whichever one was drawn.
    EXPECT_EQ(number(user(),
                     "SELECT count(DISTINCT battleid) FROM my_fighter WHERE battleid BETWEEN 1011 AND 1015"),
              1);
}

TEST_F(ChallengeOpponentsTest, APathStepGetsItsLeaderOnceAndLevelsNearTheBestProductionBuilding) {
    struct Case {
        int building;  // 0: none
        int leader;
        // The lowest of the three levels drawn, two below the building's level but at least 2.
        // Building 9 gives 7, and building 3 gives 2 where the subtraction alone would give 1.
        int low;
    };
    for (const Case& c : std::vector<Case>{{0, 3057, 2}, {9, 0, 7}, {3, 3057, 2}}) {
        SCOPED_TRACE(c.building);
        exec(user(),
             "DELETE FROM my_fighter; DELETE FROM my_battle; DELETE FROM my_map; DELETE FROM challenge; "
             "DELETE FROM challenge_component; DELETE FROM challenge_unit");
        app->productionProducts.clear();
        if (c.building) ownProduction(c.building);
        pathStep(c.leader);
        std::set<int> levels;
        // Forty teams give each level ample chance to turn up, because the set must equal the
        // whole range and not merely lie within it.
        for (int round = 0; round < 40; ++round) {
            // The call sets this count to 1 and then keeps the team. Without the reset, each later
            // round would read the first team again.
            exec(user(), "UPDATE my_battle SET completed_count=0");
            challenge->insertChallenge2Opponent();
            // The level lies between the first two bars, and stoi stops at the second:
            // "3057|7|..." gives 7.
            for (const std::string& row : opponents(1021))
                levels.insert(std::stoi(row.substr(row.find('|') + 1)));
        }
        EXPECT_EQ(levels, (std::set<int>{c.low, c.low + 1, c.low + 2}));
        const auto rows = opponents(1021);
        ASSERT_EQ(rows.size(), 3u);
        if (c.leader) {
            // Five characters take in the bar, so a longer id that begins with 3057 would not
            // match.
            EXPECT_EQ(rows[0].substr(0, 5), "3057|");
        }
        EXPECT_EQ(number(user(), "SELECT completed_count FROM my_battle WHERE battleid=1021"), 1);
        // Until the battle is won, a second call leaves the team as it is.
        challenge->insertChallenge2Opponent();
        EXPECT_EQ(opponents(1021), rows);
        EXPECT_TRUE(opponents(1022).empty());
    }
}

}  // namespace
