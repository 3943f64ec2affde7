// The ship's orders: which order is current, the waiting order that is always ready behind it,
// the fill time by the player's level, and what a new order asks for and pays.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/ResourceString.h"
#include "core/db/DBUserInfo.h"
#include "core/db/DbFixture.h"
#include "engine/log.h"
#include "island/Objects.h"
#include "orbs/DBOrbs.h"
#include "orbs/DBOrders.h"

namespace {

// The draws a test scripts, in order; 0 once they run out.
struct Draws {
    // Consumed from the front, one entry per draw. An empty queue gives 0, which picks the first
    // orb of the pool and a count of one.
    std::deque<uint32_t> next;
    uint32_t operator()() {
        if (next.empty()) return 0;
        const uint32_t r = next.front();
        next.pop_front();
        return r;
    }
};

// An orb in memory only, with just the fields that the order maker's tests set; it never touches
// the orbs table.
std::unique_ptr<DBOrbs> orb(int id, int level, const std::string& rewards = "1,10", int experience = 2) {
    auto row = std::make_unique<DBOrbs>();
    row->orbid = id;
    row->levelid = level;
    row->orb_rewards = rewards;
    row->orb_experience = experience;
    return row;
}

std::vector<std::string> split(const std::string& text, const char* separator) {
    return GameApplication::componentSeparatedByString(text, separator);
}

class OrdersTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        addUser(0, 1);
        // Creates the player's tables, orders among them, from the game's own definitions, so the
        // tests run against the real columns and defaults.
        for (const std::string& sql : GlobalConstants::TableDefinitions)
            exec(user(), sql);
        exec(reference(),
             "CREATE TABLE IF NOT EXISTS orbs (orbid INTEGER PRIMARY KEY, orb_name TEXT, levelid INTEGER, "
             "element_ids TEXT, gather_cost TEXT, orb_info TEXT, gather_time TEXT, region INTEGER, "
             "orb_rewards TEXT, orb_experience INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 "
             "TEXT, "
             "ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT)");
        // The table may already exist with rows of its own; clearing it leaves the three orbs
        // below as the whole pool.
        exec(reference(), "DELETE FROM orbs");
        // Levels 1, 4 and 9: for a level 1 player, who draws from levels 1 to 5, the first two are
        // in the pool and the third is not.
        addOrb(1, 1, "1,100;0,5", 3);
        addOrb(2, 4, "3,20", 4);
        addOrb(3, 9, "1,50", 5);
    }
    void addOrb(int id, int level, const std::string& rewards, int experience) {
        exec(reference(), "INSERT INTO orbs VALUES (" + std::to_string(id) + ", 'Orb', " +
                              std::to_string(level) + ", '1', '1,50', '0', '2m', 1, '" + rewards + "', " +
                              std::to_string(experience) + ", '0', '0', '0', '0', '0', '0', '0', '0', '0')");
    }
    // Writes the row straight into the table, past DBOrders, so any mix of statuses can be set up.
    // In a fresh table the orderid is the row's position, counted from 1.
    void addOrder(int status) {
        exec(user(),
             "INSERT INTO orders (order_name, order_start_time, order_fill_time, order_status) VALUES "
             "('Name', 0, '16h', " +
                 std::to_string(status) + ")");
    }
    int rows() { return number(user(), "SELECT COUNT(*) FROM orders"); }
};

