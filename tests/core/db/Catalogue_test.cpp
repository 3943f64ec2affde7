// The product catalogue and its cache, categories, product levels, and the shop summary of one
// product with the unlock level and number of its next copy.
#include <gtest/gtest.h>

#include <ostream>

#include "DbFixture.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"

namespace {
// The order of the rows is kept, so comparisons with this list check sorting as well as content.
std::vector<int> idsOf(const std::vector<std::unique_ptr<DBProduct>>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows)
        ids.push_back(row->productid);
    return ids;
}
}  // namespace

class Catalogue : public DbFixture {
  protected:
    // The base set-up runs first because the rows go in through its helpers. The second argument
    // is the parent category, with 0 for a main one.
    void SetUp() override {
        DbFixture::SetUp();
        addCategory(3, 0);    // dragons
        addCategory(301, 3);  // a sub-category of dragons
        addCategory(302, 3);
        addCategory(8, 0);
        addCategory(403, 0);  // builder huts
    }
};

// The unlock text is a level, optionally followed by ";" and one level for each copy. The answer
// is the unlock level and the number of the next copy, joined by a comma.
struct CopiesCase {
    std::string unlock;
    int category;
    int owned;
    std::string answer;
};
void PrintTo(const CopiesCase& c, std::ostream* os) {
    *os << "'" << c.unlock << "' category " << c.category << " owned " << c.owned;
}

// Catalogue already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NextCopy : public Catalogue, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(NextCopy, UnlockLevelAndNumberOfTheNextCopy) {
    const CopiesCase& c = GetParam();
    addProduct(3001, c.category, c.unlock);
    addOwned(3001, c.owned);
    auto product = DBProduct::getProductInfo(3001);
    EXPECT_EQ(DBMyProduct::getLevelAndCount(product.get()), c.answer);
    auto summary = SingleProductInfo::getSingleProductInfo(product.get());
    // The summary refers to the row it was given and does not copy it, so the product must outlive
    // the summary.
    EXPECT_EQ(summary->product, product.get());
    EXPECT_EQ(std::to_string(summary->unlockLevel) + "," + std::to_string(summary->copyNumber), c.answer);
}

// With "3;3,9,15" and one copy owned, the next is copy 2 and takes the second entry: "9,2". Once
// the list is used up, the last level stays and the number becomes -1. Without a list the number
// is 1000 however many are owned. Category 403 does not follow the list: with 2 owned it would
// give "3,3", but the answer is "1,5".
INSTANTIATE_TEST_SUITE_P(
    Copies, NextCopy,
    ::testing::Values(CopiesCase{"3;3,9,15", 3, 0, "3,1"}, CopiesCase{"3;3,9,15", 3, 1, "9,2"},
                      CopiesCase{"3;3,9,15", 3, 3, "15,-1"},
                      CopiesCase{"3;3,9,15", 3, 5, "15,-1"},  // more than the list, as rewards
                      CopiesCase{"7", 3, 0, "7,1000"}, CopiesCase{"7", 3, 40, "7,1000"},
                      CopiesCase{"1;1,2,3,4,5,6", 403, 2, "1,5"}));

TEST_F(Catalogue, DeletingACopyReopensItsPurchase) {
    addProduct(3001, 3, "3;3,9");
    addOwned(3001, 2);
    EXPECT_EQ(DBMyProduct::getLevelAndCount(DBProduct::getProductInfo(3001).get()), "9,-1");
    // The 2 is the key of one owned row, neither a product id nor a count, so one of the two
    // copies remains and copy 2 is on offer again.
    DBMyProduct::deleteProduct(2);
    EXPECT_EQ(DBMyProduct::numberOfProduct(3001), 1);
    EXPECT_EQ(DBMyProduct::getLevelAndCount(DBProduct::getProductInfo(3001).get()), "9,2");
}

TEST_F(Catalogue, BuilderHutsArePricedByHutsOwnedUpToTheFiveThousandGemsPlacingCharges) {
    addProduct(4301, 403, "1;1,2,3,4,5,6", "0,0");
    // The price depends on the huts owned, not on the product's own "0,0". From the second hut the
    // amount doubles from 250 to 2000, then becomes 5000 and stays there.
    const std::pair<int, const char*> cases[] = {{0, "2,0"},    {1, "2,250"},  {2, "2,500"}, {3, "2,1000"},
                                                 {4, "2,2000"}, {5, "2,5000"}, {7, "2,5000"}};
    int owned = 0;
    for (const auto& [count, price] : cases) {
        // addOwned() adds to the copies already there, so only the difference is passed: going
        // from 5 to 7 adds 2.
        addOwned(4301, count - owned);
        owned = count;
        auto hut = DBProduct::getProductInfo(4301);
        EXPECT_EQ(SingleProductInfo::getSingleProductInfo(hut.get())->price, price) << count << " owned";
    }
}

