// The ship's orders: which order is current, the waiting order that is always ready behind it,
// and the fill time by the player's level.
#include <gtest/gtest.h>

#include "core/GlobalConstants.h"
#include "core/db/DBUserInfo.h"
#include "core/db/DbFixture.h"
#include "island/Objects.h"
#include "orbs/DBOrders.h"

namespace {

class OrdersTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        addUser(0, 1);
        for (const std::string& sql : GlobalConstants::TableDefinitions)
            exec(user(), sql);
    }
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
    EXPECT_EQ(
        text(user(), "SELECT order_values || my_order_values || order_complete_reward || ext9 FROM orders"),
        "0000");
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
    EXPECT_EQ(DBOrders::getCurrentOrder(), order);
    auto stored = DBOrders::create(order->orderid);
    EXPECT_EQ(*stored, *order);
    // The docked order has a waiting one behind it.
    EXPECT_EQ(rows(), 2);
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
        EXPECT_EQ(Objects::getStringTimeInSecond(DBOrders::getOrderTime(c.level)), c.seconds);
    }
    EXPECT_EQ(DBOrders::getOrderTime(1), "16h");
}

}  // namespace
