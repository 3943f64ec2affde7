/*
 * Loads, inserts, updates and deletes the player's claim rows in the user database. A row can be
 * found by its own key or by the set it belongs to, and the key found or given at insertion is
 * what later updates and deletes need.
 */
#include "book/DBMyCollection.h"

#include "core/db/RowAccess.h"

DBMyCollection::DBMyCollection(int myCollectionId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_collection WHERE my_collectionid=?",
                 myCollectionId, db::Failure::PreparePlain);
}

std::unique_ptr<DBMyCollection> DBMyCollection::create() {
    return std::make_unique<DBMyCollection>();
}

std::unique_ptr<DBMyCollection> DBMyCollection::create(int myCollectionId) {
    return std::make_unique<DBMyCollection>(myCollectionId);
}

std::unique_ptr<DBMyCollection> DBMyCollection::createWithCollectionId(int collectionId) {
    // Starts from an empty row and fills it if the set has one, so the caller gets an object
    // either way.
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_collection WHERE collectionid=?", collectionId,
                 db::Failure::PreparePlain);
    return row;
}

void DBMyCollection::insertIntoDatabase() {
    // The eleven placeholders follow eachColumn after my_collectionid, so a new column must be
    // added at the same position in both.
    my_collectionid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_collection (collectionid,is_claim,ext1,ext2,ext3,ext4,ext5,"
                      "ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

bool DBMyCollection::updateDatabase(int myCollectionId) {
    // The row written is chosen by the argument, not by this object's my_collectionid, and the key
    // itself is not among the columns set.
    return db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_collection SET collectionid=?,is_claim=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,"
        "ext6=?,ext7=?,ext8=?,ext9=? WHERE my_collectionid=?",
        1, myCollectionId, db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyCollection::deleteCollection(int myCollectionId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_collection WHERE my_collectionid=?", {myCollectionId},
                 db::Failure::PreparePlain, db::Failure::InsertPlain);
}
