// Everything the sample package ships can be reached by playing it: every product has a way into a
// player's hands, every dragon a home, every goal of the chain an event that counts it. A change of
// the sample data that strands a feature fails here, by the rule it breaks, rather than as a feature
// that a player never meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleDatabase.h"
#include "bridges/ads/AdsPackChestUnit.h"
#include "core/DefaultData.h"
#include "core/GlobalConstants.h"
#include "minigames/JigsawData.h"
#include "minigames/JigsawManager.h"
#include "minigames/MargeManager.h"
#include "store/InAppUnit.h"

namespace {

// The store's tabs list these main categories with their sub-categories: dragons, habitats,
// decorations, and the business tab's buildings and breeding lab.
const std::set<int> kStoreTabCategories = {3, 5, 8, 4, 12};

// What a new player's first start places: the island of every build (habitats, first dragon,
// plot, nursery, lab), the builder's hut of three builds and the special buildings of the start-up.
const std::set<int> kNewPlayersRows = {5001, 5002, 3001, 1002, 111, 121, 4301, 131, 132, 133};

// Main categories the island builds an object of its own for.
const std::set<int> kIslandCategories = {1, 2, 3, 4, 5, 8, 9, 11, 12, 13};

// The goal types the game reports (the events of the island, the store, the farm, the nursery,
// breeding, the fights, the results panel and the HUD's features).
const std::set<int> kReportedGoalTypes = {
    1,  2,  3,  11, 12,  13,  14,  15,  21,  22,  23,  31,  32,  33,  34,  35,  41,  42,  43,  51, 52,
    53, 54, 61, 62, 101, 104, 105, 106, 107, 108, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210};

// The tutorial types the island's pointer shows the way to: a store button (buying and placing), the
// battle button (the fight tutorial, played on the first battle), the results panel's claim, the
// breeding lab, the goal gift, the goal list, the HUD's feature buttons, a plot, a habitat or dragon,
// the nursery, and the speaker's own page.
const std::set<int> kTutorialTypes = {1,   2,   3,  11, 21,  101, 104, 105, 106, 107, 108,
                                      51,  52,  53, 54, 201, 202, 204, 205, 206, 207, 208,
                                      209, 210, 31, 32, 33,  12,  14,  41,  22,  23,  203};

// Fight goals that the fight reports (the fight tutorial's overlay teaches them on its first battle);
// the fight never reports 102 and 103, so a step of theirs would never end.
const std::set<int> kFightTutorialTypes = {101, 104, 106, 107, 108};

class SampleReachability : public SampleDatabase {
  protected:
    static int lastLevel() { return number("SELECT max(levelid) FROM levels"); }

    struct Product {
        int id = 0;
        std::string name;
        int category = 0;
        int main = 0;
        int element = 0;
        std::string extraElements;
        int unlockLevel = 0;  // the first copy's
        bool comingSoon = false;
        int breedWeight = 0;
    };
    static std::vector<Product> products() {
        std::vector<Product> list;
        for (const Row& r : rows("SELECT productid, name, categoryid, elementid, element_ids, unlock_levels, "
                                 "coming_soon, breed_weight FROM products ORDER BY productid")) {
            Product p;
            p.id = std::stoi(r[0]);
            p.name = r[1];
            p.category = std::stoi(r[2]);
            p.main = mainCategory(p.category);
            p.element = std::stoi(r[3]);
            p.extraElements = r[4];
            p.unlockLevel = std::stoi(split(r[5], ';')[0]);
            p.comingSoon = r[6] != "0";
            p.breedWeight = std::stoi(r[7]);
            list.push_back(p);
        }
        return list;
    }
    static std::set<int> elementsOf(const Product& p) {
        std::set<int> elements = {p.element};
        if (p.extraElements != "0")
            for (const std::string& e : split(p.extraElements, ','))
                elements.insert(std::stoi(e));
        return elements;
    }

