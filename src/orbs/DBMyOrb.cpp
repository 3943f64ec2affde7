/*
 * Loads, stores and deletes rows of my_orb in the user database through the shared row helpers.
 * The insert and the update name the same fourteen columns in the order of eachColumn, leaving out
 * its first, my_orbid, so a new column needs the same place in all three. finishGathering changes
 * the object first and then writes the whole row through updateDatabase.
 */
#include "orbs/DBMyOrb.h"

#include "core/db/RowAccess.h"

DBMyOrb::DBMyOrb(int myOrbId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_orb WHERE my_orbid=?", myOrbId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyOrb> DBMyOrb::create() {
    return std::make_unique<DBMyOrb>();
}

std::unique_ptr<DBMyOrb> DBMyOrb::create(int myOrbId) {
    return std::make_unique<DBMyOrb>(myOrbId);
}

std::unique_ptr<DBMyOrb> DBMyOrb::createWithOrbid(int orbId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_orb WHERE orbid=?", orbId,
                 db::Failure::MessageLine);
    return row;
}

void DBMyOrb::insertIntoDatabase() {
    my_orbid = db::insertRow(*this, db::userDatabase(),
                             "INSERT INTO my_orb (orbid,orb_number,collcet_time_stamp,collcet_orb_number,"
                             "my_productid,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                             "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                             db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyOrb::updateDatabase(int myOrbId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_orb SET orbid=?,orb_number=?,collcet_time_stamp=?,collcet_orb_number=?,"
        "my_productid=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,ext9=? WHERE my_orbid=?",
        1, myOrbId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyOrb::deleteOrb(int myOrbId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_orb WHERE my_orbid=?", {myOrbId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// With 12 orbs owned and 5 gathered, the row ends at 17 and 0. The sum must come before the
// clearing; a second call adds 0.
void DBMyOrb::finishGathering() {
    orb_number += collcet_orb_number;
    collcet_time_stamp = 0;
    collcet_orb_number = 0;
    my_productid = 0;
    updateDatabase(my_orbid);
}
