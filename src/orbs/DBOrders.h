// A row of the player's table orders: one ship order, from waiting through docked, filled and
// sailing to returned. The ship yard and the ship panel move an order through its statuses.
//
// Rules it keeps:
// - The orders model keeps one row in memory per order not yet returned when the run starts, and
//   hands out that row: the ship yard and the ship panel always see each other's changes (nobody
//   writes a stale copy back).
// - getCurrentOrder never leaves the player without a next order: with a docked, filled or
//   sailing order and none waiting, a new waiting one is made first.
// - A new order asks for orbs of levels 1 to max(level, 5), drawn by weight: the nearer an orb's
//   level to the player's, the likelier, and each draw halves the drawn orb's weight. With no
//   such orb there is no new order at all (logged once): nothing is stored and the ship waits.
// - Rows are never deleted by the game; a returned order is never current again.
// - An order's draws come from a source of its own, so that making an order changes no other
//   feature's draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DBOrbs;

class DBOrders {
  public:
    static constexpr int kWaiting = 0;
    static constexpr int kDocked = 1;
    static constexpr int kFilled = 2;
    static constexpr int kSailing = 3;
    static constexpr int kReturned = 4;

    DBOrders() = default;
    // Read by key; a missing row gives id 0, ints 0 and "0" texts.
    explicit DBOrders(int orderId);

    static std::unique_ptr<DBOrders> create();
    static std::unique_ptr<DBOrders> create(int orderId);

    // Stores every column but the key; orderid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    // Writes every column of the row with that id.
    void updateDatabase(int orderId);

    // The fill time for the player's level, as a duration text ("16h" up to level 10).
    static std::string getOrderTime();
    static std::string getOrderTime(int playerLevel);
    // Removes the row with that id from the table and from the orders model.
    static void deleteOrder(int orderId);
    // Every row of the table, read afresh, in table order (the caller owns them).
    static std::vector<std::unique_ptr<DBOrders>> getAllOrders();

    // A random draw: a uniformly distributed unsigned 32-bit number.
    using Random = std::function<uint32_t()>;
    // A new order's content for the player's level: exactly four texts, the line rewards, the
    // line experience, the complete reward and the lines; none when no orb fits the level.
    static std::vector<std::string> getOrderInfo();
    // The same over a pool of orbs (in pool order) with the draws given.
    static std::vector<std::string> getOrderInfo(int playerLevel, const std::vector<const DBOrbs*>& pool,
                                                 const Random& random);
    // The weight of an orb of `orbLevel` in the draw for a player of `playerLevel`.
    static int orbWeight(int playerLevel, int orbLevel);
    // The number of lines of an order, and the largest count a line asks for.
    static int lineCount(int playerLevel);
    // The gems of the complete reward, when it holds gems.
    static int chestGems(int playerLevel);

    // A new waiting order, stored; owned by the orders model. Null when no orb fits the level.
    static DBOrders* createNewOrder();
    // The ship's current order (owned by the orders model): the first docked, filled or sailing
    // one, else the first waiting one, else a new one; null when there is none and none can be
    // made.
    static DBOrders* getCurrentOrder();

    int orderid = 0;
    std::string order_name;
    std::string order_description;
    int order_type = 0;
    int64_t order_start_time = 0;
    std::string order_fill_time;
    std::string order_rewards;
    std::string order_experience;
    std::string order_complete_reward;
    std::string order_values;
    std::string my_order_values;
    int order_status = 0;
    std::string ext1;
    std::string ext2;
    std::string ext3;
    std::string ext4;
    std::string ext5;
    std::string ext6;
    std::string ext7;
    std::string ext8;
    std::string ext9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.orderid), f(r.order_name), f(r.order_description), f(r.order_type), f(r.order_start_time);
        f(r.order_fill_time), f(r.order_rewards), f(r.order_experience), f(r.order_complete_reward);
        f(r.order_values), f(r.my_order_values), f(r.order_status), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBOrders&) const = default;
};
