// The shared constants and the twelve tables the game creates in the player's database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "DbFixture.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"

namespace {

// Pairs a constant with the text it must hold. Keeping the constant's address means that building
// the table reads no string while static objects are still being constructed; the value is read
// only when the test runs.
struct Folder {
    const std::string* value;
    const char* literal;
};

// Position matters here: from index 5 on, the test requires a path under "Images/", so the fonts,
// Sound, Plist and Localization entries have to stay in front. Adding or removing an entry also
// changes the count the test asserts.
const Folder kFolders[] = {
    {&GlobalConstants::FontsPath, "fonts/"},
    {&GlobalConstants::SoundPath, "Sound/"},
    {&GlobalConstants::PlistPath, "Plist/"},
    {&GlobalConstants::LocalizationPath, "Localization/"},
    {&GlobalConstants::ImagesPath, "Images/"},
    {&GlobalConstants::ActionPath, "Images/Action/"},
    {&GlobalConstants::ButtonPath, "Images/Button/"},
    {&GlobalConstants::ChallengePath, "Images/Challenge/"},
    {&GlobalConstants::DecorPath, "Images/Decor/"},
    {&GlobalConstants::DecorIconPath, "Images/Decor/Icon/"},
    {&GlobalConstants::FightPath, "Images/Fight/"},
    {&GlobalConstants::FightBattlePath, "Images/Fight/Battle/"},
    {&GlobalConstants::FightBattleAnimationPath, "Images/Fight/Battle/Animation/"},
    {&GlobalConstants::FightBattlePowerPath, "Images/Fight/Battle/Power/"},
    {&GlobalConstants::FightBattlePowerAnimationPath, "Images/Fight/Battle/Power/Animation/"},
    {&GlobalConstants::FightBattlePowerIconPath, "Images/Fight/Battle/Power/Icon/"},
    {&GlobalConstants::FightBattlePowerBackgroundPath, "Images/Fight/Battle/Power/Background/"},
    {&GlobalConstants::FightBattlePowerBackgroundCirclePath, "Images/Fight/Battle/Power/BackgroundCircle/"},
    {&GlobalConstants::FightBattleStageBackgroundPath, "Images/Fight/Battle/StageBackground/"},
    {&GlobalConstants::FightChooseTeamMemberPath, "Images/Fight/ChooseTeamMember/"},
    {&GlobalConstants::FightChooseTeamMemberAutoPath, "Images/Fight/ChooseTeamMemberAuto/"},
    {&GlobalConstants::FightElementalFlagPath, "Images/Fight/ElementalFlag/"},
    {&GlobalConstants::FightElementTabPath, "Images/Fight/ElementTab/"},
    {&GlobalConstants::FightMapPath, "Images/Fight/Map/"},
    {&GlobalConstants::FightStarFlagPath, "Images/Fight/StarFlag/"},
    {&GlobalConstants::FightMapBackgroundPath, "Images/Fight/Map/Background/"},
    {&GlobalConstants::FightWinLoosePath, "Images/Fight/WinLoose/"},
    {&GlobalConstants::FightDailyFightPath, "Images/Fight/DailyFight/"},
    {&GlobalConstants::MiniGamePath, "Images/MiniGame/"},
    {&GlobalConstants::MiniGameSpinPath, "Images/MiniGame/Spin/"},
    {&GlobalConstants::MiniGameLuckyGiftPath, "Images/MiniGame/LuckyGift/"},
    {&GlobalConstants::MiniGameMahjongPath, "Images/MiniGame/Mahjong/"},
    {&GlobalConstants::MiniGameMahjongCardsPath, "Images/MiniGame/Mahjong/Cards/"},
    {&GlobalConstants::MiniGameMahjongMapPath, "Images/MiniGame/Mahjong/Map/"},
    {&GlobalConstants::MiniGameMahjongGameOverPath, "Images/MiniGame/Mahjong/GameOver/"},
    {&GlobalConstants::MiniGameMahjongSelectLevelPath, "Images/MiniGame/Mahjong/SelectLevel/"},
    {&GlobalConstants::MiniGamePiggyBankPath, "Images/MiniGame/PiggyBank/"},
    {&GlobalConstants::MiniGameFreeRewardsPath, "Images/MiniGame/FreeRewards/"},
    {&GlobalConstants::MiniGameDailyTaskPath, "Images/MiniGame/DailyTask/"},
    {&GlobalConstants::MiniGameDailyTaskIconPath, "Images/MiniGame/DailyTask/Icon/"},
    {&GlobalConstants::MiniGameJigsawPath, "Images/MiniGame/Jigsaw/"},
    {&GlobalConstants::MiniGameJigsawProductsPath, "Images/MiniGame/Jigsaw/Products/"},
    {&GlobalConstants::MiniGameMargePath, "Images/MiniGame/Marge/"},
    {&GlobalConstants::MiniGameMargeUnlockProductPath, "Images/MiniGame/Marge/UnlockProduct/"},
    {&GlobalConstants::MiniGameMargeSpecialBoxPath, "Images/MiniGame/Marge/SpecialBox/"},
    {&GlobalConstants::MiniGameMargeProductListPath, "Images/MiniGame/Marge/ProductList/"},
    {&GlobalConstants::MiniGameMargeBackgroundPath, "Images/MiniGame/Marge/Background/"},
    {&GlobalConstants::MiniGameMargeOfflineEarningPath, "Images/MiniGame/Marge/OfflineEarning/"},
    {&GlobalConstants::ResourcesPath, "Images/Resources/"},
    {&GlobalConstants::StorePath, "Images/Store/"},
    {&GlobalConstants::StoreDailyBonusPanelPath, "Images/Store/DailyBonusPanel/"},
    {&GlobalConstants::StoreDragonBookPath, "Images/Store/DragonBook/"},
    {&GlobalConstants::StoreFarmPanelPath, "Images/Store/FarmPanel/"},
    {&GlobalConstants::StoreInfoPanelPath, "Images/Store/InfoPanel/"},
    {&GlobalConstants::StoreInstantPanelPath, "Images/Store/InstantPanel/"},
    {&GlobalConstants::StoreInventoryPanelPath, "Images/Store/InventoryPanel/"},
    {&GlobalConstants::StoreLevelUpPanelPath, "Images/Store/LevelUpPanel/"},
    {&GlobalConstants::StoreMainStorePath, "Images/Store/MainStore/"},
    {&GlobalConstants::StoreOfferPath, "Images/Store/Offer/"},
    {&GlobalConstants::StoreSettingsPath, "Images/Store/Settings/"},
    {&GlobalConstants::StoreRateUsPanelPath, "Images/Store/RateUsPanel/"},
    {&GlobalConstants::StoreBreedLabPanelPath, "Images/Store/BreedLabPanel/"},
    {&GlobalConstants::StoreFeedPanelPath, "Images/Store/FeedPanel/"},
    {&GlobalConstants::StoreFeedPanelBackgroundPath, "Images/Store/FeedPanel/Background/"},
    {&GlobalConstants::StoreGoalListPath, "Images/Store/GoalList/"},
    {&GlobalConstants::StoreGoalNotificationPath, "Images/Store/GoalNotification/"},
    {&GlobalConstants::StoreProductListPath, "Images/Store/ProductList/"},
    {&GlobalConstants::StoreEggHatchPanelPath, "Images/Store/EggHatchPanel/"},
    {&GlobalConstants::StorePlayerProfilePath, "Images/Store/PlayerProfile/"},
    {&GlobalConstants::StoreSelectAvatarPath, "Images/Store/SelectAvatar/"},
    {&GlobalConstants::MoreAppsPath, "Images/MoreApps/"},
    {&GlobalConstants::MoreAppsIconPath, "Images/MoreApps/Icon/"},
    {&GlobalConstants::TiledMapPath, "Images/TiledMap/"},
    {&GlobalConstants::AnimalPath, "Images/Animal/"},
    {&GlobalConstants::AnimalAnimationPath, "Images/Animal/Animation/"},
    {&GlobalConstants::AnimalEggPath, "Images/Animal/Egg/"},
    {&GlobalConstants::AnimalIconPath, "Images/Animal/Icon/"},
    {&GlobalConstants::BreedLabPath, "Images/BreedLab/"},
    {&GlobalConstants::FarmPath, "Images/Farm/"},
    {&GlobalConstants::FarmIconPath, "Images/Farm/Icon/"},
    {&GlobalConstants::HabitatPath, "Images/Habitat/"},
    {&GlobalConstants::HabitatIconPath, "Images/Habitat/Icon/"},
    {&GlobalConstants::HousePath, "Images/House/"},
    {&GlobalConstants::HouseBuilderPath, "Images/House/Builder/"},
    {&GlobalConstants::InAppPurchasePath, "Images/InAppPurchase/"},
    {&GlobalConstants::InAppPurchaseCollectionPath, "Images/InAppPurchase/Collection/"},
    {&GlobalConstants::InAppPurchaseSmallPanelPath, "Images/InAppPurchase/SmallPanel/"},
    {&GlobalConstants::InAppPurchaseInAppPack2Path, "Images/InAppPurchase/InAppPack2/"},
    {&GlobalConstants::NurseryPath, "Images/Nursery/"},
    {&GlobalConstants::OtherAnimationPath, "Images/OtherAnimation/"},
    {&GlobalConstants::OuterDecorPath, "Images/OuterDecor/"},
    {&GlobalConstants::OuterDecorIconPath, "Images/OuterDecor/Icon/"},
    {&GlobalConstants::SpecialObjectsPath, "Images/SpecialObjects/"},
    {&GlobalConstants::SpecialObjectsMovieTheaterPath, "Images/SpecialObjects/MovieTheater/"},
    {&GlobalConstants::SpecialObjectsOrbsPath, "Images/SpecialObjects/Orbs/"},
    {&GlobalConstants::SpecialObjectsOrbsIconPath, "Images/SpecialObjects/Orbs/Icon/"},
    {&GlobalConstants::SpecialObjectsPortalPath, "Images/SpecialObjects/Portal/"},
    {&GlobalConstants::SpecialObjectsShipPath, "Images/SpecialObjects/Ship/"},
    {&GlobalConstants::SpecialObjectsTowerOblivionPath, "Images/SpecialObjects/TowerOblivion/"},
    {&GlobalConstants::StagePath, "Images/Stage/"},
    {&GlobalConstants::StageIntroScenePath, "Images/Stage/IntroScene/"},
    {&GlobalConstants::StageSnowPath, "Images/Stage/Snow/"},
    {&GlobalConstants::ParticlesPath, "Images/Particles/"},
    {&GlobalConstants::AdsPath, "Images/Ads/"},
    {&GlobalConstants::AdsPackChestPath, "Images/Ads/PackChest/"},
    {&GlobalConstants::LocalNotificationPath, "Images/LocalNotification/"},
};

// The schema of every table as SQLite reports it, and every row, as one text.
std::string snapshot(sqlite3* db) {
    // Two snapshots are compared as plain strings, so anything that changes a definition, a value
    // or the number of rows shows up as a difference.
    std::string all;
    sqlite3_stmt* tables = nullptr;
    // Sorting by name keeps the text independent of the order in which the tables were created.
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY name", -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        // Copied into a string because SQLite's pointer lasts only until the statement is stepped
        // or finalised.
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        all += name + ": " + reinterpret_cast<const char*>(sqlite3_column_text(tables, 1)) + "\n";
        sqlite3_stmt* rows = nullptr;
        // A table name cannot be bound as a parameter, so it is joined into the SQL text.
        sqlite3_prepare_v2(db, ("SELECT * FROM " + name).c_str(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                // SQLite returns a null pointer for a NULL value, and a std::string must not be
                // built from one. Writing the word NULL also keeps it apart from an empty text,
                // which leaves nothing before its bar.
                const unsigned char* t = sqlite3_column_text(rows, i);
                // The bar after each value keeps neighbours apart: 1 and 23 give "1|23|", while 12
                // and 3 give "12|3|".
                all += std::string(t ? reinterpret_cast<const char*>(t) : "NULL") + "|";
            }
            all += "\n";
        }
        // Finalised inside the loop, since the next table gets a new statement and this pointer
        // goes out of scope.
        sqlite3_finalize(rows);
    }
    sqlite3_finalize(tables);
    return all;
}

}  // namespace

