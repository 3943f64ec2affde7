#include "orbs/DBOrbs.h"

#include "core/db/RowAccess.h"

DBOrbs::DBOrbs(int orbId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM orbs WHERE orbid=?", orbId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBOrbs> DBOrbs::create() {
    return std::make_unique<DBOrbs>();
}

std::unique_ptr<DBOrbs> DBOrbs::create(int orbId) {
    return std::make_unique<DBOrbs>(orbId);
}

std::vector<std::unique_ptr<DBOrbs>> DBOrbs::loadOrbsFromDb() {
    return db::loadRows<DBOrbs>(db::loadIds(db::referenceDatabase(), "SELECT orbid FROM orbs"));
}
