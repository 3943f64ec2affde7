// The reference database of the bundled sample package, as the build writes it. The start-up load,
// the new player's island and the lists all assume these facts about the shipped rows, so a slip in
// the SQL sources shows up here rather than as an odd island later.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleDatabase.h"

namespace {

// The checks here use EXPECT rather than ASSERT, so one wrong table does not hide the others. The
// counts include spare columns, so adding or dropping one of those in the SQL sources fails as
// well.
TEST_F(SampleDatabase, TablesHaveTheColumnCountsTheRowsAreReadBy) {
    const std::map<std::string, size_t> shipped = {
        {"products", 34},    {"products_level", 24},     {"levels", 15},         {"island_info", 15},
        {"human_info", 24},  {"categories", 10},         {"elements", 13},       {"power_info", 17},
        {"orbs", 19},        {"fighter_attributes", 21}, {"element_factor", 13}, {"map_info", 18},
        {"battle_info", 17},
    };
    for (const auto& [table, count] : shipped)
        EXPECT_EQ(columnNames(table).size(), count) << table;
    // goals: 23 columns read by position, plus goal_order, which is only sorted on.
    const auto goals = columnNames("goals");
    EXPECT_EQ(goals.size(), 24u);
    // The count alone would still pass if the extra column carried another name, so its presence
    // is checked separately. Where it stands in the table is not.
    EXPECT_NE(std::find(goals.begin(), goals.end(), "goal_order"), goals.end());
    // Columns the statements address by name.
    for (const auto& [table, column] :
         std::vector<std::pair<std::string, std::string>>{{"products", "sku"},
                                                          {"products", "categoryid"},
                                                          {"human_info", "categoryid"},
                                                          {"goals", "goal_level"},
                                                          {"orbs", "levelid"}}) {
        const auto names = columnNames(table);
        // A renamed column leaves the count unchanged, and only this lookup by name notices it.
        EXPECT_NE(std::find(names.begin(), names.end(), column), names.end()) << table << "." << column;
    }
}

TEST_F(SampleDatabase, PlayerTablesComeWithTheFileInTheirColumnOrder) {
    // Takes the list by value and returns the extended copy. Both bounds are inclusive: "uext", 2,
    // 6 adds uext2 to uext6, which brings users to 7 + 5 = 12 columns. The first bound matters
    // because users and my_human start their spares at 2.
    auto withExt = [](std::vector<std::string> names, const std::string& prefix, int first, int last) {
        for (int i = first; i <= last; ++i)
            names.push_back(prefix + std::to_string(i));
        return names;
    };
    const std::map<std::string, std::vector<std::string>> player = {
        {"users",
         withExt({"uid", "experience", "levelid", "visitat", "visitat_neighbour", "landid", "max_population"},
                 "uext", 2, 6)},
        {"resources", withExt({"resourceid", "resource_name", "amount", "capacity"}, "c", 1, 9)},
        {"my_product", withExt({"my_productid", "productid", "seedid", "my_level", "createat",
                                "collect_time_stamp", "tileposx", "tileposy", "prd_view", "is_rotate",
                                "time_stamp", "my_product_id", "level_time_stamp"},
                               "ext", 1, 9)},
        {"my_island", withExt({"my_islandid", "islandid", "level", "isunlock", "time_stamp"}, "ext", 1, 9)},
        {"my_breed", withExt({"my_breedid", "my_productid_1", "my_productid_2", "result_productid",
                              "time_stamp", "my_productid_lab"},
                             "ext", 1, 9)},
        {"my_human",
         withExt({"my_humanid", "humanid", "seedid", "my_level", "level_time_stamp", "create_time_stamp",
                  "time_stamp", "work_type", "assign_my_barraksid", "assign_mypid"},
                 "ext", 2, 9)},
        {"my_goals", withExt({"my_goalid", "goalid", "goal_current_step", "goal_status"}, "ext", 1, 9)},
        {"my_fighter", withExt({"my_fighterid", "my_productid", "productid", "fighter_name", "fighter_level",
                                "hp", "stamina", "powers", "perks", "ownership", "team_info", "battleid",
                                "fighter_order", "win_loose_count"},
                               "ext", 1, 9)},
        {"my_map", withExt({"my_mapid", "mapid", "create_time_stamp", "isunlocked", "completed_count",
                            "battle_time_stamp"},
                           "ext", 1, 9)},
        {"my_battle", withExt({"my_battleid", "battleid", "star_count", "battle_time_stamp", "isunlocked",
                               "reward_value", "completed_count", "win_percent"},
                              "ext", 1, 9)},
    };
    for (const auto& [table, names] : player) {
        // Comparing whole vectors checks names, order and count at once, so two swapped columns
        // fail even though the set of names is the same.
        EXPECT_EQ(columnNames(table), names) << table;
        // Resources is the one table here that ships with rows; the currency test below checks
        // them. The other player tables must be empty.
        if (table != "resources") {
            EXPECT_EQ(number("SELECT count(*) FROM " + table), 0) << table;
        }
    }
    // The game makes these itself on the player's database; the shipped file must not have them.
    for (const char* table : {"my_orb", "orders", "challenge", "challenge_component", "challenge_resources",
                              "challenge_unit", "my_collection", "my_mahjong", "my_daily_task",
                              "my_daily_single_task", "my_marge_products", "my_marge_product_list"}) {
        // There is no filter on the type, so an index or view with one of these names fails the
        // check too.
        EXPECT_EQ(number(std::string("SELECT count(*) FROM sqlite_master WHERE name='") + table + "'"), 0)
            << table;
    }
}

TEST_F(SampleDatabase, ThreeCurrenciesWithRoomForAnyPurchase) {
    const auto resources = rows("SELECT resourceid, amount, capacity FROM resources ORDER BY resourceid");
    // Must stop the test on a wrong count, because the code below indexes rows 0 to 2 directly.
    ASSERT_EQ(resources.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // With the rows sorted by id, this demands exactly the ids 1, 2 and 3 with no gap.
        EXPECT_EQ(std::stoi(resources[i][0]), i + 1);
        EXPECT_GT(std::stoi(resources[i][1]), 0);
        // The starting amount may equal the capacity but not exceed it. Since std::stoi throws
        // beyond the range of int, a capacity above 2147483647 fails here as well.
        EXPECT_LE(std::stoi(resources[i][1]), std::stoi(resources[i][2]));
    }
    // Index 1 is the row with resourceid 2, whose capacity must be at least one billion.
    EXPECT_GE(std::stoll(resources[1][2]), 1000000000LL);
}

TEST_F(SampleDatabase, EveryProductOfTheNewPlayersIslandExists) {
    // These ids are checked one by one with EXPECT, so each missing one is reported. The category
    // checks further down then look up the same ids.
    const std::set<int> placed = {5001, 5002, 3001, 4301, 1002, 111, 121, 131, 132, 133};
    // The obstacle ids of both default obstacle tables.
    const std::set<int> obstacles = {9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012,
                                     9013, 9014, 9015, 9016, 9017, 9018, 9019, 9020, 9021, 9022, 9023, 9024,
                                     9026, 9027, 9028, 9030, 9031, 9032, 9034, 9035, 9036, 9037, 9038, 9039,
                                     9041, 9042, 9043, 9045, 9046, 9047, 9048, 9049, 9050, 9051, 9052, 9053,
                                     9054, 9056, 9057, 9058, 9059, 9060, 9061, 9063, 9064, 9065};
    // Maps each product id to its own category, not yet resolved to a main one. Reading an absent
    // id with operator[] inserts it with category 0, which is why existence is tested before
    // categories are compared.
    std::map<int, int> category;
    for (const Row& row : rows("SELECT productid, categoryid FROM products"))
        category[std::stoi(row[0])] = std::stoi(row[1]);
    for (int id : placed)
        EXPECT_TRUE(category.count(id)) << id;
    for (int id : obstacles) {
        // Stops at the first missing obstacle, before the lookup below would add a false entry for
        // it to the map.
        ASSERT_TRUE(category.count(id)) << id;
        EXPECT_EQ(mainCategory(category[id]), 9) << id;
    }
    EXPECT_EQ(mainCategory(category[5001]), 5);
    EXPECT_EQ(mainCategory(category[3001]), 3);
    // Compares the product's own category, where the neighbouring lines compare the main category.
    // Category 403 is a sub-category, so moving 4301 directly under the main one would fail.
    EXPECT_EQ(category[4301], 403);
    EXPECT_EQ(mainCategory(category[1002]), 1);
    EXPECT_EQ(mainCategory(category[111]), 11);
    EXPECT_EQ(mainCategory(category[121]), 12);
    for (int id : {131, 132, 133})
        EXPECT_EQ(mainCategory(category[id]), 13) << id;
    // Every product's category lies in the tree; 403 and 404 are sub-categories.
    for (const auto& [id, cat] : category)
        EXPECT_NE(mainCategory(cat), 0) << id;
    // Only says that the category does not resolve to itself; which category it belongs under is
    // not fixed here.
    EXPECT_NE(mainCategory(403), 403);
    EXPECT_NE(mainCategory(404), 404);

    // The first dragon fights from the start: it needs its attribute row and its power rows.
    const auto fighter =
        rows("SELECT fighter_name, start_level FROM fighter_attributes WHERE productid=3001");
    // One row exactly, because the next line reads it by index and a second row would leave the
    // starting fighter ambiguous.
    ASSERT_EQ(fighter.size(), 1u);
    EXPECT_FALSE(fighter[0][0].empty());
    // Both conditions sit in one count, so the test fails if human 1201 is missing and also if it
    // has moved to another category.
    EXPECT_EQ(number("SELECT count(*) FROM human_info WHERE humanid=1201 AND categoryid=1002"), 1);
    const auto islands = rows("SELECT islandid FROM island_info");
    ASSERT_FALSE(islands.empty());
    EXPECT_EQ(number("SELECT count(*) FROM island_info WHERE islandid=1"), 1);
}

TEST_F(SampleDatabase, LevelledProductsHaveARowForEveryLevel) {
    // The number of level rows of product 1001 is the yardstick for crops below, so adding a farm
    // level means adding a row to every crop in category 101.
    const int farmLevels = number("SELECT count(*) FROM products_level WHERE productid=1001");
    ASSERT_GE(farmLevels, 2);
    // Habitats and the farm house climb their own rows; a crop needs a row at every farm level.
    for (const Row& product :
         rows("SELECT productid, categoryid FROM products WHERE categoryid IN (5, 101) OR productid=1001")) {
        const std::string id = product[0];
        // Sorted by primary_key and not by levelid, so the stored order itself is tested: rows
        // entered as levels 1, 3, 2 fail.
        const auto levels =
            rows("SELECT levelid, user_level, price FROM products_level WHERE productid=" + id +
                 " ORDER BY primary_key");
        // Without this, a product with no level rows would pass, since the loop below would simply
        // not run.
        ASSERT_GE(levels.size(), 1u) << id;
        // Only crops must match the farm. Products of category 5 may have any number of levels
        // from one up.
        if (product[1] == "101") {
            ASSERT_EQ(static_cast<int>(levels.size()), farmLevels) << id;
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            // Levels must run 1, 2, 3 without gaps or repeats. Together with the equal count
            // above, this gives a crop one row for each farm level.
            EXPECT_EQ(std::stoi(levels[i][0]), static_cast<int>(i + 1)) << id;
            // A price is two parts joined by a comma, so "1,100" passes and a bare "100" does not.
            EXPECT_EQ(split(levels[i][2], ',').size(), 2u) << id << " " << levels[i][2];
        }
    }
    // Every level row names a product.
    EXPECT_EQ(
        number("SELECT count(*) FROM products_level WHERE productid NOT IN (SELECT productid FROM products)"),
        0);
}

TEST_F(SampleDatabase, PlayerLevelsRiseFromZero) {
    // The query has no ORDER BY, so the loop checks the rows in the order SQLite returns them: row
    // i must be level i + 1.
    const auto levels = rows("SELECT levelid, experience FROM levels");
    // Also guards the read of levels[0] on the next line.
    ASSERT_GE(levels.size(), 30u);
    EXPECT_EQ(levels[0][1], "0");
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(std::stoi(levels[i][0]), static_cast<int>(i + 1));
        // The first level has no predecessor to compare with. From the second on the rise must be
        // strict, so two levels with equal experience fail.
        if (i > 0) {
            EXPECT_GT(std::stoi(levels[i][1]), std::stoi(levels[i - 1][1])) << "level " << i + 1;
        }
    }
}