TEST(GlobalConstants, EveryFolderIsItsLiteral) {
    // The loop only sees what is in the table, so the fixed count is what notices an entry that
    // was dropped from it.
    ASSERT_EQ(std::size(kFolders), 106u);
    for (size_t i = 0; i < std::size(kFolders); ++i) {
        EXPECT_EQ(*kFolders[i].value, kFolders[i].literal);
        // With the closing slash in the constant, a file name can be appended directly.
        EXPECT_EQ(kFolders[i].value->back(), '/');
        // Indexes 0 to 3 lie outside the image tree and index 4 is "Images/" itself, so the prefix
        // check begins at "Images/Action/".
        if (i >= 5) {
            // Searching backwards from position 0 can match only at the start, so the result is 0
            // for a path with the prefix and npos for any other.
            EXPECT_EQ(kFolders[i].value->rfind("Images/", 0), 0u) << kFolders[i].literal;
        }
    }
    EXPECT_EQ(GlobalConstants::LastTimePlayKey, "LastTimePlay");
    // The spelling "SoundVaule" is the expected value. Correcting it in the constant makes a
    // different key, and anything stored under the present one would no longer be found by it.
    EXPECT_EQ(GlobalConstants::SoundValueKey, "SoundVaule");
    EXPECT_EQ(GlobalConstants::CoinsDoubleFor5MinKey, "CoinsDoubleFor5Min");
    EXPECT_EQ(GlobalConstants::CoinsRewardTimeKey, "CoinsRewardTime");
    EXPECT_EQ(GlobalConstants::SpinValueKey, "SpinValue");
    EXPECT_EQ(GlobalConstants::PiggyBankGemsKey, "PiggyBankGems");
    EXPECT_EQ(GlobalConstants::PiggyBankStartTimeKey, "PiggyBankStartTime");
    EXPECT_EQ(GlobalConstants::PiggyBankIsClaimKey, "PiggyBankIsClaim");
}

