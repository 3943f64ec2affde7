// A first start: the load's stages, the new player's row and island for every build variant, and
// the obstacle fields the island is laid out with.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StartupFixture.h"
#include "battle/DBPowerInfo.h"
#include "core/DefaultData.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/threading.h"
#include "java/bridge.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The obstacle field as it was laid out for the variant, written down beside the tests: product
// id, tile x and tile y per line, "#" lines aside.
Rows fieldFromFixture(int variant) {
    // Variants 2 to 4 share the monster field; the others, here 1 and 5, use the main one.
    const bool monster = variant >= 2 && variant <= 4;
    std::ifstream in(std::string(VELK_FIXTURES) + "/core/default-obstacles-" +
                     (monster ? "monster" : "main") + ".txt");
    // This only records a failure and goes on. A file that does not open gives an empty field,
    // which the caller's size check then stops at.
    EXPECT_TRUE(in.good());
    Rows field;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string id, x, y;
        // The numbers stay text because the database rows they are compared with are text too.
        words >> id >> x >> y;
        field.push_back({id, x, y});
    }
    return field;
}

}  // namespace

TEST_F(StartupTest, FirstRunOfTheMainVariantWritesTheWholeNewPlayer) {
    auto loaded = start(1);
    // The result is checked for a value before it is read, so a start that reports nothing fails
    // differently from one that reports false.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded);

    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
    // One island row per shipped island, only island 1 open.
    EXPECT_EQ(number("SELECT count(*) FROM my_island"), 7);
    // Together with the next check this accounts for all seven rows: island 1 open at level 1 and
    // six closed at level 0.
    EXPECT_EQ(rows("SELECT islandid FROM my_island WHERE isunlock=1 AND level=1"), (Rows{{"1"}}));
    EXPECT_EQ(number("SELECT count(*) FROM my_island WHERE isunlock=0 AND level=0 AND time_stamp=0"), 6);
    // Six default products, the 116 obstacles and the three special buildings.
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 6 + 116 + 3);
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065"), 116);
    // Product 4301 belongs to the layouts of variants 2 to 4 and must not turn up in the main one.
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid=4301"), 0);
    // Sorting by row id makes this a check of the writing order as well as the tiles; the order
    // inside the IN list has no effect. The dragon, 3001, stands at 0, 0 because it is tied to a
    // habitat row and not to a tile.
    EXPECT_EQ(rows("SELECT productid, tileposx, tileposy, my_level FROM my_product WHERE productid IN "
                   "(5001,5002,3001,1002,111,121,131,132,133) ORDER BY my_productid"),
              (Rows{{"5001", "126", "144", "4"},
                    {"5002", "138", "136", "4"},
                    {"3001", "0", "0", "16"},
                    {"1002", "128", "119", "4"},
                    {"111", "120", "130", "4"},
                    {"121", "148", "129", "4"},
                    {"131", "198", "123", "4"},
                    {"132", "225", "146", "4"},
                    {"133", "194", "144", "4"}}));
    EXPECT_EQ(number("SELECT count(*) FROM my_fighter"), 1);
    EXPECT_EQ(rows("SELECT humanid, my_level, work_type, assign_mypid FROM my_human"),
              (Rows{{"1201", "0", "3", "0"}}));
    // The game's own tables, and a player row for every orb kind.
    for (const char* table : {"my_orb", "orders", "challenge", "challenge_component", "challenge_resources",
                              "challenge_unit", "my_collection", "my_mahjong", "my_daily_task",
                              "my_daily_single_task", "my_marge_products", "my_marge_product_list"})
        EXPECT_EQ(number(std::string("SELECT count(*) FROM sqlite_master WHERE name='") + table + "'"), 1)
            << table;
    // Six matching rows mean that each orb kind starts with none owned and no collection time.
    EXPECT_EQ(number("SELECT count(*) FROM my_orb WHERE orb_number=0 AND collcet_time_stamp=0"), 6);

    EXPECT_FALSE(app()->newLookPending);
    // With no version stored the start counts as coming from 1.0, hence 10000, although the player
    // is written by 1.2.59.
    EXPECT_EQ(app()->previousVersionCode, 10000);
    EXPECT_EQ(app()->currentVersionCode, 10259);
    // The settings keep the version as text; the numeric code is worked out from it at the next
    // start.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("lastDBUpdateVersion"), "1.2.59");
    EXPECT_FALSE(app()->completionHandler) << "the handler is cleared once called";

    // The billing start and analytics calls are made on the worker.
    auto billing = java::Bridge::callsOf("InAppPurchase", "initInApp");
    // An assertion, since the next line reads the first element and must not do so on an empty
    // list.
    ASSERT_EQ(billing.size(), 1u);
    EXPECT_FALSE(billing[0].onEngineThread);
    EXPECT_EQ(java::Bridge::callsOf("FirebaseManager", "initFireAnalytics").size(), 1u);
    EXPECT_EQ(java::Bridge::callsOf("FirebaseManager", "initRemoteConfig").size(), 1u);
    EXPECT_EQ(java::Bridge::callsOf("VELKGoogleAnalytics", "initGoogleAnalytics").size(), 1u);
    // Other events may be logged during the load as well, so it is enough that one call carries
    // exactly these arguments.
    bool startEvent = false;
    for (const auto& call : java::Bridge::callsOf("FirebaseManager", "logAnalyticEvent"))
        startEvent |= call.args == std::vector<std::string>{"gaeAppStart", "0", "0", "1"};
    EXPECT_TRUE(startEvent);

    // Each stage shows in the log, in the order of the load.
    std::vector<std::string> stages = {"load: start",
                                       "load: billing start",
                                       "initInApp-cpp",
                                       "load: reference database copied",
                                       "load: player database created from the shipped copy",
                                       "load: player database opened",
                                       "lastDBUpdateVersion----------1 10000",
                                       "currentAppVersion 10259 lastDBUpdateVersion 10000 ",
                                       "load: new player",
                                       "load: new player's island written",
                                       "load: player 1 at level 1",
                                       "load: schema update",
                                       "load: analytics and remote configuration start",
                                       "load: lists filled",
                                       "load: done"};
    const auto& lines = engine::Log::lines();
    // The position carries over from stage to stage and never goes back, which is what turns a
    // search for lines into a check of their order. Other lines may stand between two stages.
    size_t at = 0;
    for (const auto& stage : stages) {
        while (at < lines.size() && lines[at].find(stage) != 0)
            ++at;
        // Once a stage is not found the position stays at the end and every later stage fails too,
        // so the first message names the real gap.
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << stage;
    }
}

