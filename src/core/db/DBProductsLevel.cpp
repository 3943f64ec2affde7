/*
 * Reads the shipped level rows once and answers look-ups by product from memory. The first such
 * look-up fills a list of rows and an index from product id to positions in it. Both look-ups go
 * through that index and hand out copies, so a caller can keep or change its row without touching
 * the cache. Creating a row by primary key bypasses the cache and runs its own statement.
 */
#include "core/db/DBProductsLevel.h"

#include <unordered_map>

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

namespace {

// The shipped table read once with one statement, each product's rows in table order: the store,
// the merge game and every habitat ask for a product's levels, and the table does not change
// while the game runs (a restart empties it).
struct LevelTable {
    bool filled = false;
    std::vector<DBProductsLevel> rows;
    // Positions rather than pointers, since rows moves its elements when it grows.
    std::unordered_map<int, std::vector<size_t>> byProduct;
};

const LevelTable& levelTable() {
    static LevelTable table;
    static bool armed = false;
    db::clearAtRestart(armed, "DBProductsLevel rows", [] { table = LevelTable(); });
    sqlite3* database = db::referenceDatabase();
    // Without a database the table goes back empty and not marked as filled, so a later call tries
    // again.
    if (table.filled || !database) return table;
    db::Statement s(database, "SELECT * FROM products_level ORDER BY primary_key");
    if (!s.prepared()) {
        db::printFailure(db::Failure::PrepareQuoted, database);
        return table;
    }
    table.filled = true;
    while (s.stepRow()) {
        DBProductsLevel row;
        db::readRow(row, s);
        // Must come before the append: the size is then the position the row is about to take, 2
        // for the third row read.
        table.byProduct[row.productid].push_back(table.rows.size());
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

std::vector<std::unique_ptr<DBProductsLevel>> DBProductsLevel::levelsForProductId(int productId) {
    std::vector<std::unique_ptr<DBProductsLevel>> levels;
    const LevelTable& table = levelTable();
    auto it = table.byProduct.find(productId);
    if (it == table.byProduct.end()) return levels;
    levels.reserve(it->second.size());
    for (size_t at : it->second)
        levels.push_back(std::make_unique<DBProductsLevel>(table.rows[at]));
    return levels;
}

std::unique_ptr<DBProductsLevel> DBProductsLevel::levelsForProductIdAndLevelId(int productId, int levelId) {
    const LevelTable& table = levelTable();
    auto it = table.byProduct.find(productId);
    if (it == table.byProduct.end()) return nullptr;
    // Walks from the back, so if positions 4 and 9 both hold the level, the row at 9 is returned.
    for (auto at = it->second.rbegin(); at != it->second.rend(); ++at)
        if (table.rows[*at].levelid == levelId) return std::make_unique<DBProductsLevel>(table.rows[*at]);
    return nullptr;
}