class PlayerTables : public DbFixture {
  protected:
    void runDefinitions() {
        for (const auto& definition : GlobalConstants::TableDefinitions)
            exec(user(), definition);
    }
    // Returns name and declared type in table order, so an index into the result is the column's
    // position. An unknown table gives an empty list.
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) {
        std::vector<std::pair<std::string, std::string>> result;
        sqlite3_stmt* s = nullptr;
        // The result columns of table_info are position, name, type, NOT NULL, default and key,
        // which is why 1 and 2 are read below.
        sqlite3_prepare_v2(user(), ("PRAGMA table_info(" + table + ")").c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            result.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        sqlite3_finalize(s);
        return result;
    }
};

TEST_F(PlayerTables, TwelveDefinitionsInTheirOrderWithTheirColumns) {
    // Each entry is a table name and its total column count, spare columns included. The entries
    // stand in the order of TableDefinitions, because the loop matches the two by index.
    const std::pair<const char*, size_t> expected[] = {{"my_orb", 15},
                                                       {"orders", 21},
                                                       {"challenge", 22},
                                                       {"challenge_component", 20},
                                                       {"challenge_resources", 18},
                                                       {"challenge_unit", 16},
                                                       {"my_collection", 12},
                                                       {"my_mahjong", 16},
                                                       {"my_daily_task", 13},
                                                       {"my_daily_single_task", 13},
                                                       {"my_marge_products", 12},
                                                       {"my_marge_product_list", 12}};
    // This has to stop the test on a mismatch: the loop runs to a fixed 12 and would otherwise
    // index past the end of a shorter list.
    ASSERT_EQ(GlobalConstants::TableDefinitions.size(), 12u);
    runDefinitions();
    for (size_t i = 0; i < 12; ++i) {
        const std::string& definition = GlobalConstants::TableDefinitions[i];
        // The " (" after the name makes the match exact. Without it, "challenge" would also accept
        // the definition of "challenge_component".
        EXPECT_EQ(definition.rfind(std::string("CREATE TABLE IF NOT EXISTS ") + expected[i].first + " (", 0),
                  0u)
            << definition;
        // The spare columns checked below are named c1 to c9 in my_daily_task and
        // my_daily_single_task, whose names contain "daily", and ext1 to ext9 in the other tables.
        auto cols = columns(expected[i].first);
        EXPECT_EQ(cols.size(), expected[i].second) << expected[i].first;
        // The last nine columns are the spare texts.
        std::string spare = std::string(expected[i].first).find("daily") != std::string::npos ? "c" : "ext";
        // For my_orb with 15 columns, k from 1 to 9 gives indexes 6 to 14. The size test is needed
        // because a wrong count above does not end the test, and with fewer than nine columns the
        // unsigned subtraction would wrap to a huge index.
        for (int k = 1; k <= 9 && cols.size() >= 9; ++k)
            EXPECT_EQ(cols[cols.size() - 10 + k],
                      std::make_pair(spare + std::to_string(k), std::string("TEXT")));
    }
    // The table has 20 columns and the last nine are spare, so 9 and 10 are the last two before
    // ext1. Both are plain numbers, and code that read them by position would not notice if they
    // changed places.
    auto component = columns("challenge_component");
    EXPECT_EQ(component[9].first, "is_active");
    EXPECT_EQ(component[10].first, "component_status");
    // The odd spellings here and in challenge_decription are the real column names, and SQL that
    // names these columns has to spell them the same way.
    EXPECT_EQ(columns("my_orb")[3].first, "collcet_time_stamp");
    EXPECT_EQ(columns("challenge")[10].first, "challenge_decription");
    // The keys of the two marge tables are easily mixed up: this one ends in "products_id", while
    // the list table's key is "my_marge_productid", without the "s" or the second underscore.
    EXPECT_EQ(columns("my_marge_products")[0].first, "my_marge_products_id");
    EXPECT_EQ(columns("my_marge_product_list")[0].first, "my_marge_productid");
    EXPECT_EQ(columns("my_mahjong")[0], std::make_pair(std::string("my_mahjong_id"), std::string("INTEGER")));
}

