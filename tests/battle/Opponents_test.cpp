// The opponents of campaign battles: their products and levels from the stage list or generated,
// the rows they are stored as, and the progress rows a map starts with.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "BattleFixture.h"
#include "battle/DBBattleInfo.h"
#include "battle/DBFighterAttributes.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/Elements.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/random.h"

// Sets up the powers, elements, five dragons and one map that the tests share. Battles are left to
// each test, because their stage text is what decides the opponents.
class OpponentsTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        for (int id : {8001, 8003, 8005})
            addPower(id, 10);
        addElement(1, 1.0);
        addElement(2, 1.0);
        addElement(3, 1.0);
        addDragon(3001, 2);
        addDragon(3002, 1);
        addDragon(3003, 3, "1", "4");
        addDragon(3004, 2, "0", "6");
        addDragon(3005, 1, "0", "0");
        addMap(1, 1, 1);
    }
    // Two hundred draws make it practically impossible to miss a level that can come up, so the
    // set can be compared exactly and not just checked for its range.
    std::set<int> levels(int battleIndex) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw)
            seen.insert(DBMyFighter::getOpponentLevel(battleIndex));
        return seen;
    }
    void ownProduction(int level) {
        auto building = std::make_shared<DBMyProduct>();
        // The stored level is four times the building level the tests speak of: level 10 is stored
        // as 40.
        building->my_level = level * 4;
        app->productionProducts.push_back(building);
    }
    // The opponent rows of a battle: product, level, slot.
    std::vector<std::string> opponents(int battleId) {
        return rows(user(),
                    "SELECT productid, fighter_level, fighter_order FROM my_fighter WHERE ownership=2 AND "
                    "battleid=" +
                        std::to_string(battleId) + " ORDER BY my_fighterid");
    }
    // The products the next generation draws, and the same draws again for the code under test.
    std::vector<int> generatedWithSeed(int battleId, uint64_t seed) {
        auto battle = DBBattleInfo::create(battleId);
        engine::seedRandom(seed);
        auto products = Elements::getProductList(nullptr, battle.get());
        // Seeding again rewinds the generator, so the insert that follows draws the same products.
        // Nothing else random may run between this helper and that insert.
        engine::seedRandom(seed);
        return products;
    }
    void insertOpponents(int battleId, int battleIndex = 0) {
        auto map = DBMapInfo::create(1);
        auto battle = DBBattleInfo::create(battleId);
        DBMyFighter::insertCampaignOpponent(map.get(), battle.get(), battleIndex);
    }
};

TEST_F(OpponentsTest, GeneratedLevelsFollowTheBestProductionBuilding) {
    // Without buildings, or below level 4, the base level is 4.
    ownProduction(2);
    // 12 and -1 lie outside the indexes that shift the level, so they give the plain base.
    EXPECT_EQ(levels(12), (std::set<int>{4}));
    EXPECT_EQ(levels(-1), (std::set<int>{4}));
    EXPECT_EQ(levels(0), (std::set<int>{4}));
    // Index 8 adds 1 or 2 to the base of 4.
    EXPECT_EQ(levels(8), (std::set<int>{5, 6}));
    ownProduction(10);
    // The weaker building is added last, which shows that the best one counts and not the latest.
    ownProduction(7);
    // With the base at 10 the shift grows with the battle index: -1 or 0 at index 2, none at 3, 0
    // or 1 at 6, and 1 or 2 at 9.
    EXPECT_EQ(levels(2), (std::set<int>{9, 10}));
    EXPECT_EQ(levels(3), (std::set<int>{10}));
    EXPECT_EQ(levels(6), (std::set<int>{10, 11}));
    EXPECT_EQ(levels(9), (std::set<int>{11, 12}));
    // Index 10 is past the last shifted battle and gives 4, even with a level 10 building.
    EXPECT_EQ(levels(10), (std::set<int>{4}));
}

TEST_F(OpponentsTest, AStageOfZeroMakesThreeGeneratedOpponents) {
    addBattle(12, 1, "0");
    const auto generated = generatedWithSeed(12, 4);
    insertOpponents(12);
    // Both sizes are asserted before the loop, since it indexes the two lists by slot.
    ASSERT_EQ(generated.size(), 3u);
    const auto rows = opponents(12);
    ASSERT_EQ(rows.size(), 3u);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(rows[slot], std::to_string(generated[slot]) + "|4|1," + std::to_string(slot + 1));
}

