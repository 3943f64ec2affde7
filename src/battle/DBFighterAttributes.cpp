/*
 * Serves the base values of fighters from the reference database's fighter_attributes table, and
 * writes rows of the same table in the user database. Lookups go through a process-wide list of
 * rows and an index from product id to position in it. The list fills on the first request and the
 * index is rebuilt only in that same step, so a lookup asks for the list before it touches the
 * index. Reads by constructor and loadBreedProduct bypass both and query the table.
 */
#include "battle/DBFighterAttributes.h"

#include <unordered_map>

#include "core/db/DBProduct.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"

namespace {

// The restart callback empties only the rows. The index keeps its old positions until the next
// fill, which is why it must not be consulted before getAllFighterAttributes has run.
std::vector<std::unique_ptr<DBFighterAttributes>>& cache() {
    static std::vector<std::unique_ptr<DBFighterAttributes>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBFighterAttributes cache", [] { rows.clear(); });
    return rows;
}

// Where each product's row first stands in the cache: every owned dragon of a list rebuild looks
// its row up.
std::unordered_map<int, size_t>& cacheIndex() {
    static std::unordered_map<int, size_t> index;
    return index;
}

}  // namespace

DBFighterAttributes::DBFighterAttributes(int productId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM fighter_attributes WHERE productid=?",
                 productId, db::Failure::PrepareQuoted);
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::create() {
    return std::make_unique<DBFighterAttributes>();
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::create(int productId) {
    return std::make_unique<DBFighterAttributes>(productId);
}

const std::vector<std::unique_ptr<DBFighterAttributes>>& DBFighterAttributes::getAllFighterAttributes() {
    auto& rows = cache();
    // Emptiness doubles as the "not loaded" mark, so a restart needs no further flag to trigger a
    // new read.
    if (rows.empty()) {
        // The columns before the spare ones, which no fighter uses: a big catalogue has hundreds
        // of dragons.
        sqlite3* database = db::referenceDatabase();
        db::Statement s(
            database,
            "SELECT productid, fighter_name, start_level, attack, defence, elemental, hp, stamina, "
            "speed, accuracy, powers, perks FROM fighter_attributes ORDER BY productid");
        while (s.stepRow()) {
            auto row = std::make_unique<DBFighterAttributes>();
            // Columns are matched by position: the SELECT must name the first twelve members of
            // eachColumn in the same order, or values land in the wrong fields.
            db::readLeadingColumns(*row, s, s.columnCount());
            rows.push_back(std::move(row));
        }
        auto& index = cacheIndex();
        // Positions from before a restart would survive try_emplace, which does not replace an
        // existing key.
        index.clear();
        // The first row of a product wins: ids 5, 5, 7 give 5 at position 0 and 7 at position 2.
        for (size_t i = 0; i < rows.size(); ++i)
            index.try_emplace(rows[i]->productid, i);
    }
    return rows;
}

std::unique_ptr<DBFighterAttributes> DBFighterAttributes::getFighterAttributes(int productId) {
    const auto& rows = getAllFighterAttributes();
    const auto& index = cacheIndex();
    auto it = index.find(productId);
    // The position is trusted only if it lies inside the list and the row there still carries the
    // id, since callers can alter rows through the shared pointers.
    if (it != index.end() && it->second < rows.size() && rows[it->second]->productid == productId)
        return std::make_unique<DBFighterAttributes>(*rows[it->second]);
    // A row changed through the cache since: the plain walk finds what it holds now.
    for (const auto& row : rows)
        if (row->productid == productId) return std::make_unique<DBFighterAttributes>(*row);
    return create();
}

std::vector<std::unique_ptr<DBFighterAttributes>> DBFighterAttributes::loadBreedProduct() {
    std::vector<std::unique_ptr<DBFighterAttributes>> rows;
    const int playerLevel = DBUserInfo::sharedManager()->levelid;
    // The shipped rows in one statement, where a read per row would run one each.
    for (auto& row : db::readAll<DBFighterAttributes>(
             db::referenceDatabase(), "SELECT * FROM fighter_attributes ORDER BY productid")) {
        // The level is stored as text, hence the conversion. At player level 10, unlock levels 1
        // to 10 pass, while 0 and 11 are left out.
        const int unlockLevel = db::leadingInt(DBProduct::getProductInfo(row->productid)->unlockLevel);
        if (unlockLevel >= 1 && unlockLevel <= playerLevel) rows.push_back(std::move(row));
    }
    return rows;
}

void DBFighterAttributes::insertIntoDatabase() {
    productid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO fighter_attributes (fighter_name,start_level,attack,defence,elemental,"
                      "hp,stamina,speed,accuracy,powers,perks,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,"
                      "ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBFighterAttributes::updateDatabase(int productId) {
    // The 1 skips the key when binding, so the values start at fighter_name. The row to change is
    // chosen by the argument, not by this object's productid.
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE fighter_attributes SET fighter_name=?, start_level=?, attack=?, defence=?, "
                  "elemental=?, hp=?, stamina=?, speed=?, accuracy=?, powers=?, perks=?, ext1=?, ext2=?, "
                  "ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE productid=?",
                  1, productId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBFighterAttributes::deleteDatabase(int productId) {
    db::runWrite(db::userDatabase(), "DELETE FROM fighter_attributes WHERE productid=?", {productId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}
