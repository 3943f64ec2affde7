// What the battle row classes share with every row class: missing rows against new rows, the
// readers on the shipped database and the writes on the player's copy, the map and battle lists,
// the text export, and the exact lines printed when SQLite refuses a statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>

#include "BattleFixture.h"
#include "battle/DBBattleInfo.h"
#include "battle/DBFighterAttributes.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/DBPowerInfo.h"
#include "battle/Elements.h"
#include "core/db/Transaction.h"

namespace {

template <class Row>
bool allMissing(const Row& row) {
    bool all = true;
    Row::eachColumn(row, [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, std::string>)
            all = all && m == "0";
        else
            all = all && m == 0;
    });
    return all;
}

template <class Row>
bool allEmpty(const Row& row) {
    bool all = true;
    Row::eachColumn(row, [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, std::string>)
            all = all && m.empty();
        else
            all = all && m == 0;
    });
    return all;
}

std::string captured(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

class BattleRows : public BattleFixture {};

TEST_F(BattleRows, MissingKeysReadZerosAndZeroTextsWhileCreateGivesEmptyRows) {
    addElement(1, 1.0);
    addMap(1, 1, 1);
    addBattle(11, 1, "0");
    EXPECT_TRUE(allMissing(*DBElements::create(404)));
    EXPECT_TRUE(allMissing(*DBElementFactor::create(1, 1)));
    EXPECT_TRUE(allMissing(*DBMapInfo::create(404)));
    EXPECT_TRUE(allMissing(*DBBattleInfo::create(404)));
    EXPECT_TRUE(allMissing(*DBPowerInfo::create(404)));
    EXPECT_TRUE(allMissing(*DBFighterAttributes::create(404)));
    EXPECT_TRUE(allMissing(*DBMyFighter::create(404)));
    EXPECT_TRUE(allMissing(*DBMyFighter::create(0)));
    EXPECT_TRUE(allMissing(*DBMyMap::create(404)));
    EXPECT_TRUE(allMissing(*DBMyBattle::create(404)));
    EXPECT_TRUE(allMissing(*DBMyBattle::createWithBattleId(404)));

    EXPECT_TRUE(allEmpty(*DBMapInfo::create()));
    EXPECT_TRUE(allEmpty(*DBBattleInfo::create()));
    EXPECT_TRUE(allEmpty(*DBPowerInfo::create()));
    EXPECT_TRUE(allEmpty(*DBFighterAttributes::create()));
    EXPECT_TRUE(allEmpty(*DBMyFighter::create()));
    EXPECT_TRUE(allEmpty(*DBMyMap::create()));
    EXPECT_TRUE(allEmpty(*DBMyBattle::create()));
    // The attribute cache answers an empty copy for a product it does not hold.
    EXPECT_TRUE(allEmpty(*DBFighterAttributes::getFighterAttributes(404)));
}

TEST_F(BattleRows, MapsComeByGroupInMapOrderAndBattlesInTableOrder) {
    addMap(3, 1, 3, "Frost");
    addMap(1, 1, 1, "Green");
    addMap(1101, 4, 1, "Tower");
    addMap(2, 1, 2, "Ember");
    std::vector<std::string> names;
    for (const auto& map : DBMapInfo::loadAllMap(1))
        names.push_back(map->map_name);
    EXPECT_EQ(names, (std::vector<std::string>{"Green", "Ember", "Frost"}));
    EXPECT_TRUE(DBMapInfo::loadAllMap(7).empty());

    for (int id : {13, 11, 21, 12})
        addBattle(id, id / 10, "0");
    std::vector<int> ids;
    for (const auto& battle : DBBattleInfo::loadAllBattleForMapId(1))
        ids.push_back(battle->battleid);
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 13}));
    EXPECT_TRUE(DBBattleInfo::loadAllBattleForMapId(5).empty());
    EXPECT_EQ(DBBattleInfo::loadAllBattle().size(), 4u);
    EXPECT_EQ(DBBattleInfo::create(21)->mapid, 2);
}