TEST_F(OpponentsTest, StageEntriesNameProductsAndLevels) {
    // A well-formed entry is product-level. Level 0 asks for a generated level, and a product that
    // is 0, unknown or no number is replaced by the generated one while its level is kept. An
    // entry without exactly two parts, such as 3001 or 3002-2-1, has both generated.
    struct Case {
        const char* stage;
        // Products by slot: an id, or -n for the n-th generated product; levels, 0 for generated.
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"3001-2", {{3001, 2}}},
        {"3002-3;3003-3", {{3002, 3}, {3003, 3}}},
        {"3001-0", {{3001, 0}}},
        {"0-6", {{-1, 6}}},
        {"9999-5", {{-1, 5}}},
        {"3001;3002-2-1", {{-1, 0}, {-2, 0}}},
        {"x-2", {{-1, 2}}},
        // After the three generated products, an entry that names no known product makes none.
        {"3001-2;3001-2;3001-2;9999-4;3002-4", {{3001, 2}, {3001, 2}, {3001, 2}, {0, 0}, {3002, 4}}},
    };
    int battleId = 100;
    for (const auto& c : cases) {
        // The first case is battle 101 and the eighth is 108, the number the log check at the end
        // expects.
        ++battleId;
        addBattle(battleId, 1, c.stage);
        const auto generated = generatedWithSeed(battleId, 8);
        insertOpponents(battleId);
        std::vector<std::string> expected;
        for (size_t slot = 0; slot < c.expected.size(); ++slot) {
            auto [product, level] = c.expected[slot];
            // A slot without an opponent still uses up its number: in the last case the fifth
            // entry is stored as 1,5 and no row has 1,4.
            if (product == 0) continue;
            if (product < 0) product = generated[static_cast<size_t>(-product - 1)];
            // Without buildings and at battle index 0 a generated level is 4, so 0 in the table
            // stands for 4 here.
            expected.push_back(std::to_string(product) + "|" + std::to_string(level ? level : 4) + "|1," +
                               std::to_string(slot + 1));
        }
        EXPECT_EQ(opponents(battleId), expected) << c.stage;
    }
    EXPECT_TRUE(engine::Log::contains("DBMyFighter: battle 108 has no opponent for slot 4"));
    // Only the x of x-2 is reported as no number; the other odd entries hold digits and are
    // handled without this message.
    EXPECT_EQ(engine::Log::count("in a stage list is no number"), 1u);
}

TEST_F(OpponentsTest, AnOpponentRowCarriesEveryPowerAndItsSlot) {
    addBattle(11, 1, "3003-3");
    insertOpponents(11);
    EXPECT_EQ(
        rows(user(),
             "SELECT my_productid, productid, fighter_name, fighter_level, hp, stamina, powers, perks, "
             "ownership, team_info, battleid, fighter_order, win_loose_count, ext1, ext9 FROM my_fighter"),
        (std::vector<std::string>{"0|3003|Product 3003|3|0|0|8005-1;8003-1|0|2|0|11|1,1|0|0|0"}));
    // A fight type other than the campaign's names the slot under that type.
    auto battle = DBBattleInfo::create(11);
    // The product is built by hand with a name unlike the stored ones, so the row shows that the
    // name comes from the object passed in.
    DBProduct product;
    product.productid = 3001;
    product.name = "Tower guard";
    DBMyFighter::insertOpponentFighter(1101, &product, 10, battle.get(), 2);
    EXPECT_EQ(rows(user(),
                   "SELECT fighter_name, fighter_level, powers, fighter_order FROM my_fighter WHERE "
                   "productid=3001"),
              (std::vector<std::string>{"Tower guard|10|8001-1|1101,2"}));
}

TEST_F(OpponentsTest, AMapsOpponentsAreMadeBattleByBattleWithTheirIndex) {
    addBattle(11, 1, "3001-2");
    addBattle(12, 1, "0");
    addBattle(13, 1, "3002-3;3003-3");
    // This battle belongs to map 2 and must get no opponents from the call for map 1.
    addBattle(21, 2, "3001-9");
    ownProduction(10);
    // Given only the map, the function goes through the map's battles itself and passes on each
    // one's index, which the generated levels depend on.
    DBMyFighter::insertCampaignOpponent(DBMapInfo::create(1).get());
    EXPECT_EQ(rows(user(), "SELECT battleid, count(*) FROM my_fighter GROUP BY battleid"),
              (std::vector<std::string>{"11|1", "12|3", "13|2"}));
    // The second battle (index 1) draws its levels around the building's level 10.
    for (const auto& row : rows(user(), "SELECT fighter_level FROM my_fighter WHERE battleid=12"))
        EXPECT_TRUE(row == "9" || row == "10") << row;
}