TEST_F(SampleDatabase, DragonsSpanElementsAndCanFight) {
    std::set<std::string> elements;
    // Takes products directly in category 3 and those in a category whose parent is 3. A category
    // nested one step deeper would not be found.
    const auto dragons = rows(
        "SELECT productid, elementid, element_ids, skeleton_scales, rarity FROM products WHERE categoryid IN "
        "(SELECT categoryid FROM categories WHERE categoryid=3 OR parent=3)");
    // The dragon book counts them all.
    EXPECT_EQ(dragons.size(), 24u);
    for (const Row& dragon : dragons) {
        const std::string& id = dragon[0];
        // Collects only the main element. The extra elements of a dragon do not count towards the
        // four distinct ones required after the loop.
        elements.insert(dragon[1]);
        EXPECT_EQ(number("SELECT count(*) FROM elements WHERE elementid=" + dragon[1]), 1) << id;
        // The text "0" stands for no extra elements and must not be looked up as an element id.
        if (dragon[2] != "0") {
            for (const std::string& extra : split(dragon[2], ','))
                EXPECT_EQ(number("SELECT count(*) FROM elements WHERE elementid=" + extra), 1) << id;
        }
        // Exactly three scales separated by semicolons; a missing or an additional one fails.
        EXPECT_EQ(split(dragon[3], ';').size(), 3u) << id;
        const int rarity = std::stoi(dragon[4]);
        EXPECT_TRUE(rarity >= 1 && rarity <= 5) << id;
        // A dragon without attributes fights with zeros; its powers must be real rows.
        const auto powers = rows("SELECT powers FROM fighter_attributes WHERE productid=" + id);
        // Guards powers[0][0] below. A failed ASSERT leaves the whole test, so the dragons after
        // the first broken one are not checked in that run.
        ASSERT_EQ(powers.size(), 1u) << id;
        for (const std::string& entry : split(powers[0][0], ';')) {
            // An entry has two parts joined by a dash, such as 8001-1, where the part before the
            // dash is the power's id. Entries themselves are separated by semicolons.
            const auto parts = split(entry, '-');
            ASSERT_EQ(parts.size(), 2u) << id << " " << entry;
            EXPECT_EQ(number("SELECT count(*) FROM power_info WHERE powerid=" + parts[0]), 1)
                << id << " " << entry;
        }
    }
    EXPECT_GE(elements.size(), 4u);
    // Generated opponents fall back on element 2.
    EXPECT_TRUE(elements.count("2"));
}