// Follows the hand-over between threads: the load and its handler run on the worker, and the
// handler passes the reading of the lists to the engine thread.
TEST_F(StartupTest, HandlerRunsOnTheWorkerAndTheEngineThreadSeesTheLists) {
    launch();
    std::thread::id handlerThread;
    size_t islandsSeen = 0;
    GameApplication* game = app();
    // The lambdas hold references to locals of this test. They stay valid because the test waits
    // for the worker and then runs a frame before it returns.
    game->setCompletionHandler([&](bool loaded) {
        handlerThread = std::this_thread::get_id();
        // A failed load queues nothing, so islandsSeen would stay 0 and the last check would fail.
        if (loaded) engine::runOnEngineThread([&] { islandsSeen = game->islands.size(); });
    });
    engine::startBackgroundThread([game] { game->loadAllData(); });
    // handlerThread is written on the worker, so it may be read only after this wait.
    engine::waitForBackgroundThreads();
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    // The function queued for the engine thread gets its turn in this frame; islandsSeen is not
    // checked before it.
    run->frame();
    EXPECT_EQ(islandsSeen, 7u);
}

TEST_F(StartupTest, NewPlayerDetails) {
    ASSERT_EQ(start(1), true);
    // Both visit times equal kStartClock exactly, which works only because the tests start from a
    // set clock and not the real time.
    EXPECT_EQ(
        rows("SELECT experience, levelid, visitat, visitat_neighbour, landid, max_population, uext2, uext3, "
             "uext4, uext5, uext6 FROM users"),
        (Rows{{"0", "1", std::to_string(kStartClock), std::to_string(kStartClock), "1", "5", "0", "0", "0",
               "0", "0"}}));
    // The first habitat's income is due at once; the second starts now.
    EXPECT_EQ(text("SELECT collect_time_stamp FROM my_product WHERE productid=5001"),
              std::to_string(kStartClock - 6000));
    EXPECT_EQ(text("SELECT collect_time_stamp FROM my_product WHERE productid=5002"),
              std::to_string(kStartClock));
    // The dragon names its habitat's row, not its product.
    const std::string habitatRow = text("SELECT my_productid FROM my_product WHERE productid=5001");
    EXPECT_EQ(text("SELECT my_product_id FROM my_product WHERE productid=3001"), habitatRow);
    // Guards the check above: if row id and product id happened to be equal, it could not tell
    // which of the two the dragon stores.
    EXPECT_NE(habitatRow, "5001");
    // The fighter points to the dragon's row in my_product, as the dragon points to its habitat's.
    // Its powers text "8001-1" is one power id followed by the mark for usable.
    EXPECT_EQ(
        rows("SELECT my_productid, productid, fighter_name, fighter_level, hp, stamina, powers, perks, "
             "ownership, team_info, battleid, fighter_order, win_loose_count, ext1, ext9 FROM my_fighter"),
        (Rows{{text("SELECT my_productid FROM my_product WHERE productid=3001"), "3001", "Pebble", "5", "0",
               "0", "8001-1", "0", "1", "0", "0", "0", "0", "0", "0"}}));
    // Every spare text of the new rows is "0", and nothing is in the inventory.
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE my_product_id='0' OR productid=3001"), 125);
    // The nine texts are joined so that one comparison covers them: a "1" in ext3 alone would give
    // '001000000' and the row would be counted.
    EXPECT_EQ(
        number("SELECT count(*) FROM my_product WHERE ext1||ext2||ext3||ext4||ext5||ext6||ext7||ext8||ext9 "
               "<> '000000000'"),
        0);
    // Obstacles are written at level 0, unlike the buildings, which start at 4.
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065 AND my_level<>0"),
              0);
    auto* settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings->getFloatForKey("EffectsVolume"), 1.0f);
    EXPECT_EQ(settings->getFloatForKey("BgVolume"), 1.0f);
}