TEST_F(OrdersTest, AnEmptyTableGetsOneWaitingOrderOfSixteenHoursAtLevelOne) {
    DBOrders* order = DBOrders::getCurrentOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(order->orderid, 1);
    EXPECT_EQ(order->order_status, DBOrders::kWaiting);
    EXPECT_EQ(order->order_start_time, 0);
    EXPECT_EQ(order->order_fill_time, "16h");
    EXPECT_EQ(order->order_name, "Name");
    EXPECT_EQ(order->order_description, "Description");
    EXPECT_EQ(order->order_type, 1);
    EXPECT_EQ(text(user(), "SELECT ext1 || ext9 FROM orders"), "00");
    // Level 1 draws from the orbs of levels 1 to 5: two lines of one or two orbs each, none filled.
    const auto values = split(order->order_values, "-");
    const auto filled = split(order->my_order_values, "-");
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(split(order->order_rewards, "-").size(), 2u);
    EXPECT_EQ(split(order->order_experience, "-").size(), 2u);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto line = split(values[i], ",");
        ASSERT_EQ(line.size(), 3u);
        // A line reads type, orb, count. Orb 3 is of level 9 and so must never turn up here.
        EXPECT_EQ(line[0], "1");
        EXPECT_TRUE(line[1] == "1" || line[1] == "2") << values[i];
        EXPECT_TRUE(line[2] == "1" || line[2] == "2") << values[i];
        // The filled list repeats the type and the orb of its line and starts the count at 0.
        EXPECT_EQ(filled[i], "1," + line[1] + ",0");
    }
    EXPECT_EQ(ResourceString::items(order->order_complete_reward).size(), 3u);
    // The order returned and the row stored must be the same draw, not two separate ones.
    EXPECT_EQ(text(user(), "SELECT order_values FROM orders"), order->order_values);
    // The same row again, nothing more written.
    EXPECT_EQ(DBOrders::getCurrentOrder(), order);
    EXPECT_EQ(rows(), 1);
}

TEST_F(OrdersTest, TheCurrentOrderIsTheFirstUnderWayElseTheFirstWaitingAndOneAlwaysWaits) {
    struct Case {
        std::vector<int> statuses;
        int currentId;
        int rowsAfter;
    } cases[] = {{{4, 4, 1}, 3, 4}, {{4, 0, 0}, 2, 3}, {{4, 3, 0, 2}, 2, 4}, {{4, 4}, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.statuses));
        // Building the fixture anew for each case empties the table and starts the ids at 1 again,
        // which the expected ids rely on.
        TearDown();
        SetUp();
        for (int status : c.statuses)
            addOrder(status);
        DBOrders* order = DBOrders::getCurrentOrder();
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->orderid, c.currentId);
        EXPECT_EQ(rows(), c.rowsAfter);
    }
}

TEST_F(OrdersTest, TheShipYardAndThePanelShareOneRowAndItIsWrittenBackWhole) {
    addOrder(0);
    DBOrders* order = DBOrders::getCurrentOrder();
    order->order_status = DBOrders::kDocked;
    order->order_start_time = 1234;
    order->my_order_values = "1,2,0";
    order->updateDatabase(order->orderid);
    // The order now docked stays current and keeps its address. This call also adds the waiting
    // order that the row count below expects.
    EXPECT_EQ(DBOrders::getCurrentOrder(), order);
    // Reads a separate copy from the table, so comparing the two objects shows that the update
    // wrote the changed fields and kept the others.
    auto stored = DBOrders::create(order->orderid);
    EXPECT_EQ(*stored, *order);
    // The docked order has a waiting one behind it.
    EXPECT_EQ(rows(), 2);
    // An unknown id gives an object with zeros and "0" texts rather than null, so callers tell it
    // by its orderid of 0.
    auto missing = DBOrders::create(99);
    EXPECT_EQ(missing->orderid, 0);
    EXPECT_EQ(missing->order_fill_time, "0");
}