    // The products the sample challenges offer: the challenge text run on empty player tables, as
    // the game imports it, and the units of each type-3 challenge's first component.
    static std::vector<int> challengeOffers() {
        std::ifstream file(std::string(VELK_DEFAULT_ASSETS) + "/Images/Challenge/challenge-database.txt");
        EXPECT_TRUE(file.good()) << "the sample challenge text was not built";
        sqlite3* challenges = nullptr;
        sqlite3_open(":memory:", &challenges);
        for (const std::string& table : GlobalConstants::TableDefinitions)
            sqlite3_exec(challenges, table.c_str(), nullptr, nullptr, nullptr);
        for (std::string line; std::getline(file, line);)
            sqlite3_exec(challenges, line.c_str(), nullptr, nullptr, nullptr);
        std::vector<int> offers;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(challenges,
                           "SELECT u.unit_resource FROM challenge c JOIN challenge_component k ON "
                           "k.challengeid=c.challengeid JOIN challenge_unit u ON "
                           "u.challenge_component_id=k.challenge_component_id WHERE c.challenge_type=3 AND "
                           "k.component_order=(SELECT min(component_order) FROM challenge_component WHERE "
                           "challengeid=c.challengeid) ORDER BY u.unit_id",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            offers.push_back(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(challenges);
        EXPECT_FALSE(offers.empty()) << "the sample challenges offer nothing";
        return offers;
    }

    // Every way a product comes into a player's hands, by product id, each with its name.
    static std::map<int, std::string> roads() {
        std::map<int, std::string> road;
        auto add = [&road](int id, const std::string& how) { road.emplace(id, how); };
        for (const Product& p : products()) {
            // A store tab lists what unlocks by level; a product of another level is never offered.
            if (kStoreTabCategories.count(p.main) && p.unlockLevel >= 1 && p.unlockLevel <= 200 &&
                !p.comingSoon)
                add(p.id, "store tab");
            // The farm's crop list plants the farm's sub-categories at the farm's levels.
            if (p.main == 1 && p.category != 1 &&
                number("SELECT count(*) FROM products_level WHERE productid=" + std::to_string(p.id)) > 0)
                add(p.id, "crop list");
            if (p.main == 3 && p.breedWeight > 0) add(p.id, "breeding result");
        }
        for (int id : kNewPlayersRows)
            add(id, "new player's island");
        for (int variant = 1; variant <= 5; ++variant)
            for (const DefaultTile& tile : defaultObstaclesForVariant(variant))
                add(tile.productId, "obstacle field");
        for (const auto& chest : AdsPackChestUnit::getAllAdsPackChestUnit())
            add(chest->productId, "watch-ads chest");
        for (const InAppUnit& pack : InAppUnit::getAllInAppUnit())
            if (!pack.freeProductId.empty() && pack.freeProductId != "0")
                add(std::stoi(pack.freeProductId), "pack");
        for (const InAppUnit& pack : InAppUnit::dragonPackUnits())
            if (!pack.freeProductId.empty() && pack.freeProductId != "0")
                add(std::stoi(pack.freeProductId), "pack");
        // The offers of a type-3 challenge: its first component's units, each handed over through
        // the reward chest (the farm, production and special buildings come only this way).
        for (int id : challengeOffers())
            add(id, "challenge offer");
        for (int puzzle = 0; puzzle < JigsawManager::kPuzzleCount; ++puzzle)
            add(JigsawData::productIdForIndex(puzzle), "jigsaw");
        add(MargeManager::kFallbackProductId, "merge board");
        return road;
    }
};

TEST_F(SampleReachability, EveryProductHasARoad) {
    const std::map<int, std::string> road = roads();
    for (const Product& p : products())
        EXPECT_TRUE(road.count(p.id)) << p.id << " " << p.name
                                      << " is in no store tab or crop list, on no new island, in no chest, "
                                         "pack, challenge offer or jigsaw and bred from no pair";
    // And every road leads to a product of the catalogue.
    std::set<int> catalogue;
    for (const Product& p : products())
        catalogue.insert(p.id);
    for (const auto& [id, how] : road)
        EXPECT_TRUE(catalogue.count(id))
            << how << " gives product " << id << ", which is not in the catalogue";
}

TEST_F(SampleReachability, EveryDragonCanLiveInAHabitatAPlayerCanOwn) {
    const std::map<int, std::string> road = roads();
    std::set<int> homes;
    for (const Product& p : products())
        if (p.main == 5 && road.count(p.id)) homes.insert(p.element);
    for (const Product& p : products()) {
        if (p.main != 3) continue;
        const std::set<int> elements = elementsOf(p);
        EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [&](int e) { return homes.count(e) > 0; }))
            << "dragon " << p.id << " " << p.name << " (element " << p.element << ", further "
            << p.extraElements << ") has no habitat of its elements";
    }
}

TEST_F(SampleReachability, EveryKindOfIslandObjectCanBeHad) {
    const std::map<int, std::string> road = roads();
    for (const Row& category : rows("SELECT categoryid, category_name FROM categories WHERE parent=0")) {
        const int id = std::stoi(category[0]);
        if (!kIslandCategories.count(id)) continue;
        bool reached = false;
        for (const Product& p : products())
            reached = reached || (p.main == id && road.count(p.id) > 0);
        EXPECT_TRUE(reached) << "no product of main category " << id << " (" << category[1] << ") can be had";
    }
}

TEST_F(SampleReachability, EveryUnlockLevelIsALevelAPlayerReaches) {
    const int last = lastLevel();
    ASSERT_GT(last, 1);
    for (const Product& p : products()) {
        // Below 1 the store never lists the product: it is a prize of a chest, a pack or a jigsaw.
        if (p.unlockLevel < 1) continue;
        EXPECT_LE(p.unlockLevel, last) << "product " << p.id << " " << p.name;
    }
    struct Levels {
        const char* what;
        const char* sql;  // a key and a player level
    };
    const Levels tables[] = {
        {"product level", "SELECT productid || '/' || levelid, user_level FROM products_level"},
        {"goal", "SELECT goalid, goal_level FROM goals WHERE goal_hidden=0"},
        {"valley", "SELECT mapid, levelid FROM map_info WHERE map_group=1"},
        {"battle", "SELECT battleid, levelid FROM battle_info"},
    };
    for (const Levels& table : tables)
        for (const Row& r : rows(table.sql))
            EXPECT_LE(std::stoi(r[1]), last) << table.what << " " << r[0];
}

TEST_F(SampleReachability, EveryGoalOfTheChainIsOneTheGameReports) {
    for (const Row& goal : rows("SELECT goalid, goal_type FROM goals WHERE goal_hidden=0"))
        EXPECT_TRUE(kReportedGoalTypes.count(std::stoi(goal[1])))
            << "goal " << goal[0] << " is of type " << goal[1] << ", which nothing reports";
}

TEST_F(SampleReachability, EveryTutorialStepIsOneTheTutorialPointsAt) {
    const std::map<int, std::string> road = roads();
    const auto firstBattle = rows(
        "SELECT b.battleid FROM battle_info b JOIN map_info m ON m.mapid=b.mapid WHERE m.map_group=1 "
        "ORDER BY m.map_order, b.battle_order LIMIT 1");
    ASSERT_EQ(firstBattle.size(), 1u);
    for (const Row& goal : rows("SELECT goalid, goal_type, goal_target, goal_level FROM goals "
                                "WHERE goal_tutorial=1 AND goal_hidden=0 ORDER BY goal_order")) {
        const int type = std::stoi(goal[1]);
        EXPECT_TRUE(kTutorialTypes.count(type)) << "tutorial goal " << goal[0] << " of type " << type;
        // The tutorial runs from the first level: a later step would wait for ever.
        EXPECT_EQ(goal[3], "1") << "tutorial goal " << goal[0];
        // A step that sends the player to the store names a product the store sells at level 1.
        if (type == 1 || type == 2 || type == 3 || type == 11 || type == 21) {
            const int product = std::stoi(split(goal[2], ',')[0]);
            EXPECT_EQ(road.count(product) ? road.at(product) : "", "store tab")
                << "tutorial goal " << goal[0];
            EXPECT_EQ(
                number("SELECT unlock_levels+0 FROM products WHERE productid=" + std::to_string(product)), 1)
                << "tutorial goal " << goal[0];
        }
        // The fight tutorial plays the first battle of the first valley: its steps count that battle.
        if (kFightTutorialTypes.count(type) || type == 105) {
            EXPECT_EQ(goal[2], firstBattle[0][0]) << "fight tutorial goal " << goal[0];
        }
    }
}

}  // namespace
