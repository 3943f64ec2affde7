#include "battle/DBFighterAttributes.h"

#include "core/db/RowAccess.h"

namespace {

std::vector<std::unique_ptr<DBFighterAttributes>>& cache() {
    static std::vector<std::unique_ptr<DBFighterAttributes>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBFighterAttributes cache", [] { rows.clear(); });
    return rows;
}

}  // namespace

DBFighterAttributes::DBFighterAttributes(int productId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM fighter_attributes WHERE productid=?",
                 productId, db::Failure::PreparePlain);
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::create() {
    return std::make_unique<DBFighterAttributes>();
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::create(int productId) {
    return std::make_unique<DBFighterAttributes>(productId);
}

const std::vector<std::unique_ptr<DBFighterAttributes>>& DBFighterAttributes::getAllFighterAttributes() {
    auto& rows = cache();
    if (rows.empty())
        rows = db::loadRows<DBFighterAttributes>(
            db::loadIds(db::referenceDatabase(), "SELECT productid FROM fighter_attributes"));
    return rows;
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::getFighterAttributes(int productId) {
    for (const auto& row : getAllFighterAttributes())
        if (row->productid == productId) return std::make_unique<DBFighterAttributes>(*row);
    return create();
}
