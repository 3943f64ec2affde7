/*
 * Loads, stores and deletes rows of my_mahjong through the shared row helpers. An object is a copy
 * of its row, so changed fields reach the table only through insertIntoDatabase or updateDatabase.
 * The SQL names the columns in the order of eachColumn with the key left out, and a new column has
 * to go into both statements and eachColumn.
 */
#include "minigames/DBMyMahjong.h"

#include "core/SpareTexts.h"
#include "core/db/RowAccess.h"

std::unique_ptr<DBMyMahjong> DBMyMahjong::create() {
    auto row = std::make_unique<DBMyMahjong>();
    if (!row->init()) return nullptr;
    return row;
}

std::unique_ptr<DBMyMahjong> DBMyMahjong::create(int value, bool byLevel) {
    auto row = std::make_unique<DBMyMahjong>();
    if (!row->init(value, byLevel)) return nullptr;
    return row;
}

bool DBMyMahjong::init() {
    *this = DBMyMahjong();
    return true;
}

// Returns true even when no row matches, so create gives an object and not null in that case.
bool DBMyMahjong::init(int value, bool byLevel) {
    db::readById(*this, db::userDatabase(),
                 byLevel ? "SELECT * FROM my_mahjong WHERE levelid=?"
                         : "SELECT * FROM my_mahjong WHERE my_mahjong_id=?",
                 value, db::Failure::MessageLine);
    return true;
}

void DBMyMahjong::insertIntoDatabase() {
    // The key is not among the inserted columns; the new one is kept so that a later
    // updateDatabase finds this row.
    my_mahjong_id =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_mahjong (levelid,star,score,best_time,count_try,count_completed,"
                      "ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The row is chosen by my_mahjong_id, so a new object has to be inserted first.
void DBMyMahjong::updateDatabase() {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_mahjong SET levelid=?, star=?, score=?, best_time=?, count_try=?, count_completed=?, "
        "ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?,ext9=? WHERE my_mahjong_id=?",
        1, my_mahjong_id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyMahjong::deleteDatabase(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_mahjong WHERE my_mahjong_id=?", {id},
                 db::Failure::PreparePlain, db::Failure::DeleteQuoted);
}

void DBMyMahjong::setDefaultValue() {
    *this = DBMyMahjong();
    // The reset above leaves the spare texts empty, which is where init() stops; this step makes
    // them "0".
    setTextsToZero(*this);
}