// The expected island of one build variant. Rows are listed in the order they are written, because
// the test reads them back by ascending row id.
struct VariantCase {
    int variant;
    Rows defaults;  // productid, x, y of the default products in the order written
    Rows specials;
    int obstacles;
};
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << "variant " << c.variant;
}

// Takes its parameter through the interface because StartupTest already brings the gtest base
// class.
class NewPlayerVariantTest : public StartupTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(NewPlayerVariantTest, IslandLayoutOfTheVariant) {
    const VariantCase& c = GetParam();
    ASSERT_EQ(start(c.variant), true);
    // Product 4301 is asked for in every variant, so a main layout that wrongly contained it would
    // show an extra row.
    EXPECT_EQ(rows("SELECT productid, tileposx, tileposy FROM my_product WHERE productid IN "
                   "(5001,5002,3001,4301,1002,111,121) ORDER BY my_productid"),
              c.defaults);
    EXPECT_EQ(
        rows("SELECT productid, tileposx, tileposy FROM my_product WHERE productid IN (131,132,133) ORDER "
             "BY my_productid"),
        c.specials);
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065"), c.obstacles);
    // The obstacles are the variant's field, row for row.
    const Rows field = fieldFromFixture(c.variant);
    // Checks the fixture file against the case first, so a missing or shortened file is reported
    // as such and not as a long difference between rows.
    ASSERT_EQ(field.size(), static_cast<size_t>(c.obstacles));
    // The field is written in the order of the file, so sorting by row id lines up each database
    // row with its line.
    EXPECT_EQ(
        rows("SELECT productid, tileposx, tileposy FROM my_product WHERE productid BETWEEN 9001 AND 9065 "
             "ORDER BY my_productid"),
        field);
}

// Used by variants 1 and 5, which differ only in their special buildings.
const Rows kMainDefaults = {{"5001", "126", "144"}, {"5002", "138", "136"}, {"3001", "0", "0"},
                            {"1002", "128", "119"}, {"111", "120", "130"},  {"121", "148", "129"}};
// Used by variants 2 and 3. Product 4301 comes between the dragon and the farm plot, so it is also
// written in that place.
const Rows kMonsterDefaults = {{"5001", "175", "192"}, {"5002", "172", "174"}, {"3001", "0", "0"},
                               {"4301", "165", "157"}, {"1002", "199", "206"}, {"111", "198", "165"},
                               {"121", "191", "185"}};

// Variant 4 has tiles of its own for its buildings but the same 103 obstacles as 2 and 3. Variant
// 5 is laid out like 1 with only the first special building, 131.
INSTANTIATE_TEST_SUITE_P(
    Variants, NewPlayerVariantTest,
    ::testing::Values(
        VariantCase{
            1, kMainDefaults, {{"131", "198", "123"}, {"132", "225", "146"}, {"133", "194", "144"}}, 116},
        VariantCase{
            2, kMonsterDefaults, {{"131", "271", "174"}, {"132", "264", "202"}, {"133", "255", "175"}}, 103},
        VariantCase{
            3, kMonsterDefaults, {{"131", "271", "174"}, {"132", "264", "202"}, {"133", "255", "175"}}, 103},
        VariantCase{4,
                    {{"5001", "218", "239"},
                     {"5002", "230", "245"},
                     {"3001", "0", "0"},
                     {"4301", "208", "225"},
                     {"1002", "249", "244"},
                     {"111", "215", "218"},
                     {"121", "230", "232"}},
                    {{"131", "289", "201"}, {"132", "283", "235"}, {"133", "272", "200"}},
                    103},
        VariantCase{5, kMainDefaults, {{"131", "198", "123"}}, 116}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.variant); });