namespace {

// Each column as SQLite reports it: position, name, type, NOT NULL, part of the key, default.
using ColumnInfo = std::tuple<int, std::string, std::string, int, int, std::string>;

std::vector<ColumnInfo> tableInfo(sqlite3* db, const std::string& table) {
    std::vector<ColumnInfo> result;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* fallback = sqlite3_column_text(s, 4);
        result.emplace_back(
            sqlite3_column_int(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
            reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), sqlite3_column_int(s, 3),
            sqlite3_column_int(s, 5), fallback ? reinterpret_cast<const char*>(fallback) : "<none>");
    }
    sqlite3_finalize(s);
    return result;
}

// The layout written down beside the tests: "table position column declared-type" per line.
std::vector<std::pair<std::string, std::vector<ColumnInfo>>> layoutFromFixture() {
    // Builds the expected side of the comparison in the shape tableInfo() returns. Tables keep the
    // order in which the text file first names them, and that order has to match TableDefinitions.
    std::vector<std::pair<std::string, std::vector<ColumnInfo>>> tables;
    std::ifstream in(std::string(VELK_FIXTURES) + "/core/player-tables.txt");
    // An ASSERT cannot be used in a function that returns a value, since it leaves with a bare
    // return. If the file cannot be opened, the list stays empty and the size check in the calling
    // test stops it there.
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string table, column, declared;
        int position = -1;
        words >> table >> position >> column;
        // The declared type may contain spaces, as in "INTEGER PRIMARY KEY", so the rest of the
        // line is taken whole. Skipping the blanks in front matters because the text is compared
        // exactly below; a trailing blank would likewise turn a plain "TEXT" into a key.
        std::getline(words >> std::ws, declared);
        // Only the last table is looked at, so all lines of one table must stand together. A table
        // taken up again further down would start a second entry.
        if (tables.empty() || tables.back().first != table) tables.push_back({table, {}});
        // INTEGER PRIMARY KEY keys the column itself; INTEGER NOT NULL is keyed by the table's
        // PRIMARY KEY clause.
        const bool key = declared != "INTEGER" && declared != "TEXT";
        // "INTEGER PRIMARY KEY" becomes type INTEGER, NOT NULL 0, key 1, as SQLite reports that
        // form; "INTEGER NOT NULL" becomes INTEGER, 1, 1. "TEXT" has no space, so find gives npos,
        // substr keeps the whole word, and both flags are 0.
        tables.back().second.emplace_back(position, column, declared.substr(0, declared.find(' ')),
                                          declared == "INTEGER NOT NULL" ? 1 : 0, key ? 1 : 0, "<none>");
    }
    return tables;
}

}  // namespace

