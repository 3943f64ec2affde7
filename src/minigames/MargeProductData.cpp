/*
 * Builds the two lists the merge game keeps in memory, the items of the current page and the
 * shop's levels, pairing each database row with the product its level shows. A reload clears its
 * list and fills it from one query; a new entry is inserted as a row and then appended. The order
 * counts: board items find their entries by index, and the shop takes its list's size as the next
 * level to add.
 */
#include "minigames/MargeProductData.h"

#include <charconv>

#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "minigames/MargeManager.h"

namespace {

const char* const kDefaultPrice = "1,10";

// A whole decimal number and nothing else.
bool wholeNumber(const std::string& text, long long& value) {
    // from_chars skips no spaces and reports a number too big for long long as an error. The end
    // test refuses leftovers such as the x of "10x". A minus sign passes and is left to the
    // caller.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

// --- Items ---

std::unique_ptr<MargeProductData> MargeProductData::create(int rowId) {
    auto data = std::make_unique<MargeProductData>();
    data->init(rowId);
    return data;
}

bool MargeProductData::init(int rowId) {
    row = DBMyMargeProducts::create(rowId);
    product = MargeManager::sharedManager()->getDBProductForIndex(row->product_index);
    return true;
}

// Clearing destroys the old entries, so no pointer to one may be kept over this call. The level
// range is half open: with, say, 10 levels a page, page 2 takes 20 to 29. A failed prepare leaves
// the list empty.
void MargeProductData::reloadeMargeProductData() {
    MargeManager* manager = MargeManager::sharedManager();
    manager->pageList.clear();
    const int first = manager->currentPage * MargeManager::kLevelsPerPage;
    // The rows come whole with the range query instead of one read by key each; the order is the
    // same.
    sqlite3* database = db::userDatabase();
    db::Statement select(database,
                         "select * from my_marge_products where product_index>=? and product_index<?");
    if (!select.prepared()) {
        db::printFailure(db::Failure::PreparePlain, database);
        return;
    }
    select.bind(1, first);
    select.bind(2, first + MargeManager::kLevelsPerPage);
    while (select.stepRow()) {
        auto data = std::make_unique<MargeProductData>();
        data->row = DBMyMargeProducts::create();
        db::readRow(*data->row, select);
        data->product = manager->getDBProductForIndex(data->row->product_index);
        manager->pageList.push_back(std::move(data));
    }
}

void MargeProductData::addMargeProductData(int rowId) {
    MargeManager::sharedManager()->pageList.push_back(create(rowId));
}

// An id still 0 after the insert means the row was not stored, and then nothing joins the list. A
// stored item goes last, so the indexes of the others stay valid.
bool MargeProductData::createMargeProductDataInDatabase(int level) {
    auto data = std::make_unique<MargeProductData>();
    data->row = DBMyMargeProducts::create();
    data->row->product_index = level;
    data->row->is_box = DBMyMargeProducts::kFallingBox;
    // Inside the step that makes the item when it has one.
    db::runStep([&] { data->row->insertIntoDatabase(); });
    if (data->row->my_marge_products_id == 0) {
        engine::log("MargeProductData: the new item of level %d could not be stored", level);
        return false;
    }
    MargeManager* manager = MargeManager::sharedManager();
    data->product = manager->getDBProductForIndex(level);
    manager->pageList.push_back(std::move(data));
    return true;
}

int MargeProductData::getCollectCoinAmount() const {
    return row && row->is_box == DBMyMargeProducts::kOpen ? 1 : 0;
}

// The range test counts on kFallingBox being the lowest state and kOpen the highest. An unknown
// number is logged once per item and left as it is in the row.
int MargeProductData::state() const {
    if (!row) return DBMyMargeProducts::kBox;
    const int stored = row->is_box;
    if (stored >= DBMyMargeProducts::kFallingBox && stored <= DBMyMargeProducts::kOpen) return stored;
    if (MargeManager::sharedManager()->warnOnce("state " + std::to_string(row->my_marge_products_id)))
        engine::log("MargeProductData: item %d has the unknown state %d; it is shown as a box",
                    row->my_marge_products_id, stored);
    return DBMyMargeProducts::kBox;
}

// --- Shop entries ---

std::unique_ptr<MargeProductListData> MargeProductListData::create(int rowId) {
    auto data = std::make_unique<MargeProductListData>();
    data->init(rowId);
    return data;
}

bool MargeProductListData::init(int rowId) {
    row = DBMyMargeProductList::create(rowId);
    product = MargeManager::sharedManager()->getDBProductForIndex(row->product_index);
    return true;
}

void MargeProductListData::reloadeMargeProductListData() {
    MargeManager* manager = MargeManager::sharedManager();
    manager->shopList.clear();
    // Every entry in one statement, in the order of their keys.
    for (auto& stored : db::readAll<DBMyMargeProductList>(
             db::userDatabase(), "SELECT * FROM my_marge_product_list ORDER BY my_marge_productid", {},
             db::Failure::PreparePlain)) {
        auto data = std::make_unique<MargeProductListData>();
        data->row = std::move(stored);
        data->product = manager->getDBProductForIndex(data->row->product_index);
        manager->shopList.push_back(std::move(data));
    }
    if (manager->shopList.size() >= manager->dragonChain.size()) return;
    // A new player's levels, or the levels a longer chain adds, arrive all together.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        // The size is the first missing level as long as the entries cover the levels from 0
        // without gaps: with 12 stored and a chain of 15, levels 12, 13 and 14 are added. It is
        // read once, so the list may grow inside the loop.
        for (int level = static_cast<int>(manager->shopList.size()); level < manager->chainLength(); ++level)
            createMargeProductListDataInDatabase(level);
    });
}