TEST_F(BattleRows, WritesOfTheShippedTablesGoToThePlayersCopy) {
    auto map = DBMapInfo::create();
    map->map_name = "Custom";
    map->map_group = 1;
    map->insertIntoDatabase();
    EXPECT_EQ(map->mapid, 1);
    map->map_name = "Renamed";
    map->updateDatabase(1);
    map->mapid = 1201;
    map->insertIntoDatabase(0);
    EXPECT_EQ(rows(user(), "SELECT mapid, map_name FROM map_info"),
              (std::vector<std::string>{"1|Renamed", "1201|Renamed"}));
    DBMapInfo::deleteDatabase(1);
    EXPECT_EQ(rows(user(), "SELECT mapid FROM map_info"), (std::vector<std::string>{"1201"}));

    auto battle = DBBattleInfo::create();
    battle->reward_value = "1,5";
    battle->insertIntoDatabase();
    EXPECT_EQ(battle->battleid, 1);
    battle->stage_products = "3001-2";
    battle->updateDatabase(1);
    EXPECT_EQ(rows(user(), "SELECT reward_value, stage_products FROM battle_info"),
              (std::vector<std::string>{"1,5|3001-2"}));
    DBBattleInfo::deleteDatabase(1);

    auto power = DBPowerInfo::create();
    power->stamina = 12;
    power->insertIntoDatabase();
    power->attack = 44;
    power->updateDatabase(power->powerid);
    EXPECT_EQ(rows(user(), "SELECT attack, stamina FROM power_info"), (std::vector<std::string>{"44|12"}));
    DBPowerInfo::deleteDatabase(power->powerid);

    auto attributes = DBFighterAttributes::create();
    attributes->attack = 9;
    attributes->insertIntoDatabase();
    attributes->defence = 8;
    attributes->updateDatabase(attributes->productid);
    EXPECT_EQ(rows(user(), "SELECT attack, defence FROM fighter_attributes"),
              (std::vector<std::string>{"9|8"}));
    DBFighterAttributes::deleteDatabase(attributes->productid);

    for (const char* table : {"battle_info", "power_info", "fighter_attributes"})
        EXPECT_TRUE(rows(user(), std::string("SELECT * FROM ") + table).empty()) << table;
    // The shipped tables are untouched.
    for (const char* table : {"map_info", "battle_info", "power_info", "fighter_attributes"})
        EXPECT_TRUE(rows(reference(), std::string("SELECT * FROM ") + table).empty()) << table;
}

TEST_F(BattleRows, TheExportQuotesEveryColumnAndJoinsRowsByLines) {
    auto map = DBMapInfo::create();
    map->mapid = 7;
    map->map_name = "Say \"hi\"";
    map->map_group = 1;
    EXPECT_EQ(DBMapInfo::sqlFromObject(map.get()),
              "INSERT INTO map_info VALUES (\"7\",\"Say "
              "\"hi\"\",\"\",\"0\",\"0\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"\",\"\",\"\");");
    std::vector<std::unique_ptr<DBMapInfo>> maps;
    maps.push_back(DBMapInfo::create());
    maps.push_back(DBMapInfo::create());
    const std::string both = DBMapInfo::getSqlForAllMap(maps);
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 1);
    EXPECT_EQ(DBMapInfo::getSqlForAllMap({}), "");

    addBattle(11, 1, "3001-2", "1,100;0,10");
    std::vector<std::unique_ptr<DBBattleInfo>> battles;
    battles.push_back(DBBattleInfo::create(11));
    EXPECT_EQ(
        DBBattleInfo::getSqlForAllBattle(battles),
        "INSERT INTO battle_info VALUES (\"11\",\"Battle\",\"battle\",\"1\",\"1\",\"1\",\"1\",\"1,100;0,10\","
        "\"3001-2\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\");");
}

TEST_F(BattleRows, RefusedStatementsPrintTheTextOfTheirKind) {
    for (const char* table :
         {"elements", "element_factor", "map_info", "battle_info", "power_info", "fighter_attributes"})
        exec(reference(), std::string("DROP TABLE ") + table);
    for (const char* table :
         {"my_fighter", "my_map", "my_battle", "map_info", "battle_info", "power_info", "fighter_attributes"})
        exec(user(), std::string("DROP TABLE ") + table);
    auto quoted = [](const char* table) {
        return std::string("Error: failed to prepare statement with message 'no such table: ") + table +
               "'.\n";
    };
    auto plain = [](const char* table) {
        return std::string("Error: failed to prepare statement with message no such table: ") + table + "\n";
    };
    EXPECT_EQ(captured([] { DBMapInfo::create(1); }), quoted("map_info"));
    EXPECT_EQ(captured([] { DBBattleInfo::create(1); }), quoted("battle_info"));
    EXPECT_EQ(captured([] { DBElementFactor::create(1, 2); }), quoted("element_factor"));
    EXPECT_EQ(captured([] { DBMyFighter::create(1); }), quoted("my_fighter"));
    EXPECT_EQ(captured([] { DBMyMap::createWithMapId(1); }), "no such table: my_map\n");
    EXPECT_EQ(captured([] { DBMyBattle::create(1); }), "no such table: my_battle\n");
    EXPECT_EQ(captured([] { DBMyMap::create()->insertIntoDatabase(); }), plain("my_map"));
    EXPECT_EQ(captured([] { DBMyFighter::create()->updateDatabase(); }), plain("my_fighter"));
    EXPECT_EQ(captured([] { DBPowerInfo::deleteDatabase(1); }),
              "Error: failed to prepare statement with message no such table: power_info.");
    // Lists whose key query cannot be prepared are empty and print nothing.
    EXPECT_EQ(captured([] { EXPECT_TRUE(DBMapInfo::loadAllMap(1).empty()); }), "");
    EXPECT_EQ(captured([] { EXPECT_TRUE(DBMyBattle::loadAllMyBattle().empty()); }), "");
    EXPECT_EQ(captured([] { EXPECT_TRUE(DBMyFighter::teamMemberBattleid(2, 11).empty()); }), "");
    EXPECT_EQ(captured([] { EXPECT_TRUE(DBElements::loadAllElements().empty()); }), "");
}

