#include "core/db/DBProduct.h"

#include <algorithm>
#include <unordered_map>

#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/RowAccess.h"

namespace {

const char* const kSelectProduct = "SELECT * FROM products WHERE productid=?";
constexpr int kBuilderHutCategory = 403;

// Where each product id first stands in the catalogue, for the look-up that every owned row of
// every list rebuild makes; made when the catalogue is filled and emptied with it.
std::unordered_map<int, size_t>& catalogueIndex() {
    static std::unordered_map<int, size_t> firstIndex;
    return firstIndex;
}

std::vector<std::shared_ptr<DBProduct>>& catalogue() {
    static std::vector<std::shared_ptr<DBProduct>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBProduct catalogue", [] {
        rows.clear();
        catalogueIndex().clear();
    });
    return rows;
}

const DBProduct* findInCatalogue(const std::vector<std::shared_ptr<DBProduct>>& rows, int productId) {
    const auto& index = catalogueIndex();
    auto it = index.find(productId);
    if (it != index.end() && it->second < rows.size() && rows[it->second]->productid == productId)
        return rows[it->second].get();
    // A row changed through the shared cache since: the plain walk finds what it holds now.
    for (const auto& row : rows)
        if (row->productid == productId) return row.get();
    return nullptr;
}

std::vector<std::unique_ptr<DBProduct>> copiesWhere(const std::vector<std::shared_ptr<DBProduct>>& rows,
                                                    auto&& keep) {
    std::vector<std::unique_ptr<DBProduct>> result;
    for (const auto& row : rows)
        if (keep(*row)) result.push_back(std::make_unique<DBProduct>(*row));
    return result;
}

// The category itself, then, for a main category, each of its sub-categories.
std::vector<int> categoriesToScan(int categoryId) {
    DBCategories category(categoryId);
    std::vector<int> ids{category.categoryid};
    if (category.parent == 0)
        for (const auto& sub : DBCategories::allSubCategoryListForCategoryId(categoryId))
            ids.push_back(sub->categoryid);
    return ids;
}

}  // namespace

DBProduct::DBProduct(int productId) {
    db::readById(*this, db::referenceDatabase(), kSelectProduct, productId, db::Failure::PrepareQuoted);
}

std::unique_ptr<DBProduct> DBProduct::create() {
    return std::make_unique<DBProduct>();
}

std::unique_ptr<DBProduct> DBProduct::create(int productId) {
    return std::make_unique<DBProduct>(productId);
}

const std::vector<std::shared_ptr<DBProduct>>& DBProduct::getAllProductInfo() {
    auto& rows = catalogue();
    if (!rows.empty()) return rows;
    sqlite3* database = db::referenceDatabase();
    // The whole table in one scan: the table has no index on its id, so a read by id scanned it
    // once per row. Each row still reads as a read by its id found it, the first row of that id; a
    // row whose id is no integer is read by the number it holds, as before.
    db::Statement scan(database, "SELECT *, typeof(productid)='integer' FROM products");
    if (!scan.prepared()) {
        db::printFailure(db::Failure::PrepareQuoted, database);
        return rows;
    }
    std::unordered_map<int, size_t> first;
    std::vector<std::pair<size_t, int>> byNumber;  // row, the number its id reads as
    while (scan.stepRow()) {
        auto row = std::make_shared<DBProduct>();
        const int id = scan.columnInt(0);
        if (scan.columnInt(scan.columnCount() - 1) == 0) {
            byNumber.emplace_back(rows.size(), id);
        } else if (auto [at, fresh] = first.try_emplace(id, rows.size()); fresh) {
            db::readRow(*row, scan);
        } else {
            *row = *rows[at->second];
        }
        rows.push_back(std::move(row));
    }
    if (!byNumber.empty()) {
        db::Statement read(database, kSelectProduct);
        if (!read.prepared()) db::printFailure(db::Failure::PrepareQuoted, database);
        for (const auto& [index, id] : byNumber) {
            read.reset();
            read.bind(1, id);
            if (read.stepRow())
                db::readRow(*rows[index], read);
            else
                db::setMissingRow(*rows[index]);
        }
    }
    auto& index = catalogueIndex();
    index.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        index.try_emplace(rows[i]->productid, i);
    return rows;
}

std::unique_ptr<DBProduct> DBProduct::getProductInfo(int productId) {
    if (const DBProduct* row = findInCatalogue(getAllProductInfo(), productId))
        return std::make_unique<DBProduct>(*row);
    return create();
}

