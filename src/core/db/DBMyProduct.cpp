/*
 * Keeps the player's owned products in my_product, works out when another copy may be bought, and
 * turns rows into text and back for battles. The purchase rule counts copies in the database, so
 * an insert or delete must be written before the rule is asked again. The text form and the table
 * both follow the member order of eachColumn. A row is joined by "&" and a list of rows by "#",
 * and the reading methods split in the reverse order.
 */
#include "core/db/DBMyProduct.h"

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/OwnedLists.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"
#include "island/Objects.h"

namespace {

constexpr int kBuilderHutCategory = 403;
// Must equal the number of members eachColumn visits: 13 up to level_time_stamp and the 9 ext
// texts.
constexpr size_t kTextFormParts = 22;

// These overloads let one generic lambda handle every column, the member's type choosing the
// conversion. A column of another type needs its own pair.
std::string toText(int value) {
    return std::to_string(value);
}
std::string toText(int64_t value) {
    return std::to_string(value);
}
const std::string& toText(const std::string& value) {
    return value;
}

void fromText(const std::string& text, int& value) {
    value = db::leadingInt(text);
}
void fromText(const std::string& text, int64_t& value) {
    value = db::leadingInt64(text);
}
void fromText(const std::string& text, std::string& value) {
    value = text;
}

}  // namespace

DBMyProduct::DBMyProduct(int myProductId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_product WHERE my_productid=?", myProductId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyProduct> DBMyProduct::create() {
    return std::make_unique<DBMyProduct>();
}

std::unique_ptr<DBMyProduct> DBMyProduct::create(int myProductId) {
    return std::make_unique<DBMyProduct>(myProductId);
}

void DBMyProduct::insertIntoDatabase() {
    my_productid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_product (productid,seedid,my_level,createat,collect_time_stamp,"
                      "tileposx,tileposy,prd_view,is_rotate,time_stamp,my_product_id,level_time_stamp,"
                      "ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyProduct::updateDatabase(int myProductId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_product SET productid=?,seedid=?,my_level=?,createat=?,collect_time_stamp=?,"
        "tileposx=?,tileposy=?,prd_view=?,is_rotate=?,time_stamp=?,my_product_id=?,level_time_stamp=?,"
        "ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,ext9=? WHERE my_productid=?",
        1, myProductId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyProduct::deleteProduct(int myProductId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_product WHERE my_productid=?", {myProductId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// Asks the table for this object's key. False also stands for a query that could not be prepared,
// so it does not prove that the row is gone.
bool DBMyProduct::isProductExist() const {
    sqlite3* database = db::userDatabase();
    db::Statement s(database, "SELECT productid FROM my_product WHERE my_productid=?");
    if (!s.prepared()) {
        db::printFailure(db::Failure::MessageLine, database);
        return false;
    }
    s.bind(1, my_productid);
    return s.stepRow();
}

std::vector<std::unique_ptr<DBMyProduct>> DBMyProduct::loadProductsFromDb() {
    return db::readAll<DBMyProduct>(db::userDatabase(), "SELECT * FROM my_product ORDER BY my_productid", {},
                                    db::Failure::MessageLine);
}

int DBMyProduct::numberOfProduct(int productId) {
    sqlite3* database = db::userDatabase();
    db::Statement s(database, "SELECT count(*) FROM my_product WHERE productid=?");
    if (!s.prepared()) {
        db::printFailure(db::Failure::MessageLine, database);
        return 0;
    }
    s.bind(1, productId);
    return s.stepRow() ? s.columnInt(0) : 0;
}

// Counts from the shared dragon list with the level that Objects computes, not with the raw
// my_level, which is on another scale.
int DBMyProduct::numberOfProductForLevel(int level) {
    int count = 0;
    for (const auto& dragon : OwnedLists::shared().dragonProducts())
        if (Objects::getProductLevel(dragon.get()) >= level) ++count;
    return count;
}

std::string DBMyProduct::getLevelAndCount(const DBProduct* product) {
    if (!product) return "0,-1";
    auto parts = GameApplication::componentSeparatedByString(product->unlockLevel, ";");
    // Without a ";" there is no list of copies, so "7" becomes "7,1000". This test comes first, so
    // a builder hut without a list also ends here.
    if (parts.size() == 1) return product->unlockLevel + ",1000";
    if (product->categoryid == kBuilderHutCategory) return "1,5";
    auto copies = GameApplication::componentSeparatedByString(parts[1], ",");
    // The list holds the unlock level of each copy in turn, and the number owned is the index of
    // the next one. For "4;4,8,15", owning none gives "4,1", owning one gives "8,2" and owning
    // three gives "15,-1".
    int owned = numberOfProduct(product->productid);
    // Copies received as rewards can exceed the list; the last entry then closes the purchase.
    if (owned >= 0 && static_cast<size_t>(owned) < copies.size())
        return copies[static_cast<size_t>(owned)] + "," + std::to_string(owned + 1);
    return copies.back() + ",-1";
}

std::string DBMyProduct::stringFromObject(const DBMyProduct* product) {
    if (!product) return "";
    std::string text;
    bool first = true;
    // The separators are not escaped, so a text member must hold neither "&" nor "#", or the later
    // columns shift when the text is read back.
    eachColumn(*product, [&](const auto& member) {
        if (!first) text += "&";
        first = false;
        text += toText(member);
    });
    return text;
}

std::unique_ptr<DBMyProduct> DBMyProduct::objectFromString(const std::string& text) {
    auto parts = GameApplication::componentSeparatedByString(text, "&");
    // A wrong number of parts is logged but not refused: missing columns keep their defaults, and
    // surplus parts are ignored.
    if (parts.size() != kTextFormParts)
        engine::log("owned product text form has %zu parts instead of %zu; the rest stay empty", parts.size(),
                    kTextFormParts);
    auto row = create();
    size_t index = 0;
    eachColumn(*row, [&](auto& member) {
        if (index < parts.size()) fromText(parts[index], member);
        // Counts on even when the parts have run out, so each member stays tied to its own
        // position.
        ++index;
    });
    return row;
}

std::string DBMyProduct::getProductsForBattle(const std::vector<std::unique_ptr<DBMyProduct>>& products) {
    std::string text;
    for (size_t i = 0; i < products.size(); ++i) {
        if (i > 0) text += "#";
        // A null entry adds an empty part, so the positions of the other rows hold; read back, it
        // becomes a row with default values.
        text += stringFromObject(products[i].get());
    }
    return text;
}

std::vector<std::unique_ptr<DBMyProduct>> DBMyProduct::setProductsForBattle(const std::string& text) {
    std::vector<std::unique_ptr<DBMyProduct>> rows;
    if (text.empty()) return rows;  // what an empty list gives
    for (const auto& part : GameApplication::componentSeparatedByString(text, "#"))
        rows.push_back(objectFromString(part));
    return rows;
}
