#include "battle/DBMyFighter.h"

#include "core/db/RowAccess.h"

DBMyFighter::DBMyFighter(int myFighterId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_fighter WHERE my_fighterid=?", myFighterId,
                 db::Failure::PreparePlain);
}

std::unique_ptr<DBMyFighter> DBMyFighter::create() {
    return std::make_unique<DBMyFighter>();
}

std::unique_ptr<DBMyFighter> DBMyFighter::create(int myFighterId) {
    return std::make_unique<DBMyFighter>(myFighterId);
}

std::unique_ptr<DBMyFighter> DBMyFighter::createWithActiveProductId(int myProductId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_fighter WHERE my_productid=?", myProductId,
                 db::Failure::PreparePlain);
    return row;
}

void DBMyFighter::insertIntoDatabase() {
    my_fighterid = db::insertRow(
        *this, db::userDatabase(),
        "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, hp, stamina, powers, "
        "perks, ownership, team_info, battleid, fighter_order, win_loose_count, ext1, ext2, ext3, ext4, "
        "ext5, "
        "ext6, ext7, ext8, ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
        db::Failure::PreparePlain, db::Failure::InsertPlain);
}