std::shared_ptr<DBProduct> DBProduct::getSharedProductInfo(int productId) {
    if (const DBProduct* row = findInCatalogue(getAllProductInfo(), productId))
        return std::make_shared<DBProduct>(*row);
    return create();
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::loadProductsForLevel(int level) {
    return copiesWhere(getAllProductInfo(),
                       [level](const DBProduct& p) { return db::leadingInt(p.unlockLevel) == level; });
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::loadProductsFromDbWithCatId(int categoryId) {
    const auto& rows = getAllProductInfo();
    std::vector<std::unique_ptr<DBProduct>> result;
    for (int scanned : categoriesToScan(categoryId))
        for (auto& copy :
             copiesWhere(rows, [scanned](const DBProduct& p) { return p.categoryid == scanned; }))
            result.push_back(std::move(copy));
    return result;
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::loadProductsOwnedWithCatId(int categoryId) {
    std::vector<std::unique_ptr<DBProduct>> result;
    for (int id : db::loadIds(db::userDatabase(), "select distinct(productid) from my_product", {},
                              db::Failure::MessageLine)) {
        auto row = getProductInfo(id);
        if (row->categoryid == categoryId) result.push_back(std::move(row));
    }
    return result;
}

size_t DBProduct::countProductsFromDbWithCatId(int categoryId) {
    const auto& rows = getAllProductInfo();
    size_t count = 0;
    for (int scanned : categoriesToScan(categoryId))
        count += static_cast<size_t>(std::count_if(
            rows.begin(), rows.end(), [scanned](const auto& p) { return p->categoryid == scanned; }));
    return count;
}

size_t DBProduct::countProductsOwnedWithCatId(int categoryId) {
    // A row without a product id is no product of a category; the product ids' index then gives
    // the distinct ids without sorting the table.
    const auto& rows = getAllProductInfo();
    size_t count = 0;
    for (int id : db::loadIds(db::userDatabase(),
                              "SELECT DISTINCT productid FROM my_product WHERE productid IS NOT NULL", {},
                              db::Failure::MessageLine)) {
        const DBProduct* row = findInCatalogue(rows, id);
        if ((row ? row->categoryid : 0) == categoryId) ++count;
    }
    return count;
}

std::vector<const DBProduct*> DBProduct::productsFromDbWithCatId(int categoryId, int minLevel, int maxLevel,
                                                                 bool ascending) {
    struct Entry {
        int level;
        const DBProduct* row;
    };
    const auto& rows = getAllProductInfo();
    std::vector<Entry> entries;
    for (int scanned : categoriesToScan(categoryId)) {
        // In the table's order, as a read of the category would list them.
        for (const auto& row : rows) {
            if (row->categoryid != scanned) continue;
            // The level the store shows: the unlock level of the next copy the player can buy, the
            // number before the comma of "level,count"; a kind sold in one copy shows its own.
            const int level = row->unlockLevel.find(';') == std::string::npos
                                  ? db::leadingInt(row->unlockLevel)
                                  : db::leadingInt(DBMyProduct::getLevelAndCount(row.get()));
            if (level < minLevel || level > maxLevel) continue;
            entries.push_back(Entry{level, row.get()});
        }
    }
    // Equal levels keep their reading order.
    std::stable_sort(entries.begin(), entries.end(), [ascending](const Entry& a, const Entry& b) {
        return ascending ? a.level < b.level : a.level > b.level;
    });
    std::vector<const DBProduct*> result;
    result.reserve(entries.size());
    for (const auto& e : entries)
        result.push_back(e.row);
    return result;
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::loadProductsFromDbWithCatId(int categoryId, int minLevel,
                                                                               int maxLevel, bool ascending) {
    std::vector<std::unique_ptr<DBProduct>> result;
    for (const DBProduct* row : productsFromDbWithCatId(categoryId, minLevel, maxLevel, ascending))
        result.push_back(std::make_unique<DBProduct>(*row));
    return result;
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::loadProductsFromDbWithSingleCatId(int categoryId) {
    // From the catalogue in memory, in the table's order, as a read of the category would list them.
    return copiesWhere(getAllProductInfo(),
                       [categoryId](const DBProduct& p) { return p.categoryid == categoryId; });
}

namespace {
int firstIntForSku(const char* sql, const std::string& sku) {
    sqlite3* database = db::referenceDatabase();
    db::Statement s(database, sql);
    if (!s.prepared()) {
        db::printFailure(db::Failure::PrepareQuoted, database);
        return 0;
    }
    s.bind(1, sku);
    return s.stepRow() ? s.columnInt(0) : 0;
}
}  // namespace

int DBProduct::categoryFromSKU(const std::string& sku) {
    return firstIntForSku("SELECT categoryid FROM products WHERE sku=?", sku);
}

int DBProduct::productFromSKU(const std::string& sku) {
    return firstIntForSku("SELECT productid FROM products WHERE sku=?", sku);
}

std::vector<std::unique_ptr<DBProduct>> DBProduct::elementaLALLProducts(int elementId) {
    std::vector<std::unique_ptr<DBProduct>> result;
    for (auto& dragon : loadProductsFromDbWithSingleCatId(3)) {
        bool carries = dragon->element == elementId;
        for (const auto& part : GameApplication::componentSeparatedByString(dragon->extraElements, ","))
            carries = carries || db::leadingInt(part) == elementId;
        if (carries) result.push_back(std::move(dragon));
    }
    return result;
}

std::unique_ptr<SingleProductInfo> SingleProductInfo::create() {
    auto info = std::make_unique<SingleProductInfo>();
    return info->init() ? std::move(info) : nullptr;
}

std::unique_ptr<SingleProductInfo> SingleProductInfo::getSingleProductInfo(const DBProduct* product) {
    auto info = create();
    if (!info || !product) return info;
    info->product = product;
    auto levels = DBProductsLevel::levelsForProductId(product->productid);
    if (!levels.empty()) {
        info->price = levels.front()->price;
        info->timeText = levels.front()->duration;
    } else {
        info->timeText = product->buildTime;
        if (product->categoryid == kBuilderHutCategory) {
            // Beyond the fifth hut the price is the 5000 gems that placing one charges, so the
            // price shown and tested is the price paid.
            static const int kHutGems[] = {0, 250, 500, 1000, 2000};
            int owned = DBMyProduct::numberOfProduct(product->productid);
            int gems = owned >= 0 && owned <= 4 ? kHutGems[owned] : 5000;
            info->price = "2," + std::to_string(gems);
        } else {
            info->price = product->price;
        }
    }
    auto parts = GameApplication::componentSeparatedByString(DBMyProduct::getLevelAndCount(product), ",");
    info->unlockLevel = db::leadingInt(parts[0]);
    info->copyNumber = parts.size() > 1 ? db::leadingInt(parts[1]) : 0;
    return info;
}