// The expected shape of one obstacle field: number of tiles, the lowest and highest tile on each
// axis, and how often each product id occurs. The counts add up to rows, so a changed field needs
// both updated.
struct FieldCase {
    int variant;
    size_t rows;
    int minX, maxX, minY, maxY;
    std::map<int, int> counts;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "variant " << c.variant;
}

// Reads the built-in table directly, without a database or a start, so a failure here points at
// the table and not at the code that writes it.
class ObstacleFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ObstacleFieldTest, FieldHasItsCountsRangesAndNoSharedTile) {
    const FieldCase& c = GetParam();
    const auto& field = defaultObstaclesForVariant(c.variant);
    ASSERT_EQ(field.size(), c.rows);
    std::map<int, int> counts;
    std::set<std::pair<int, int>> tiles;
    // The minima start far above the tiles and the maxima below them, so the first tile replaces
    // all four. An empty field never gets here because of the size check.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (const DefaultTile& tile : field) {
        ++counts[tile.productId];
        // insert reports false when the tile is already in the set, so a second obstacle on the
        // same tile fails with its coordinates.
        EXPECT_TRUE(tiles.insert({tile.tileX, tile.tileY}).second) << tile.tileX << "," << tile.tileY;
        minX = std::min(minX, tile.tileX);
        maxX = std::max(maxX, tile.tileX);
        minY = std::min(minY, tile.tileY);
        maxY = std::max(maxY, tile.tileY);
    }
    // Comparing whole maps also catches an id that is missing or unexpected, since only ids that
    // occur have an entry.
    EXPECT_EQ(counts, c.counts);
    // The parentheses around the vectors keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ((std::vector<int>{minX, maxX, minY, maxY}), (std::vector<int>{c.minX, c.maxX, c.minY, c.maxY}));
}

// One variant stands for each field: 1 for the main one with 116 tiles and 3 for the monster one
// with 103.
INSTANTIATE_TEST_SUITE_P(
    Fields, ObstacleFieldTest,
    ::testing::Values(
        FieldCase{
            1, 116, 39, 215, 44, 217, {{9001, 1}, {9003, 1}, {9005, 1}, {9006, 2}, {9007, 2}, {9008, 2},
                                       {9010, 2}, {9011, 1}, {9012, 1}, {9013, 4}, {9014, 7}, {9016, 2},
                                       {9017, 4}, {9018, 1}, {9019, 1}, {9020, 2}, {9021, 1}, {9022, 6},
                                       {9023, 2}, {9024, 2}, {9026, 1}, {9027, 3}, {9028, 3}, {9030, 2},
                                       {9031, 2}, {9032, 3}, {9034, 1}, {9035, 2}, {9036, 2}, {9037, 2},
                                       {9038, 2}, {9039, 2}, {9041, 3}, {9042, 1}, {9043, 1}, {9045, 2},
                                       {9046, 3}, {9047, 3}, {9048, 3}, {9049, 1}, {9050, 1}, {9051, 1},
                                       {9052, 1}, {9053, 2}, {9054, 5}, {9056, 2}, {9057, 3}, {9058, 3},
                                       {9059, 2}, {9060, 1}, {9061, 2}, {9063, 3}, {9064, 1}, {9065, 2}}},
        FieldCase{3,
                  103,
                  51,
                  288,
                  68,
                  273,
                  {{9001, 8},
                   {9002, 6},
                   {9003, 3},
                   {9004, 6},
                   {9005, 10},
                   {9006, 7},
                   {9007, 5},
                   {9008, 7},
                   {9009, 6},
                   {9010, 5},
                   {9011, 9},
                   {9012, 4},
                   {9013, 4},
                   {9014, 2},
                   {9015, 5},
                   {9016, 5},
                   {9017, 5},
                   {9018, 6}}}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.variant); });

TEST(FirstFighterPowers, FirstTwoPowersAreUsable) {
    // Builds a power list from bare ids. Only powerid is set, as the text is expected to depend on
    // the id and its place in the list.
    auto powers = [](std::vector<int> ids) {
        std::vector<std::unique_ptr<DBPowerInfo>> list;
        for (int id : ids) {
            list.push_back(DBPowerInfo::create());
            list.back()->powerid = id;
        }
        return firstFighterPowers(list);
    };
    // The mark depends on position: the first two powers get 1, each later one 0, and the entries
    // are joined with semicolons.
    EXPECT_EQ(powers({11, 12, 13}), "11-1;12-1;13-0");
    EXPECT_EQ(powers({8005}), "8005-1");
    // The ids come out in the order given and are not sorted, so the order of the list decides
    // which two are usable.
    EXPECT_EQ(powers({8005, 8003, 8012, 8001}), "8005-1;8003-1;8012-0;8001-0");
    // No powers give an empty text, with no separator or placeholder.
    EXPECT_EQ(powers({}), "");
}