TEST_F(SampleDatabase, TheWatchAdsChestsDragonsAreStoreDragonsOfTheLateLevels) {
    const auto dragons = rows(
        "SELECT productid, categoryid, store_scale, unlock_levels FROM products "
        "WHERE productid IN (3501, 3502, 3504, 3506, 3507) ORDER BY productid");
    // Values are compared as text, so a scale stored as 0.50 would fail. The sort by productid
    // fixes the order of the rows, and a missing dragon makes the vectors differ in length.
    EXPECT_EQ(dragons, (std::vector<Row>{{"3501", "3", "0.5", "32"},
                                         {"3502", "3", "0.5", "34"},
                                         {"3504", "3", "0.5", "36"},
                                         {"3506", "3", "0.5", "38"},
                                         {"3507", "3", "0.5", "40"}}));
}

TEST_F(SampleDatabase, EveryDragonAndHudFigureHasItsSkeleton) {
    // Starts with the three button figures, to which the loop adds three ages for each dragon:
    // product 3001 gives p3001a, p3001b and p3001c. With the 24 dragons required above that is 75
    // bases and 150 files.
    std::vector<std::string> bases = {"Images/OtherAnimation/btn-special-icon",
                                      "Images/OtherAnimation/btn-store", "Images/OtherAnimation/btn-fight"};
    for (const Row& dragon : rows("SELECT productid FROM products WHERE categoryid IN "
                                  "(SELECT categoryid FROM categories WHERE categoryid=3 OR parent=3)"))
        for (const char* age : {"a", "b", "c"})
            bases.push_back("Images/Animal/Animation/p" + dragon[0] + age);
    for (const std::string& base : bases)
        for (const char* extension : {".json", ".atlas"})
            EXPECT_TRUE(
                std::filesystem::is_regular_file(std::string(VELK_DEFAULT_ASSETS) + "/" + base + extension))
                << base << extension;
}

