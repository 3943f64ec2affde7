#include "orbs/DBOrders.h"

#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "engine/registry.h"
#include "island/Objects.h"

namespace {

// Every order row of this run, in table order, read once.
struct OrdersModel {
    bool loaded = false;
    std::vector<std::unique_ptr<DBOrders>> rows;
};

OrdersModel& model() {
    static engine::Singleton<OrdersModel> slot("DBOrders");
    OrdersModel& m = *slot.get();
    if (!m.loaded) {
        m.loaded = true;
        m.rows.clear();
        for (int id : db::loadIds(db::userDatabase(), "SELECT orderid FROM orders"))
            m.rows.push_back(DBOrders::create(id));
    }
    return m;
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
    orderid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO orders (order_name,order_description,order_type,order_start_time,"
                      "order_fill_time,order_rewards,order_experience,order_complete_reward,order_values,"
                      "my_order_values, order_status,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBOrders::updateDatabase(int orderId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE orders SET order_name=?,order_description=?,order_type=?,order_start_time=?,"
        "order_fill_time=?,order_rewards=?,order_experience=?,order_complete_reward=?,order_values=?,"
        "my_order_values=?, order_status=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,"
        "ext9=? WHERE orderid=?",
        1, orderId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

std::string DBOrders::getOrderTime(int level) {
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
    DBUserInfo* user = DBUserInfo::sharedManager();
    return getOrderTime(user ? user->levelid : 0);
}

DBOrders* DBOrders::createNewOrder() {
    auto row = create();
    row->order_name = "Name";
    row->order_description = "Description";
    row->order_type = 1;
    row->order_start_time = 0;
    row->order_fill_time = getOrderTime();
    // The order's lines and rewards are generated with the orders' own feature.
    row->order_rewards = row->order_experience = row->order_complete_reward = "0";
    row->order_values = row->my_order_values = "0";
    row->order_status = kWaiting;
    row->ext1 = row->ext2 = row->ext3 = row->ext4 = row->ext5 = "0";
    row->ext6 = row->ext7 = row->ext8 = row->ext9 = "0";
    row->insertIntoDatabase();
    OrdersModel& m = model();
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
        if (!waiting) createNewOrder();
        return active;
    }
    if (waiting) return waiting;
    return createNewOrder();
}
