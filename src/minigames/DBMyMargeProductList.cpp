/*
 * Loads, stores and deletes rows of my_marge_product_list through the shared row helpers. The
 * object is a copy of the row, and the table changes only when an insert, update or delete is
 * called. Both write statements list the columns in the order of eachColumn without the key, so
 * the three have to change together.
 */
#include "minigames/DBMyMargeProductList.h"

#include "core/db/RowAccess.h"

// The result of init is not tested, as both overloads return true.
std::unique_ptr<DBMyMargeProductList> DBMyMargeProductList::create() {
    auto row = std::make_unique<DBMyMargeProductList>();
    row->init();
    return row;
}

std::unique_ptr<DBMyMargeProductList> DBMyMargeProductList::create(int id) {
    auto row = std::make_unique<DBMyMargeProductList>();
    row->init(id);
    return row;
}

bool DBMyMargeProductList::init() {
    setDefaultValue();
    return true;
}

// An unknown id is no failure; the caller recognises it by my_marge_productid being 0.
bool DBMyMargeProductList::init(int id) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_marge_product_list WHERE my_marge_productid=?",
                 id, db::Failure::PreparePlain);
    return true;
}

void DBMyMargeProductList::setDefaultValue() {
    db::setMissingRow(*this);
}

void DBMyMargeProductList::insertIntoDatabase() {
    // The new key replaces the old one, so updateDatabase and deleteDatabase then act on the row
    // just stored.
    my_marge_productid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_marge_product_list (product_index,product_count,ext1,ext2,ext3,ext4,"
                      "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyMargeProductList::updateDatabase() {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_marge_product_list SET product_index=?, product_count=?, ext1=?, ext2=?, ext3=?, ext4=?, "
        "ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE my_marge_productid=?",
        1, my_marge_productid, db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The object keeps its fields and its key, so a later updateDatabase would look for a row that is
// gone.
void DBMyMargeProductList::deleteDatabase() {
    deleteDatabase(my_marge_productid);
}

void DBMyMargeProductList::deleteDatabase(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_marge_product_list WHERE my_marge_productid=?", {id},
                 db::Failure::PreparePlain, db::Failure::InsertPlain);
}