TEST_F(SampleDatabase, BattlesBelongToMapsAndNameRealDragons) {
    // Three campaign valleys in order, and one map per other battle kind, named by its fight type.
    EXPECT_EQ(rows("SELECT mapid FROM map_info WHERE map_group=1 ORDER BY map_order"),
              (std::vector<Row>{{"1"}, {"2"}, {"3"}}));
    // Requiring a group above 1 keeps these maps out of the campaign query above, which selects
    // group 1.
    for (const char* map : {"1001", "1002", "1101", "1201"})
        EXPECT_EQ(number(std::string("SELECT count(*) FROM map_info WHERE map_group>1 AND mapid=") + map), 1)
            << map;
    for (const Row& battle : rows("SELECT battleid, mapid, reward_value, stage_products FROM battle_info")) {
        EXPECT_EQ(number("SELECT count(*) FROM map_info WHERE mapid=" + battle[1]), 1) << battle[0];
        EXPECT_FALSE(battle[2].empty()) << battle[0];
        // A battle with "0" here lists no dragons, so there are no entries to check.
        if (battle[3] == "0") continue;
        for (const std::string& entry : split(battle[3], ';')) {
            const auto parts = split(entry, '-');
            ASSERT_EQ(parts.size(), 2u) << battle[0] << " " << entry;
            // Only products directly in category 3 count here, unlike the wider dragon query
            // above. A dragon from a sub-category would fail as a battle opponent.
            EXPECT_EQ(number("SELECT count(*) FROM products WHERE categoryid=3 AND productid=" + parts[0]), 1)
                << battle[0] << " " << entry;
        }
    }
    // Every map has battles; the daily fight's five come in battle order.
    EXPECT_EQ(number("SELECT count(*) FROM map_info WHERE mapid NOT IN (SELECT mapid FROM battle_info)"), 0);
    // The missing ORDER BY is what makes this a test of the order in which the rows come back;
    // sorting the query would leave only the values tested.
    EXPECT_EQ(rows("SELECT battle_order FROM battle_info WHERE mapid=1201"),
              (std::vector<Row>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
    // Each pair of the circle of base elements has its factor and the reverse.
    for (const Row& factor : rows("SELECT elementid1, elementid2, factor FROM element_factor")) {
        // A row 1 to 2 with factor 1.5 needs exactly one row 2 to 1 with 0.5, and the other way
        // round. Because every row is checked in turn, a third value fails too: 2.0 would need a
        // reverse of 1.5, whose own check then expects 0.5 instead of 2.0. A row pairing an
        // element with itself cannot pass.
        EXPECT_EQ(rows("SELECT factor FROM element_factor WHERE elementid1=" + factor[1] +
                       " AND elementid2=" + factor[0]),
                  (std::vector<Row>{{factor[2] == "1.5" ? "0.5" : "1.5"}}))
            << factor[0] << "->" << factor[1];
    }
}

TEST_F(SampleDatabase, GoalsAndOrbsPointAtRealThings) {
    ASSERT_GT(number("SELECT count(*) FROM goals WHERE goal_tutorial=1"), 0);
    // Goal types whose target starts with a product id.
    for (const Row& goal : rows("SELECT goalid, goal_target FROM goals WHERE goal_type IN "
                                "(1,2,3,11,12,13,15,21,22,23,31,34,35,41,54,"
                                "61,62)")) {
        // A target may hold more after the first comma; only the leading part is the product id.
        const std::string product = split(goal[1], ',')[0];
        EXPECT_EQ(number("SELECT count(*) FROM products WHERE productid=" + product), 1)
            << "goal " << goal[0];
    }
    const auto orbs = rows("SELECT orbid, element_ids, region FROM orbs");
    // With no orbs the loop below would have nothing to check and the test would pass.
    ASSERT_FALSE(orbs.empty());
    for (const Row& orb : orbs) {
        // Some dragon carries exactly the orb's element combination, so the orb can be gathered.
        const auto wanted = split(orb[1], ',');
        bool found = false;
        for (const Row& dragon : rows("SELECT elementid, element_ids FROM products WHERE categoryid=3")) {
            // The dragon's elements are its main one plus the extras, if there are any.
            std::vector<std::string> has = {dragon[0]};
            if (dragon[1] != "0")
                for (const std::string& extra : split(dragon[1], ','))
                    has.push_back(extra);
            // Equal size plus every wanted element present means the same combination in any
            // order, as long as no element is repeated. An orb of "1,2" matches a dragon with main
            // element 2 and extra 1, but not one that also carries 3.
            found = found || (has.size() == wanted.size() &&
                              std::all_of(wanted.begin(), wanted.end(), [&](const std::string& e) {
                                  return std::find(has.begin(), has.end(), e) != has.end();
                              }));
        }
        EXPECT_TRUE(found) << "orb " << orb[0];
        const int region = std::stoi(orb[2]);
        EXPECT_TRUE(region >= 1 && region <= 4) << "orb " << orb[0];
    }
}

}  // namespace