void MargeProductListData::addMargeProductListData(int rowId) {
    MargeManager::sharedManager()->shopList.push_back(create(rowId));
}

// Opens no step of its own; the reload wraps its calls in one. The count of 0 makes the first
// price the base price.
void MargeProductListData::createMargeProductListDataInDatabase(int level) {
    auto data = std::make_unique<MargeProductListData>();
    data->row = DBMyMargeProductList::create();
    data->row->product_index = level;
    data->row->product_count = 0;
    data->row->insertIntoDatabase();
    MargeManager* manager = MargeManager::sharedManager();
    data->product = manager->getDBProductForIndex(level);
    manager->shopList.push_back(std::move(data));
}

// The result has exactly two parts, both whole numbers of 0 or more, which lets getProductPrice
// convert the second without a check. "1,-3" and "1,10,5" both give the default.
std::string MargeProductListData::basePrice(const std::string& text, bool* valid) {
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(text, ",");
    long long type = 0;
    long long amount = 0;
    const bool ok = parts.size() == 2 && wholeNumber(parts[0], type) && wholeNumber(parts[1], amount) &&
                    type >= 0 && amount >= 0;
    if (valid) *valid = ok;
    return ok ? text : kDefaultPrice;
}

// The amount grows evenly with the count while the type stays: a base of "1,10" costs "1,10" at
// count 0 and "1,40" at count 3. A missing product gets the default price without a warning.
std::string MargeProductListData::getProductPrice() {
    const std::string text = product ? product->text26 : std::string();
    bool valid = false;
    const std::string base = basePrice(text, &valid);
    if (!valid && product &&
        MargeManager::sharedManager()->warnOnce("price " + std::to_string(product->productid) + " " + text))
        engine::log(
            "MargeProductList: the merge price \"%s\" of product %d is not \"type,amount\"; it costs %s",
            text.c_str(), product->productid, kDefaultPrice);
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(base, ",");
    const long long amount = std::stoll(parts[1]);
    const long long count = row ? row->product_count : 0;
    return parts[0] + "," + std::to_string(amount * (count + 1));
}
