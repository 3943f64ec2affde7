/*
 * Loads, inserts, updates and deletes single rows of my_island in the player's database. The
 * object is a detached copy of its row: a caller that unlocks an island or starts its timer sets
 * the members and then calls updateDatabase with the key.
 */
#include "core/db/DBMyIsland.h"

#include "core/db/RowAccess.h"

DBMyIsland::DBMyIsland(int myIslandId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_island WHERE my_islandid=?", myIslandId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyIsland> DBMyIsland::create() {
    return std::make_unique<DBMyIsland>();
}

std::unique_ptr<DBMyIsland> DBMyIsland::create(int myIslandId) {
    return std::make_unique<DBMyIsland>(myIslandId);
}

void DBMyIsland::insertIntoDatabase() {
    // The key is left out of the column list because the database assigns it. The other columns
    // keep the order of eachColumn, and so does the update, whose last placeholder is the key.
    my_islandid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_island (islandid,level,isunlock,time_stamp,ext1,ext2,ext3,ext4,"
                      "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyIsland::updateDatabase(int myIslandId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_island SET islandid = ?,level = ?,isunlock = ?,time_stamp = ?,ext1 = ?,ext2 = ?,"
                  "ext3 = ?,ext4 = ?,ext5 = ?,ext6 = ?,ext7 = ?,ext8 = ?,ext9 = ? WHERE my_islandid=?",
                  1, myIslandId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyIsland::deleteMyIsLand(int myIslandId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_island WHERE my_islandid=?", {myIslandId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}
