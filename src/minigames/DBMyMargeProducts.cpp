/*
 * Loads, stores and deletes the merge game's items in my_marge_products through the shared row
 * helpers. Changing a level or a box state in the object does nothing to the table until
 * updateDatabase is called. The insert and update statements follow the column order of eachColumn
 * without the key, and all three have to be changed together.
 */
#include "minigames/DBMyMargeProducts.h"

#include "core/db/RowAccess.h"

// Both init overloads return true, so the result needs no test.
std::unique_ptr<DBMyMargeProducts> DBMyMargeProducts::create() {
    auto row = std::make_unique<DBMyMargeProducts>();
    row->init();
    return row;
}

std::unique_ptr<DBMyMargeProducts> DBMyMargeProducts::create(int id) {
    auto row = std::make_unique<DBMyMargeProducts>();
    row->init(id);
    return row;
}

bool DBMyMargeProducts::init() {
    setDefaultValue();
    return true;
}

// Returns true for an unknown id as well; my_marge_products_id is 0 then.
bool DBMyMargeProducts::init(int id) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_marge_products WHERE my_marge_products_id=?",
                 id, db::Failure::PreparePlain);
    return true;
}

void DBMyMargeProducts::setDefaultValue() {
    db::setMissingRow(*this);
}

void DBMyMargeProducts::insertIntoDatabase() {
    // Taking over the new key ties the object to its row for later updates and deletion.
    my_marge_products_id =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_marge_products (product_index,is_box,ext1,ext2,ext3,ext4,"
                      "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// Writes all columns except the key, so a stale copy of the same row would overwrite newer values.
void DBMyMargeProducts::updateDatabase() {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_marge_products SET product_index=?, is_box=?, ext1=?, ext2=?, ext3=?, ext4=?, "
                  "ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE my_marge_products_id=?",
                  1, my_marge_products_id, db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// Removes the row alone; the object stays usable and still carries the old key.
void DBMyMargeProducts::deleteDatabase() {
    deleteDatabase(my_marge_products_id);
}

void DBMyMargeProducts::deleteDatabase(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_marge_products WHERE my_marge_products_id=?", {id},
                 db::Failure::PreparePlain, db::Failure::InsertPlain);
}