TEST_F(Catalogue, SummaryTakesPriceAndTimeFromTheFirstLevelRowElseFromTheProduct) {
    addProduct(2001, 8, "2", "1,800");
    addProduct(2002, 8, "2", "1,900");
    // Three prices compete for product 2001: its own "1,800" and one from each level row. The
    // first level row has to win. Product 2002 has no level rows and falls back to its own values.
    addProductLevel(1, 2001, 1, "1,50", "5m");
    addProductLevel(2, 2001, 2, "1,70", "10m");
    auto withLevels = DBProduct::getProductInfo(2001);
    auto summary = SingleProductInfo::getSingleProductInfo(withLevels.get());
    EXPECT_EQ(summary->price, "1,50");
    EXPECT_EQ(summary->timeText, "5m");
    auto plain = DBProduct::getProductInfo(2002);
    summary = SingleProductInfo::getSingleProductInfo(plain.get());
    EXPECT_EQ(summary->price, "1,900");
    EXPECT_EQ(summary->timeText, "1m");
}

TEST_F(Catalogue, GetProductInfoHandsOutIndependentCopiesAndAnEmptyRowForUnknownIds) {
    addProduct(3001, 3, "1");
    auto a = DBProduct::getProductInfo(3001);
    auto b = DBProduct::getProductInfo(3001);
    // Each call gives the caller an object of its own, so the name changed below must not reach
    // the cached row.
    EXPECT_NE(a.get(), b.get());
    a->name = "changed";
    EXPECT_EQ(DBProduct::getProductInfo(3001)->name, "Product 3001");
    EXPECT_EQ(a->sku, "sku.3001");
    EXPECT_EQ(a->skeletonScales, "0.3;0.4;0.5");

    auto unknown = DBProduct::getProductInfo(9999);
    // An unknown id gives a blank row and not null, so callers have to test productid for 0, not
    // the pointer.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->productid, 0);
    EXPECT_EQ(unknown->name, "");
    EXPECT_EQ(DBProduct::create(9999)->name, "0");  // read from the table: the missing-row values
}

TEST_F(Catalogue, TheCacheIsReadOnceAndKeptForTheProcess) {
    addProduct(3001, 3, "1");
    addProduct(3002, 3, "1");
    const auto& all = DBProduct::getAllProductInfo();
    ASSERT_EQ(all.size(), 2u);
    // Emptying the table after the first read shows that later calls, getProductInfo() included,
    // are served from memory. Products therefore have to be added before the first lookup.
    exec(reference(), "DELETE FROM products");
    EXPECT_EQ(DBProduct::getAllProductInfo().size(), 2u);
    EXPECT_EQ(&DBProduct::getAllProductInfo(), &all);
    EXPECT_EQ(DBProduct::getProductInfo(3002)->productid, 3002);
}

TEST_F(Catalogue, CategoryQueriesListTheMainCategoryFirstThenEachSubCategory) {
    addProduct(3101, 301, "1");
    addProduct(3001, 3, "1");
    addProduct(3201, 302, "1");
    addProduct(3102, 301, "1");
    addProduct(8001, 8, "1");
    // 3101 is added before 3001, yet the product of the main category leads, followed by those of
    // 301 and then 302.
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithCatId(3)), (std::vector<int>{3001, 3101, 3102, 3201}));
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithCatId(301)), (std::vector<int>{3101, 3102}));
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithSingleCatId(3)), (std::vector<int>{3001}));

    EXPECT_EQ(DBCategories::getMainCategory(301), 3);
    EXPECT_EQ(DBCategories::getMainCategory(3), 3);
    // 0 means no category, and it is also the answer for an unknown id such as 777.
    EXPECT_EQ(DBCategories::getMainCategory(0), 0);
    EXPECT_EQ(DBCategories::getMainCategory(777), 0);
    EXPECT_TRUE(DBCategories::allSubCategoryListForCategoryId(301).empty());
    EXPECT_EQ(DBCategories::allSubCategoryListForCategoryId(3).size(), 2u);
}

TEST_F(Catalogue, CategoriesComeFromTheShippedCopyNotThePlayersOlderFile) {
    // The player's file was copied from an older version that had no category 302.
    exec(user(),
         "CREATE TABLE categories (categoryid INTEGER PRIMARY KEY, name TEXT, parent INTEGER, n3 INTEGER,"
         " n4 INTEGER, t5 TEXT, t6 TEXT, t7 TEXT, t8 TEXT, t9 TEXT);"
         "INSERT INTO categories VALUES (3, 'old', 0, 0, 0, '0', '0', '0', '0', '0');");
    // The player's table has no row 302, so a parent of 3 can only come from the shipped data.
    EXPECT_EQ(DBCategories(302).parent, 3);
    EXPECT_EQ(DBCategories::getMainCategory(302), 3);
}

