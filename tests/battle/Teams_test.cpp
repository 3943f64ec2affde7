// Fighters in teams: membership and slots kept in their texts, the sort by slot, the lists of a
// team and of a battle, and the fighter row written back and deleted.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/DBMyFighter.h"
#include "engine/log.h"

// Works on DBMyFighter rows made in memory as well as rows stored through the fixture's player
// database. A fighter's membership and its slots are two separate texts of "team,value" entries
// joined by ";", where the value is a flag of 1 or 0 in the first and a slot number in the second.
// The text "0" stands for no entry at all and is replaced by the first real one. The later tests
// use these texts through the slot sort, the team lists and the update of a stored row.
class TeamsTest : public BattleFixture {};

namespace {

// The fighter exists in memory only. The default "0" for the slots is also what a newly added row
// holds in the database test at the end.
DBMyFighter withTexts(const std::string& teams, const std::string& slots = "0") {
    DBMyFighter fighter;
    fighter.team_info = teams;
    fighter.fighter_order = slots;
    return fighter;
}

}  // namespace

TEST_F(TeamsTest, MembershipEntriesAreSetInPlaceOrAppended) {
    struct Case {
        const char* teams;
        int team;
        bool add;
        const char* result;
    } cases[] = {
        {"0", 1, true, "1,1"},
        {"0", 1, false, "1,0"},
        {"1,0", 1, true, "1,1"},
        {"1,1;1101,0", 1101, true, "1,1;1101,1"},
        {"1,1;1101,1", 1101, false, "1,1;1101,0"},
        {"1,1", 1201, true, "1,1;1201,1"},
        // A part that is no number never matches a team; the entry stays as it was.
        {"x,1", 1, true, "x,1;1,1"},
    };
    // Leaving a team never removes its entry: "1,1;1101,1" without 1101 becomes "1,1;1101,0", and
    // a team not yet named gets a new entry even when the flag is 0.
    for (const auto& c : cases) {
        DBMyFighter fighter = withTexts(c.teams);
        DBMyFighter* answered = c.add ? DBMyFighter::addFighterInTeam(&fighter, c.team)
                                      : DBMyFighter::removeFighterFromTeam(&fighter, c.team);
        // Both calls answer the very fighter they were given, which lets the later tests pass the
        // result straight on to setFighterOrder.
        EXPECT_EQ(answered, &fighter);
        EXPECT_EQ(fighter.team_info, c.result) << c.teams << " team " << c.team;
        EXPECT_EQ(DBMyFighter::isInteam(&fighter, c.team), c.add) << c.teams;
    }
    // Only the last case holds such a part, the "x", and it must be logged once for the whole
    // table, the membership check after the add included.
    EXPECT_EQ(engine::Log::count("in a team list is no number"), 1u);
}

TEST_F(TeamsTest, MembershipIsOnlyAnEntryOfTheTeamAtOne) {
    // The team number is compared whole, so "11,1" is not team 1. An entry without a flag and an
    // empty text both mean no membership.
    const std::pair<const char*, bool> cases[] = {
        {"0", false},    {"1,0", false}, {"1,1", true}, {"1101,1;1,1", true},
        {"11,1", false}, {"1", false},   {"", false},
    };
    for (const auto& [teams, member] : cases) {
        DBMyFighter fighter = withTexts(teams);
        EXPECT_EQ(DBMyFighter::isInteam(&fighter, 1), member) << teams;
    }
}

TEST_F(TeamsTest, SlotsAreReadAndSetPerTeam) {
    // Slots are read without regard to membership: the fighter is only in team 1, yet its slot in
    // 1101 is answered. A team without an entry gives slot 0.
    DBMyFighter fighter = withTexts("1,1", "1,2;1101,1");
    EXPECT_EQ(DBMyFighter::getFighterOrder(&fighter, 1101), 1);
    EXPECT_EQ(DBMyFighter::getFighterOrder(&fighter, 1), 2);
    EXPECT_EQ(DBMyFighter::getFighterOrder(&fighter, 1201), 0);
    DBMyFighter::setFighterOrder(&fighter, 1201, 3);
    EXPECT_EQ(fighter.fighter_order, "1,2;1101,1;1201,3");
    DBMyFighter fresh = withTexts("0");
    EXPECT_EQ(DBMyFighter::getFighterOrder(&fresh, 1), 0);
    // The first entry takes the place of "0" in each text, so the results are "1,1" and "1,2" with
    // no "0;" in front.
    DBMyFighter::setFighterOrder(DBMyFighter::addFighterInTeam(&fresh, 1), 1, 2);
    EXPECT_EQ(fresh.team_info, "1,1");
    EXPECT_EQ(fresh.fighter_order, "1,2");
}