TEST_F(OrdersTest, TheFillTimeGrowsWithThePlayersLevel) {
    const struct {
        int level;
        int seconds;
    } cases[] = {{1, 57600},  {10, 57600}, {11, 57624}, {21, 57648},
                 {31, 57672}, {50, 57696}, {51, 57720}, {0, 57720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Compared in seconds, so the way the text spells the longer times is left free; only
        // level 1's "16h" is fixed below.
        EXPECT_EQ(Objects::getStringTimeInSecond(DBOrders::getOrderTime(c.level)), c.seconds);
    }
    EXPECT_EQ(DBOrders::getOrderTime(1), "16h");
}

TEST_F(OrdersTest, TheOrderSizeAndTheChestGemsGrowWithTheLevel) {
    const struct {
        int level, lines, gems, fill;
    } cases[] = {{1, 2, 5, 57600},    {5, 2, 5, 57600},   {10, 2, 5, 57600},  {11, 4, 8, 57624},
                 {15, 4, 8, 57624},   {16, 6, 12, 57624}, {21, 8, 20, 57648}, {30, 10, 25, 57648},
                 {31, 12, 30, 57672}, {51, 12, 30, 57720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(DBOrders::lineCount(c.level), c.lines);
        EXPECT_EQ(DBOrders::chestGems(c.level), c.gems);
        EXPECT_EQ(Objects::getStringTimeInSecond(DBOrders::getOrderTime(c.level)), c.fill);
    }
    // The weights by the distance of the orb's level below the player's; orbs above weigh 30.
    const struct {
        int level;
        std::vector<int> weights;
    } weights[] = {{5, {60, 70, 80, 90, 100}},
                   {3, {80, 90, 100, 30, 30}},
                   {12, {30, 30, 30, 30, 30}},
                   {7, {30, 50, 60, 70, 80}}};
    for (const auto& c : weights) {
        SCOPED_TRACE(c.level);
        for (int orbLevel = 1; orbLevel <= 5; ++orbLevel)
            EXPECT_EQ(DBOrders::orbWeight(c.level, orbLevel), c.weights[static_cast<size_t>(orbLevel - 1)]);
    }
}

TEST_F(OrdersTest, TheDrawWalksTheWeightsHalvesTheDrawnOrbAndPaysTheChest) {
    // Level 1: both orbs of level 1 weigh 100, T = 200 for every draw.
    auto a = orb(7, 1, "1,3", 4);
    // Two rewards, one of them with an amount of zero: the zero part has to stay in the line's
    // text as "3,0".
    auto b = orb(8, 1, "1,1;3,0", 1);
    // The order of the pool matters: the walk starts at the first orb and falls back to it when it
    // runs past the last.
    const std::vector<const DBOrbs*> pool = {a.get(), b.get()};
    struct Case {
        const char* name;
        // Each line takes two draws, first the orb and then the count; one more draw at the end
        // chooses between food and gems.
        std::vector<uint32_t> draws;
        // In order: the rewards of each line, its experience, the chest, and the lines. Rewards
        // and experience are multiplied by the count, so two of a give "1,6" and 8. The chest
        // starts with the summed experience, 8 + 1 = 9.
        std::vector<std::string> content;
    } cases[] = {
        // 0 draws a; count 1 + 1. a weighs 50 now: 150 walks past it to b (100 <= 100); count 1.
        // S = 3 x 2 + 1 = 7 pays 3 coins and, with the last bit clear, 1 food.
        {"coins and food", {0, 1, 150, 0, 0}, {"1,6-1,1;3,0", "8-1", "0,9;1,3;3,1", "1,7,2-1,8,1"}},
        {"coins and gems", {0, 1, 150, 0, 1}, {"1,6-1,1;3,0", "8-1", "0,9;1,3;2,5", "1,7,2-1,8,1"}},
        // Once a weighs 50, 199 passes 50 and 100 and falls back to the first orb: a again.
        {"past the last orb", {0, 0, 199, 0, 0}, {"1,3-1,3", "4-4", "0,8;1,3;3,1", "1,7,1-1,7,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draws draws{std::deque<uint32_t>(c.draws.begin(), c.draws.end())};
        // Passed by reference, so every draw is taken from this one queue and not from copies of
        // it.
        EXPECT_EQ(DBOrders::getOrderInfo(1, pool, std::ref(draws)), c.content);
    }
    // A pool of one orb asks for it on every line; counts run 1 to K (12 at level 31).
    auto only = orb(9, 1);
    // The draws 5, 7 and 3 choose the orb, and 11, 23 and 0 the counts: 11 and 23 both leave 11
    // when divided by 12, which gives 12, and 0 gives 1. After three lines the queue is empty, and
    // the other nine lines get a count of 1.
    Draws draws{{5, 11, 7, 23, 3, 0}};
    const auto content = DBOrders::getOrderInfo(31, {only.get()}, std::ref(draws));
    ASSERT_EQ(content.size(), 4u);
    const auto lines = split(content[3], "-");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "1,9,12");
    EXPECT_EQ(lines[1], "1,9,12");
    for (size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "1,9,1") << i;
}

TEST_F(OrdersTest, WithNoOrbToAskForNoOrderIsMadeAndTheShipWaits) {
    exec(reference(), "DELETE FROM orbs");
    // Remembers where the log stands, so only lines written by the calls below are counted.
    const size_t from = engine::Log::size();
    EXPECT_TRUE(DBOrders::getOrderInfo().empty());
    EXPECT_EQ(DBOrders::getCurrentOrder(), nullptr);
    // Asked a second time because a caller may ask again and again: the answer stays null, and the
    // log must not fill up with the same note.
    EXPECT_EQ(DBOrders::getCurrentOrder(), nullptr);
    EXPECT_EQ(rows(), 0);
    size_t said = 0;
    for (size_t i = from; i < engine::Log::lines().size(); ++i)
        said += engine::Log::lines()[i].find("no new ship order") != std::string::npos;
    EXPECT_EQ(said, 1u);
    // Only orbs above the pool's levels: none either.
    addOrb(4, 6, "1,10", 1);
    EXPECT_EQ(DBOrders::createNewOrder(), nullptr);
    // A docked order with none to wait behind it stays current.
    TearDown();
    SetUp();
    // SetUp has put the three orbs back, so they must be removed again before the docked order is
    // added.
    exec(reference(), "DELETE FROM orbs");
    addOrder(1);
    DBOrders* docked = DBOrders::getCurrentOrder();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->order_status, DBOrders::kDocked);
    // The failed attempt to make a waiting order leaves no half-made row behind.
    EXPECT_EQ(rows(), 1);
}

TEST_F(OrdersTest, BrokenOrbRewardsGiveOrdersThatReadBackLineByLine) {
    const struct {
        const char* rewards;
        int experience;
        const char* lineReward;
    } cases[] = {{"", 3, ""},       {"1", 3, ""},    {"a,b", 3, ""},         {"1,50;2", 3, "1,50"},
                 {"10x", 3, ""},    {"1,-5", 3, ""}, {"1,2,3-x-", 3, "1,2"}, {"1,999999,1", 3, "1,999999"},
                 {"1,5", -4, "1,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewards);
        auto broken = orb(5, 1, c.rewards, c.experience);
        // No draws are scripted, so each one is 0: orb 5 with a count of 1 on both lines, and a
        // reward equal to what was kept of the text.
        Draws draws;
        const auto content = DBOrders::getOrderInfo(1, {broken.get()}, std::ref(draws));
        ASSERT_EQ(content.size(), 4u);
        // Two lines of one orb each, whatever the rewards say.
        EXPECT_EQ(content[3], "1,5,1-1,5,1");
        // An empty reward still leaves its place, giving "-" for two lines, so the lists stay in
        // step with each other.
        EXPECT_EQ(content[0], std::string(c.lineReward) + "-" + c.lineReward);
        // A negative experience counts as 0; a minus sign in the list would be read as a separator
        // between lines.
        const std::string experience = std::to_string(std::max(c.experience, 0));
        EXPECT_EQ(content[1], experience + "-" + experience);
        // The chest keeps its three parts even when the lines pay no coins at all.
        EXPECT_EQ(split(content[2], ";").size(), 3u);
    }
}

}  // namespace