TEST_F(Catalogue, RangeQueryKeepsEqualLevelsInReadingOrderInBothDirections) {
    addProduct(3001, 3, "2");
    addProduct(3002, 3, "5");
    addProduct(3003, 3, "2");
    addProduct(3101, 301, "1");
    addProduct(3102, 301, "9;2,9");  // one copy owned: the next copy unlocks at 9
    addProduct(3103, 301, "2;2");    // its only copy owned: still listed, at 2
    addOwned(3102, 1);
    addOwned(3103, 1);
    // The levels compared are 3101 at 1, then 3001, 3003 and 3103 at 2, 3002 at 5 and 3102 at 9.
    // Descending order turns the levels round but not the ties, so the second list is not the
    // first one reversed.
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithCatId(3, 1, 9, true)),
              (std::vector<int>{3101, 3001, 3003, 3103, 3002, 3102}));
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithCatId(3, 1, 9, false)),
              (std::vector<int>{3102, 3002, 3001, 3003, 3103, 3101}));
    // Both bounds are inclusive: levels 2 and 5 stay, 1 and 9 drop out.
    EXPECT_EQ(idsOf(DBProduct::loadProductsFromDbWithCatId(3, 2, 5, true)),
              (std::vector<int>{3001, 3003, 3103, 3002}));
}

TEST_F(Catalogue, LevelElementAndOwnedQueries) {
    addProduct(3001, 3, "5;5,12", "1,100", 2, "0");
    addProduct(3002, 3, "12", "1,100", 1, "4,2");
    addProduct(3003, 3, "5", "1,100", 3, "1");
    addProduct(8001, 8, "5");
    // Only the level before the ";" is matched, so 3001 with "5;5,12" belongs to level 5.
    EXPECT_EQ(idsOf(DBProduct::loadProductsForLevel(5)), (std::vector<int>{3001, 3003, 8001}));
    // A product matches by its main element or by any in its extra list: 3001 has 2 as its main
    // one, 3002 has it in "4,2".
    EXPECT_EQ(idsOf(DBProduct::elementaLALLProducts(2)), (std::vector<int>{3001, 3002}));
    EXPECT_EQ(idsOf(DBProduct::elementaLALLProducts(1)), (std::vector<int>{3002, 3003}));
    EXPECT_TRUE(DBProduct::elementaLALLProducts(9).empty());

    addOwned(3002, 3);
    addOwned(8001, 1);
    addOwned(3001, 1);
    // The order follows the owned rows, not the catalogue, and the three copies of 3002 are listed
    // once.
    EXPECT_EQ(idsOf(DBProduct::loadProductsOwnedWithCatId(3)), (std::vector<int>{3002, 3001}));
    // The dragon book's counter counts what the lists hold; a product the catalogue lacks is none.
    addOwned(9999, 1);
    EXPECT_EQ(DBProduct::countProductsOwnedWithCatId(3), 2u);
    EXPECT_EQ(DBProduct::countProductsOwnedWithCatId(8), 1u);
    EXPECT_EQ(DBProduct::countProductsFromDbWithCatId(3), DBProduct::loadProductsFromDbWithCatId(3).size());
    EXPECT_EQ(DBProduct::productFromSKU("sku.8001"), 8001);
    EXPECT_EQ(DBProduct::categoryFromSKU("sku.8001"), 8);
    EXPECT_EQ(DBProduct::productFromSKU("' OR 1=1 --"), 0);  // bound, never pasted into the statement
}

TEST_F(Catalogue, ProductLevelRows) {
    addProductLevel(1, 2001, 1, "1,50", "5m");
    addProductLevel(2, 2001, 2, "1,70", "10m");
    addProductLevel(3, 2001, 2, "1,90", "20m");
    auto rows = DBProductsLevel::levelsForProductId(2001);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->price, "1,50");
    EXPECT_DOUBLE_EQ(rows[0]->real13, 2.5);
    // Two rows share level 2, and the later one, with key 3, is returned. A level without a row
    // gives null, unlike the blank row of a product lookup.
    auto last = DBProductsLevel::levelsForProductIdAndLevelId(2001, 2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->primary_key, 3);
    EXPECT_EQ(DBProductsLevel::levelsForProductIdAndLevelId(2001, 7), nullptr);
    EXPECT_TRUE(DBProductsLevel::levelsForProductId(2002).empty());
}

TEST_F(Catalogue, DragonsAtOrAboveALevelCountFromTheHatchedList) {
    for (int level : {1, 3, 5, 5}) {
        auto dragon = std::make_shared<DBMyProduct>();
        // The stored value is divided by 4 and the remainder dropped: level 3 is stored as 14 and
        // counts as 3. Comparing the stored values directly would find dragons at level 6, where
        // the highest is 5.
        dragon->my_level = level * 4 + 2;  // the remainder of a level factor does not count
        lists.dragons.push_back(dragon);
    }
    EXPECT_EQ(DBMyProduct::numberOfProductForLevel(3), 3);
    EXPECT_EQ(DBMyProduct::numberOfProductForLevel(6), 0);
    lists.dragons.clear();
    EXPECT_EQ(DBMyProduct::numberOfProductForLevel(0), 0);
}