TEST_F(TeamsTest, SortingBySlotExchangesLaterSmallerSlots) {
    std::vector<std::unique_ptr<DBMyFighter>> fighters;
    for (const char* slots : {"1,2", "1,2", "1,1"}) {
        fighters.push_back(std::make_unique<DBMyFighter>(withTexts("1,1", slots)));
        // The ids 1, 2, 3 record the starting places, so the order after the sort can be told even
        // where two slots are equal.
        fighters.back()->my_fighterid = static_cast<int>(fighters.size());
    }
    DBMyFighter::setOrderFighterList(fighters, 1);
    // Slots 2, 2, 1 end as ids 3, 2, 1: the first place is exchanged with the third, and the equal
    // slots left behind are not exchanged. A stable sort would give 3, 1, 2, so replacing the
    // algorithm changes the order of equal slots.
    EXPECT_EQ(fighters[0]->my_fighterid, 3);
    EXPECT_EQ(fighters[1]->my_fighterid, 2);
    EXPECT_EQ(fighters[2]->my_fighterid, 1);
    // Rows without a slot in the team count as slot 0 and come first.
    fighters.push_back(std::make_unique<DBMyFighter>(withTexts("0", "1101,5")));
    fighters.back()->my_fighterid = 4;
    // The new fighter's slot 5 belongs to team 1101, so for team 1 it counts as 0 and moves from
    // the last place ahead of slot 1.
    DBMyFighter::setOrderFighterList(fighters, 1);
    EXPECT_EQ(fighters[0]->my_fighterid, 4);
}

TEST_F(TeamsTest, TeamListsComeFromTheRootsFightersAndTheBattlesRows) {
    for (const char* teams : {"1,1", "1,0;1101,1", "1101,1;1,1"}) {
        auto fighter = DBMyFighter::create();
        fighter->team_info = teams;
        app->dragonFighters.push_back(std::move(fighter));
    }
    // The second fighter names team 1 with flag 0 and is left out; the third counts although its
    // entry for team 1 comes second.
    const auto campaign = DBMyFighter::teamMemberOwned(1);
    ASSERT_EQ(campaign.size(), 2u);
    // The root's own rows, not copies.
    EXPECT_EQ(campaign[0], app->dragonFighters[0]);
    EXPECT_EQ(campaign[1], app->dragonFighters[2]);
    EXPECT_EQ(DBMyFighter::teamMemberOwned(1201).size(), 0u);

    exec(user(),
         "INSERT INTO my_fighter (ownership, battleid, productid) VALUES (2, 11, 3001), (2, 12, 3002), "
         "(1, 11, 3003), (2, 11, 3004)");
    // Owner and battle must both match: 3002 is in another battle and 3003 has another owner,
    // which leaves 3001 and 3004.
    const auto opponents = DBMyFighter::teamMemberBattleid(2, 11);
    ASSERT_EQ(opponents.size(), 2u);
    EXPECT_EQ(opponents[0]->productid, 3001);
    EXPECT_EQ(opponents[1]->productid, 3004);
}

TEST_F(TeamsTest, AFighterIsWrittenBackByItsOwnKeyAndDeleted) {
    const int first = addFighter(3001, 5);
    const int second = addFighter(3002, 6);
    auto fighter = DBMyFighter::create(second);
    DBMyFighter::setFighterOrder(DBMyFighter::addFighterInTeam(fighter.get(), 1), 1, 2);
    fighter->fighter_level = 7;
    fighter->updateDatabase();
    // The first row must come back untouched, which shows that the update is limited to the
    // fighter's own key.
    EXPECT_EQ(
        rows(user(), "SELECT my_fighterid, fighter_level, team_info, fighter_order FROM my_fighter"),
        (std::vector<std::string>{std::to_string(first) + "|5|0|0", std::to_string(second) + "|7|1,1|1,2"}));
    DBMyFighter::deleteDatabase(first);
    EXPECT_EQ(rows(user(), "SELECT my_fighterid FROM my_fighter"),
              (std::vector<std::string>{std::to_string(second)}));
    // A missing row gives a fighter with id 0 and not a null pointer, so callers tell the two
    // apart by the id.
    EXPECT_EQ(DBMyFighter::create(first)->my_fighterid, 0);
    EXPECT_EQ(DBMyFighter::createWithActiveProductId(1)->my_fighterid, second);
}