TEST_F(BattleRows, AFailedInsertLeavesTheKeyAtZero) {
    exec(user(),
         "CREATE TRIGGER no_room BEFORE INSERT ON my_battle BEGIN SELECT RAISE(ABORT, 'no room'); END");
    auto battle = DBMyBattle::create();
    battle->my_battleid = 5;
    EXPECT_EQ(captured([&] { battle->insertIntoDatabase(); }),
              "Error: failed to insert into the database with message no room\n");
    EXPECT_EQ(battle->my_battleid, 0);
}

TEST_F(BattleRows, RowsStoredTogetherKeepTheirOrderAndTheirTexts) {
    std::vector<DBMyBattle> battles;
    for (int id : {31, 11, 21})
        battles.push_back(DBMyBattle::freshRow(id, id == 11));
    battles[1].ext9 = "a \"quoted\"\nline, 'too'";
    std::vector<const DBMyBattle*> pointers;
    for (const DBMyBattle& battle : battles)
        pointers.push_back(&battle);
    EXPECT_TRUE(DBMyBattle::insertRows(pointers));
    EXPECT_EQ(rows(user(), "SELECT battleid, isunlocked, reward_value FROM my_battle ORDER BY my_battleid"),
              (std::vector<std::string>{"31|0|1,100", "11|1|1,100", "21|0|1,100"}));
    EXPECT_EQ(DBMyBattle::createWithBattleId(11)->ext9, battles[1].ext9);
    EXPECT_TRUE(DBMyBattle::insertRows({}));
}

// A row refused in the middle of the list: none of the list is stored, whatever kind of step it is
// written in, and the step around it is stored or lost as one failed statement would leave it.
TEST_F(BattleRows, ARefusedRowLeavesNoneOfItsListStored) {
    struct Case {
        const char* what;
        const char* raise;  // how SQLite refuses the row: the statement alone, or the transaction
        std::optional<db::Transaction::Kind> step;
        bool mapKept;  // the map row written in the same step before the list
    };
    const Case cases[] = {
        {"outside a step", "ABORT", std::nullopt, true},
        {"in an ordinary step", "ABORT", db::Transaction::Kind::Ordinary, true},
        {"in a paying step", "ABORT", db::Transaction::Kind::AllOrNothing, false},
        {"in an ordinary step whose transaction SQLite ends", "ROLLBACK", db::Transaction::Kind::Ordinary,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(user(), "DELETE FROM my_map; DELETE FROM my_battle");
        exec(user(), std::string("CREATE TEMP TRIGGER no_room BEFORE INSERT ON my_battle WHEN "
                                 "NEW.battleid = 13 BEGIN SELECT RAISE(") +
                         c.raise + ", 'no room'); END");
        std::vector<DBMyBattle> battles;
        for (int id : {11, 12, 13, 14})
            battles.push_back(DBMyBattle::freshRow(id, false));
        std::vector<const DBMyBattle*> pointers;
        for (const DBMyBattle& battle : battles)
            pointers.push_back(&battle);
        bool stored = true;
        const std::string printed = captured([&] {
            std::optional<db::Transaction> transaction;
            if (c.step) transaction.emplace(user(), *c.step);
            DBMyMap::create()->insertIntoDatabase();
            stored = DBMyBattle::insertRows(pointers);
        });
        exec(user(), "DROP TRIGGER no_room");
        EXPECT_FALSE(stored);
        EXPECT_EQ(printed, "Error: failed to insert into the database with message no room\n");
        EXPECT_EQ(number(user(), "SELECT count(*) FROM my_battle"), 0);
        EXPECT_EQ(number(user(), "SELECT count(*) FROM my_map"), c.mapKept ? 1 : 0);
        // The connection is left with no transaction of its own open.
        EXPECT_NE(sqlite3_get_autocommit(user()), 0);
    }
}
