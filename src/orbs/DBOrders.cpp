/*
 * Makes ship orders by weighted draw, stores them in the table orders and picks the one the ship
 * works on. getCurrentOrder scans the rows of one shared model and turns to createNewOrder when no
 * order waits; that takes four texts from getOrderInfo, fills a row with them, inserts it and
 * appends it to the model. The model loads itself on first use and owns the rows whose pointers
 * are handed out. A change made through such a pointer reaches the table through updateDatabase.
 */
#include "orbs/DBOrders.h"

#include <algorithm>
#include <random>
#include <set>

#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/StoredNumbers.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "island/Objects.h"
#include "orbs/DBOrbs.h"

namespace {

// Every order row of this run that has not returned, in table order, read once.
struct OrdersModel {
    // Set before the rows are read, so the query runs once even when it finds nothing.
    bool loaded = false;
    // getCurrentOrder tries again at each call while no orb fits; this keeps the log to one
    // message.
    bool emptyPoolLogged = false;
    // Held by pointer: when the vector grows, the rows stay where they are and the addresses
    // handed out remain valid until deleteOrder erases the row.
    std::vector<std::unique_ptr<DBOrders>> rows;
    // The orders draw from a source of their own, so that a new order leaves the draws of every
    // other feature as they were; it starts from the run's seed and the clock of its first order.
    bool seeded = false;
    std::mt19937 draws;
};

// The 4 in the query is kReturned, and IS NOT also keeps a row whose status is NULL, which a plain
// inequality would drop. An order that turns to returned during the run stays in the rows, so
// readers still have to test the status.
OrdersModel& model() {
    static engine::Singleton<OrdersModel> slot("DBOrders");
    OrdersModel& m = *slot.get();
    if (!m.loaded) {
        m.loaded = true;
        m.rows.clear();
        // A returned order is never current again: only the others are read.
        for (int id :
             db::loadIds(db::userDatabase(), "SELECT orderid FROM orders WHERE order_status IS NOT 4"))
            m.rows.push_back(DBOrders::create(id));
    }
    return m;
}

// Gives 0 without a user; the pool then still spans levels 1 to 5, as its upper limit is
// max(level, 5).
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

// The key joins orb and text: orb 7 with experience -5 is remembered as "7:-5". After 256
// different keys nothing more is logged, which bounds the set.
void logNegativeOnce(int orbId, const std::string& item) {
    static std::set<std::string> logged;
    if (logged.size() < 256 && logged.insert(std::to_string(orbId) + ":" + item).second)
        engine::log("DBOrders: orb %d pays a negative amount \"%s\" in its orders; passed over", orbId,
                    item.c_str());
}

// An empty part keeps its separator: "" and "1,5" joined by "-" give "-1,5". The lists of an order
// rely on this to stay aligned line by line.
template <class List>
std::string joined(const List& parts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

}  // namespace

DBOrders::DBOrders(int orderId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM orders WHERE orderid=?", orderId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBOrders> DBOrders::create() {
    return std::make_unique<DBOrders>();
}

std::unique_ptr<DBOrders> DBOrders::create(int orderId) {
    return std::make_unique<DBOrders>(orderId);
}

void DBOrders::insertIntoDatabase() {
    // The placeholders go by position, so the columns stand in the order of eachColumn without its
    // key.
    orderid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO orders (order_name,order_description,order_type,order_start_time,"
                      "order_fill_time,order_rewards,order_experience,order_complete_reward,order_values,"
                      "my_order_values, order_status,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The row written is the one named by the argument, not by the object's own orderid.
void DBOrders::updateDatabase(int orderId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE orders SET order_name=?,order_description=?,order_type=?,order_start_time=?,"
        "order_fill_time=?,order_rewards=?,order_experience=?,order_complete_reward=?,order_values=?,"
        "my_order_values=?, order_status=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,"
        "ext9=? WHERE orderid=?",
        1, orderId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

// A pointer to this row obtained earlier from getCurrentOrder or createNewOrder is dangling
// afterwards.
void DBOrders::deleteOrder(int orderId) {
    db::runWrite(db::userDatabase(), "DELETE FROM orders WHERE orderid=?", {orderId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
    auto& rows = model().rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [orderId](const auto& row) { return row->orderid == orderId; }),
               rows.end());
}

// Returned orders are included here, unlike in the model. The objects are separate from the
// model's, so a change to one is not seen by getCurrentOrder.
std::vector<std::unique_ptr<DBOrders>> DBOrders::getAllOrders() {
    return db::loadRows<DBOrders>(db::loadIds(db::userDatabase(), "SELECT orderid FROM orders"));
}

// An orb above the player's level gives a negative difference and takes the default: level 3
// against orb level 5 weighs 30. No weight is 0, so a pool with orbs has a positive total.
int DBOrders::orbWeight(int level, int orbLevel) {
    switch (level - orbLevel) {
        case 0:
            return 100;
        case 1:
            return 90;
        case 2:
            return 80;
        case 3:
            return 70;
        case 4:
            return 60;
        case 5:
            return 50;
        default:
            return 30;
    }
}

// Levels below 1 fall through to the last value together with those above 30. At level 12 an order
// has 4 lines, each asking for 1 to 4 orbs.
int DBOrders::lineCount(int level) {
    if (level >= 1 && level <= 10) return 2;
    if (level >= 11 && level <= 15) return 4;
    if (level >= 16 && level <= 20) return 6;
    if (level >= 21 && level <= 25) return 8;
    if (level >= 26 && level <= 30) return 10;
    return 12;
}

int DBOrders::chestGems(int level) {
    if (level >= 1 && level <= 10) return 5;
    if (level >= 11 && level <= 15) return 8;
    if (level >= 16 && level <= 20) return 12;
    if (level >= 21 && level <= 25) return 20;
    if (level >= 26 && level <= 30) return 25;
    return 30;
}

// Uses two draws per line, orb then count, and one last draw for the chest, so the same sequence
// of draws over the same pool gives the same order.
std::vector<std::string> DBOrders::getOrderInfo(int level, const std::vector<const DBOrbs*>& pool,
                                                const Random& random) {
    std::vector<int> weights;
    long long total = 0;
    for (const DBOrbs* orb : pool) {
        weights.push_back(orbWeight(level, orb->levelid));
        total += weights.back();
    }
    // The empty result is how createNewOrder learns that no order can be made; it also keeps the
    // modulo below from dividing by zero.
    if (pool.empty() || total <= 0) return {};

    const int lines = lineCount(level);
    std::vector<std::string> values, rewards, experience;
    long long rewardSum = 0;
    long long experienceSum = 0;
    for (int line = 0; line < lines; ++line) {
        // The total stays that of the full weights: a draw past the halved ones falls back to
        // the first orb.
        long long r = random() % static_cast<unsigned long long>(total);
        size_t chosen = 0;
        // With weights 100 and 90 the total is 190, and a draw of 150 leaves 50 after the first
        // orb and picks the second. Once the second is halved to 45, the same draw passes both and
        // falls back to the first.
        for (size_t i = 0; i < weights.size(); ++i) {
            if (r <= weights[i]) {
                chosen = i;
                break;
            }
            r -= weights[i];
        }
        // Halving makes a repeat less likely but does not exclude it: an orb may stand on several
        // lines, and a pool of one orb fills them all.
        weights[chosen] /= 2;
        const int count = static_cast<int>(random() % static_cast<uint32_t>(lines)) + 1;
        const DBOrbs* orb = pool[chosen];

        // Lines are joined by "-": a negative amount could not be read back, and a reward is a gain.
        std::vector<std::string> items;
        for (const ResourceString::Item& item : ResourceString::items(orb->orb_rewards)) {
            if (item.amount < 0) {
                logNegativeOnce(orb->orbid, item.text);
                continue;
            }
            // An item of type 1 and amount 50 on a line asking for 3 orbs becomes "1,150" and adds
            // 150 to the sum.
            const int amount = db::clampedProduct(item.amount, count);
            items.push_back(std::to_string(item.type) + "," + std::to_string(amount));
            rewardSum += amount;
        }
        // Added even when no item is left, so that the same position in the three lists means the
        // same line.
        rewards.push_back(joined(items, ";"));
        if (orb->orb_experience < 0) logNegativeOnce(orb->orbid, std::to_string(orb->orb_experience));
        const int lineExperience = db::clampedProduct(std::max(orb->orb_experience, 0), count);
        experience.push_back(std::to_string(lineExperience));
        experienceSum += lineExperience;
        values.push_back("1," + std::to_string(orb->orbid) + "," + std::to_string(count));
    }

    // With experience 120 and rewards 450 the chest starts "0,120;1,225;". An odd draw then adds
    // the gems, "2,5" at level 5, an even one "3,112", as 450 / 4 is cut to 112.
    const int x = db::clampToInt(experienceSum);
    const int s = db::clampToInt(rewardSum);
    std::string chest = "0," + std::to_string(x) + ";1," + std::to_string(s / 2) + ";";
    chest += (random() & 1u) ? "2," + std::to_string(chestGems(level)) : "3," + std::to_string(s / 4);
    return {joined(rewards, "-"), joined(experience, "-"), chest, joined(values, "-")};
}

std::vector<std::string> DBOrders::getOrderInfo() {
    const int level = playerLevel();
    const int highest = std::max(level, 5);
    const std::vector<std::unique_ptr<DBOrbs>> orbs = DBOrbs::loadOrbsFromDbForLevel(1, highest);
    // Borrowed pointers: orbs has to outlive the call that reads the pool.
    std::vector<const DBOrbs*> pool;
    for (const auto& orb : orbs)
        pool.push_back(orb.get());
    OrdersModel& m = model();
    if (!m.seeded) {
        m.seeded = true;
        m.draws = engine::randomStream(static_cast<uint64_t>(GameApplication::getTime()) ^ 0x0bd35u);
    }
    // Captured by reference, so the next order continues the sequence instead of repeating it.
    return getOrderInfo(level, pool, [&m] { return static_cast<uint32_t>(m.draws()); });
}

std::string DBOrders::getOrderTime(int level) {
    // Kept for levels outside 1 to 50.
    int seconds = 57720;
    if (level >= 1 && level <= 10)
        seconds = 57600;
    else if (level >= 11 && level <= 20)
        seconds = 57624;
    else if (level >= 21 && level <= 30)
        seconds = 57648;
    else if (level >= 31 && level <= 40)
        seconds = 57672;
    else if (level >= 41 && level <= 50)
        seconds = 57696;
    return Objects::convertTimeToStringToInsert(seconds);
}

std::string DBOrders::getOrderTime() {
    return getOrderTime(playerLevel());
}

DBOrders* DBOrders::createNewOrder() {
    OrdersModel& m = model();
    const std::vector<std::string> content = getOrderInfo();
    if (content.size() != 4) {
        if (!m.emptyPoolLogged) {
            m.emptyPoolLogged = true;
            engine::log("DBOrders: no orb of levels 1 to %d to ask for; no new ship order",
                        std::max(playerLevel(), 5));
        }
        return nullptr;
    }
    auto row = create();
    row->order_name = "Name";
    row->order_description = "Description";
    row->order_type = 1;
    row->order_start_time = 0;
    row->order_fill_time = getOrderTime();
    row->order_rewards = content[0];
    row->order_experience = content[1];
    row->order_complete_reward = content[2];
    row->order_values = content[3];
    // The same lines, none filled yet.
    std::vector<std::string> unfilled;
    // A line "1,7,3" becomes "1,7,0", in the same order as the lines asked for.
    for (const std::string& line : GameApplication::componentSeparatedByString(row->order_values, "-")) {
        const auto fields = GameApplication::componentSeparatedByString(line, ",");
        unfilled.push_back(fields[0] + "," + (fields.size() > 1 ? fields[1] : "0") + ",0");
    }
    row->my_order_values = joined(unfilled, "-");
    row->order_status = kWaiting;
    row->ext1 = row->ext2 = row->ext3 = row->ext4 = row->ext5 = "0";
    row->ext6 = row->ext7 = row->ext8 = row->ext9 = "0";
    // Inserted before it joins the model, because deleteOrder finds a row there by the id the
    // insert gives.
    row->insertIntoDatabase();
    m.rows.push_back(std::move(row));
    return m.rows.back().get();
}

DBOrders* DBOrders::getCurrentOrder() {
    OrdersModel& m = model();
    DBOrders* active = nullptr;
    DBOrders* waiting = nullptr;
    for (const auto& row : m.rows) {
        if (!active && row->order_status != kWaiting && row->order_status != kReturned) active = row.get();
        if (!waiting && row->order_status == kWaiting) waiting = row.get();
    }
    if (active) {
        // The append may move the vector's storage, but active points at the row itself and stays
        // valid.
        if (!waiting) createNewOrder();
        return active;
    }
    if (waiting) return waiting;
    return createNewOrder();
}