TEST_F(OpponentsTest, AMapStartsWithItsFirstBattleOpenWhenItIsUnlocked) {
    for (int id : {11, 12, 13})
        addBattle(id, 1, "0");
    addMap(2, 1, 2);
    for (int id : {21, 22})
        addBattle(id, 2, "0");
    addMap(3, 1, 3);
    addBattle(31, 3, "0");
    DBMyMap::insertMyMapData(DBMapInfo::create(1).get(), 1, false);
    DBMyMap::insertMyMapData(DBMapInfo::create(2).get(), 0, false);
    // The last argument opens the first battle without unlocking the map: map 3 stays at 0 in
    // my_map while battle 31 is stored as 1. For map 2 both flags are off, so battle 21 stays
    // closed.
    DBMyMap::insertMyMapData(DBMapInfo::create(3).get(), 0, true);
    EXPECT_EQ(rows(user(), "SELECT * FROM my_map"),
              (std::vector<std::string>{"1|1|0|1|0|0|0|0|0|0|0|0|0|0|0", "2|2|0|0|0|0|0|0|0|0|0|0|0|0|0",
                                        "3|3|0|0|0|0|0|0|0|0|0|0|0|0|0"}));
    EXPECT_EQ(rows(user(),
                   "SELECT battleid, isunlocked, reward_value, star_count, completed_count, ext9 FROM "
                   "my_battle"),
              (std::vector<std::string>{"11|1|1,100|0|0|0", "12|0|1,100|0|0|0", "13|0|1,100|0|0|0",
                                        "21|0|1,100|0|0|0", "22|0|1,100|0|0|0", "31|1|1,100|0|0|0"}));

    EXPECT_EQ(DBMyMap::createWithMapId(2)->my_mapid, 2);
    // A map without a row gives an object filled with zeros and not null, so callers test
    // my_mapid.
    auto none = DBMyMap::createWithMapId(4);
    EXPECT_EQ(none->my_mapid, 0);
    EXPECT_EQ(none->isunlocked, 0);
    EXPECT_EQ(DBMyMap::numberOfMapCompleted(), 0);
    EXPECT_EQ(DBMyBattle::numberOfBattleFinish(), 0);
    exec(user(), "UPDATE my_map SET completed_count=2 WHERE mapid=3");
    exec(user(), "UPDATE my_battle SET completed_count=1 WHERE battleid=11");
    exec(user(), "UPDATE my_battle SET star_count=2 WHERE battleid=12");
    // A completed_count of 2 still makes one finished map: maps are counted, not their wins.
    EXPECT_EQ(DBMyMap::numberOfMapCompleted(), 1);
    // Stars count, wins alone do not.
    EXPECT_EQ(DBMyBattle::numberOfBattleFinish(), 1);
}

TEST_F(OpponentsTest, TheBreedableDragonsAreThoseUnlockedUpToThePlayersLevel) {
    addUser(0, 5);
    // The rows go in from the highest id down, so the ascending result cannot be mere insertion
    // order.
    for (int id : {3005, 3004, 3003, 3002, 3001})
        addAttributes(id, 30, 20, 10, 40);
    std::vector<int> ids;
    for (const auto& row : DBFighterAttributes::loadBreedProduct())
        ids.push_back(row->productid);
    // At player level 5 dragon 3003, set up with 4, is in; 3004 with 6 and 3005 with 0 stay out.
    EXPECT_EQ(ids, (std::vector<int>{3001, 3002, 3003}));
}

namespace {

// Kills the process at the second row stored in the table.
void killAtSecondRowOf(sqlite3* database, const char* table) {
    // SQLite takes the hook as a plain function pointer, so the lambda can capture nothing and its
    // state has to be static. Both values are set anew on each call.
    static const char* watched = nullptr;
    static int seen = 0;
    watched = table;
    seen = 0;
    sqlite3_update_hook(
        database,
        [](void*, int operation, const char*, const char* name, sqlite3_int64) {
            // The count is raised last, so only inserts into the watched table add to it. SIGKILL
            // cannot be caught, so no destructor or rollback runs, and by the second row the first
            // has already been written.
            if (operation == SQLITE_INSERT && std::string(name) == watched && ++seen == 2) raise(SIGKILL);
        },
        nullptr);
}

}  // namespace

TEST_F(OpponentsTest, AProcessKilledWhileAMapIsPreparedLeavesNoneOfItsRows) {
    // Three battles with one opponent each give three rows in either table, so a kill at the
    // second falls in the middle of the work.
    for (int id : {11, 12, 13})
        addBattle(id, 1, "3001-2");
    struct Case {
        const char* table;
        std::function<void()> write;
    } cases[] = {
        {"my_battle", [] { DBMyMap::insertMyMapData(DBMapInfo::create(1).get(), 1, false); }},
        {"my_fighter", [] { DBMyFighter::insertCampaignOpponent(DBMapInfo::create(1).get()); }},
    };
    for (const auto& c : cases) {
        // The kill must end only the child; the parent lives on to read what was left in the
        // database file.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // An SQLite connection must not be carried across a fork, so the child opens its own
            // on the same file and hands it to the app before writing.
            sqlite3* own = nullptr;
            if (sqlite3_open((folder + "/user.sqlite").c_str(), &own) != SQLITE_OK) _exit(2);
            app->UserDatabase = own;
            killAtSecondRowOf(own, c.table);
            c.write();
            // Reached only when the kill did not happen. The parent then sees a normal exit and
            // the signal check fails; _exit also keeps the child from running the rest of the
            // tests.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << c.table;
        // The first row was inserted before the kill, so zero rows in all three tables mean that
        // the writes belong to one transaction, which SQLite discards when it was never committed.
        for (const char* table : {"my_map", "my_battle", "my_fighter"})
            EXPECT_EQ(number(user(), std::string("SELECT count(*) FROM ") + table), 0)
                << c.table << " " << table;
    }
    // Run to its end, the same writes leave every row.
    DBMyMap::insertMyMapData(DBMapInfo::create(1).get(), 1, false);
    DBMyFighter::insertCampaignOpponent(DBMapInfo::create(1).get());
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_battle"), 3);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_fighter"), 3);
}
