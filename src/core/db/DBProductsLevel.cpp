#include "core/db/DBProductsLevel.h"

#include "core/db/RowAccess.h"

DBProductsLevel::DBProductsLevel(int primaryKey) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM products_level WHERE primary_key=?",
                 primaryKey, db::Failure::PrepareQuoted);
}

std::unique_ptr<DBProductsLevel> DBProductsLevel::create() {
    return std::make_unique<DBProductsLevel>();
}

std::unique_ptr<DBProductsLevel> DBProductsLevel::create(int primaryKey) {
    return std::make_unique<DBProductsLevel>(primaryKey);
}

std::vector<std::unique_ptr<DBProductsLevel>> DBProductsLevel::levelsForProductId(int productId) {
    return db::loadRows<DBProductsLevel>(
        db::loadIds(db::referenceDatabase(), "SELECT primary_key FROM products_level WHERE productid=?",
                    {productId}, db::Failure::PrepareQuoted));
}

std::unique_ptr<DBProductsLevel> DBProductsLevel::levelsForProductIdAndLevelId(int productId, int levelId) {
    std::vector<int> keys = db::loadIds(
        db::referenceDatabase(), "SELECT primary_key FROM products_level WHERE productid=? and levelid=?",
        {productId, levelId}, db::Failure::PrepareQuoted);
    if (keys.empty()) return nullptr;
    return create(keys.back());
}