TEST_F(PlayerTables, EveryColumnHasTheNameTypeAndPositionOfTheLayout) {
    const auto layout = layoutFromFixture();
    // Both lists are indexed together below, so they must have the same length before the loop
    // starts.
    ASSERT_EQ(layout.size(), GlobalConstants::TableDefinitions.size());
    runDefinitions();
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto& [table, expected] = layout[i];
        EXPECT_EQ(GlobalConstants::TableDefinitions[i].rfind("CREATE TABLE IF NOT EXISTS " + table + " (", 0),
                  0u)
            << "definition " << i + 1 << " makes " << table;
        // The whole lists are compared, so a missing, extra, renamed or moved column fails, as
        // does a changed type, key or default.
        EXPECT_EQ(tableInfo(user(), table), expected) << table;
    }
    // Neither form declares AUTOINCREMENT, so no sequence table comes with them.
    EXPECT_EQ(number(user(), "SELECT count(*) FROM sqlite_master WHERE name='sqlite_sequence'"), 0);
}

TEST_F(PlayerTables, RunningThemAgainKeepsLayoutAndRowsAndKeysAreRowIds) {
    runDefinitions();
    // None of the inserts names the key column. A single INTEGER primary key is an alias of the
    // row id, so SQLite fills it in, starting at 1 in an empty table.
    exec(user(),
         "INSERT INTO my_mahjong (levelid, star) VALUES (4, 2);"
         "INSERT INTO challenge_component (challengeid, is_active, component_status) VALUES (7, 1, 2);"
         "INSERT INTO my_daily_task (daily_task_id) VALUES (3);");
    EXPECT_EQ(number(user(), "SELECT my_mahjong_id FROM my_mahjong"), 1);
    // my_daily_task_id is the generated key, while daily_task_id is the 3 inserted above; a mix-up
    // of the two would read 3 here.
    EXPECT_EQ(number(user(), "SELECT my_daily_task_id FROM my_daily_task"), 1);
    EXPECT_EQ(number(user(), "SELECT challenge_component_id FROM challenge_component"), 1);
    // Taken after the inserts, so that a second run which recreated a table would be seen by its
    // lost rows. IF NOT EXISTS is what makes that run leave everything alone.
    std::string before = snapshot(user());
    runDefinitions();
    EXPECT_EQ(snapshot(user()), before);
}

