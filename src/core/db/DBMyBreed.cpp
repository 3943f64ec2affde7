/*
 * Loads, inserts, updates and deletes single rows of my_breed in the player's database. A new
 * breeding starts as an empty object, is filled by the caller and inserted, which gives it the key
 * that later updates and deletes take. Changes to an object reach the table only through these
 * writes.
 */
#include "core/db/DBMyBreed.h"

#include "core/db/RowAccess.h"

DBMyBreed::DBMyBreed(int myBreedId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_breed WHERE my_breedid=?", myBreedId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyBreed> DBMyBreed::create() {
    return std::make_unique<DBMyBreed>();
}

std::unique_ptr<DBMyBreed> DBMyBreed::create(int myBreedId) {
    return std::make_unique<DBMyBreed>(myBreedId);
}

void DBMyBreed::insertIntoDatabase() {
    // The columns follow the order of eachColumn without the leading key, so a new member needs
    // its column and placeholder at the same position here and in the update.
    my_breedid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_breed (my_productid_1, my_productid_2, result_productid, time_stamp, "
                      "my_productid_lab, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyBreed::updateDatabase(int myBreedId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_breed SET my_productid_1=?, my_productid_2=?, result_productid=?, time_stamp=?, "
        "my_productid_lab=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, ext9=? "
        "WHERE my_breedid=?",
        1, myBreedId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyBreed::deleteMyBreed(int myBreedId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_breed WHERE my_breedid=?", {myBreedId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}