TEST(OwnedProductText, RoundTripsAllTwentyTwoColumns) {
    // The sample values contain neither "&", which separates columns, nor "#", which separates
    // rows. The comma in my_product_id and the space in ext5 show that other punctuation passes
    // through.
    DBMyProduct row;
    row.my_productid = 12;
    row.productid = 3001;
    row.seedid = -3;
    row.my_level = 16;
    row.createat = 0;
    // Larger than INT32_MAX, 2,147,483,647, so passing it through an int on the way out or back
    // would change it.
    row.collect_time_stamp = int64_t{4'102'444'800};
    row.tileposx = 126;
    row.tileposy = 144;
    row.prd_view = 1;
    row.is_rotate = 1;
    row.time_stamp = 1772884800;
    row.my_product_id = "5,2";
    row.level_time_stamp = 77;
    row.ext1 = "1";
    row.ext2 = "a";
    // An empty text in the middle shows as "a&&0" in the result. The reader must keep that empty
    // piece, or ext4 and those after it would each move up one column.
    row.ext3 = "";
    row.ext4 = "0";
    row.ext5 = "x y";
    row.ext6 = "6";
    row.ext7 = "7";
    row.ext8 = "8";
    row.ext9 = "9";
    std::string text = DBMyProduct::stringFromObject(&row);
    // The literal pins the column order and the separators. A round trip alone would still succeed
    // if writer and reader changed their order together.
    EXPECT_EQ(text, "12&3001&-3&16&0&4102444800&126&144&1&1&1772884800&5,2&77&1&a&&0&x y&6&7&8&9");
    EXPECT_EQ(*DBMyProduct::objectFromString(text), row);

    std::vector<std::unique_ptr<DBMyProduct>> two;
    two.push_back(std::make_unique<DBMyProduct>(row));
    two.push_back(std::make_unique<DBMyProduct>(row));
    // The rows now differ in their key, so the check on back[1] can tell the second row from the
    // first.
    two[1]->my_productid = 13;
    std::string joined = DBMyProduct::getProductsForBattle(two);
    // The vector still owns its rows after the joining call, which is why two[1] can be read again
    // here.
    EXPECT_EQ(joined, text + "#" + DBMyProduct::stringFromObject(two[1].get()));
    auto back = DBMyProduct::setProductsForBattle(joined);
    // Has to stop the test on a wrong size, because the next line reads the second element.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->my_productid, 13);
    // No rows and an empty text stand for each other: reading "" gives an empty list, not one row
    // of defaults.
    EXPECT_EQ(DBMyProduct::getProductsForBattle({}), "");
    EXPECT_TRUE(DBMyProduct::setProductsForBattle("").empty());
    // A short or garbled text fills what it has and never crashes.
    auto partial = DBMyProduct::objectFromString("5&x");
    // "5" fills the first column. "x" is not a number and leaves productid at 0, and with no
    // pieces left, ext9 stays empty.
    EXPECT_EQ(partial->my_productid, 5);
    EXPECT_EQ(partial->productid, 0);
    EXPECT_EQ(partial->ext9, "");
}
