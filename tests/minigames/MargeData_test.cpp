// The merge game's tables and lists as its manager fills them: the chain, the shop rows of a new
// player and of a longer chain, a page's items, the prices and the pages.
#include <gtest/gtest.h>

#include "MargeFixture.h"
#include "minigames/DBMyMargeProductList.h"
#include "minigames/DBMyMargeProducts.h"
#include "minigames/MargeProductData.h"

namespace {

// Reads the levels off the stored rows in list order, so a test can compare both which items a
// page holds and how they are ordered.
std::vector<int> levelsOf(const std::vector<std::unique_ptr<MargeProductData>>& list) {
    std::vector<int> levels;
    for (const auto& data : list)
        levels.push_back(data->row->product_index);
    return levels;
}

}  // namespace

TEST_F(MargeTest, TheChainIsTheDragonsByUnlockLevelAndANewPlayerGetsOneShopRowPerLevel) {
    start();
    // Eleven dragons of the island, then the three pack dragons and the five chest dragons (both
    // unlocked from level 26 on).
    std::vector<int> ids;
    for (const auto& product : manager()->dragonChain)
        ids.push_back(product->productid);
    // The position in the chain is the level: 11 + 3 + 5 dragons give levels 0 to 18, so 3626 is
    // level 11 and 3507 is level 18. Adding or moving a dragon shifts the level of all that follow
    // it.
    EXPECT_EQ(ids, (std::vector<int>{3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 3626,
                                     3627, 3628, 3501, 3502, 3504, 3506, 3507}));
    ASSERT_EQ(manager()->shopList.size(), ids.size());
    for (size_t level = 0; level < ids.size(); ++level) {
        // The list index, the stored level and the chain position must agree, because the tests
        // below look up a level's shop row by its index alone.
        EXPECT_EQ(manager()->shopList[level]->row->product_index, static_cast<int>(level));
        EXPECT_EQ(manager()->shopList[level]->row->product_count, 0);
        EXPECT_EQ(manager()->shopList[level]->product->productid, ids[level]);
    }
    EXPECT_EQ(number("SELECT count(*) FROM my_marge_product_list"), 19);
    // The keys start at 1 and the levels at 0, so key minus one equals the level only when the
    // rows were inserted in level order into an empty table. The ext columns hold the text '0',
    // not NULL.
    EXPECT_EQ(
        number("SELECT count(*) FROM my_marge_product_list WHERE product_index=my_marge_productid-1 AND "
               "product_count=0 AND ext1='0' AND ext9='0'"),
        19);
    EXPECT_EQ(manager()->currentPage, 0);
    // Nineteen levels would span two pages, but a new player has one: the page count follows the
    // highest unlocked level, not the chain's length.
    EXPECT_EQ(manager()->totalPage, 1);
}

TEST_F(MargeTest, ALongerChainAddsRowsForItsNewLevelsOnlyAndKeepsTheCounts) {
    start();
    // The rows of an earlier, shorter chain: three purchases of level 0, and no rows past level 12.
    exec("UPDATE my_marge_product_list SET product_count=3 WHERE product_index=0");
    // Leaves 13 rows, levels 0 to 12, so the reload has to add exactly the six levels 13 to 18.
    exec("DELETE FROM my_marge_product_list WHERE product_index>12");
    MargeProductListData::reloadeMargeProductListData();
    ASSERT_EQ(manager()->shopList.size(), 19u);
    EXPECT_EQ(manager()->shopList[0]->row->product_count, 3);
    for (int level = 13; level < 19; ++level) {
        EXPECT_EQ(manager()->shopList[level]->row->product_index, level);
        EXPECT_EQ(manager()->shopList[level]->row->product_count, 0);
    }
    EXPECT_EQ(number("SELECT count(*) FROM my_marge_product_list"), 19);
    // The list in memory was checked above; this reads the table itself, since a row replaced by
    // the reload would have lost its three purchases.
    EXPECT_EQ(number("SELECT product_count FROM my_marge_product_list WHERE product_index=0"), 3);
    // A reload with nothing missing adds nothing.
    MargeProductListData::reloadeMargeProductListData();
    EXPECT_EQ(number("SELECT count(*) FROM my_marge_product_list"), 19);
}

TEST_F(MargeTest, APageHoldsItsTenLevelsInRowOrder) {
    start();
    // Page n holds levels 10n to 10n + 9. The items are stored out of level order and sit on the
    // page edges: 19 and 30 lie just outside page 2, while 20 and 29 are its first and last level.
    addItems({{5, 2}, {25, 2}, {20, 2}, {30, 2}, {29, 2}, {19, 2}, {10, 2}});
    manager()->loadMargeProductData(2);
    // The order is that of storing, 25 before 20, not that of the levels.
    EXPECT_EQ(levelsOf(manager()->pageList), (std::vector<int>{25, 20, 29}));
    manager()->loadMargeProductData(1);
    // Each load replaces the page list; nothing of page 2 remains here.
    EXPECT_EQ(levelsOf(manager()->pageList), (std::vector<int>{19, 10}));
    manager()->loadMargeProductData(0);
    EXPECT_EQ(levelsOf(manager()->pageList), (std::vector<int>{5}));
}

TEST_F(MargeTest, AMissingRowReadsAsZerosAndZeroTexts) {
    start();
    // A key with no row still gives an object, not a null pointer; its key of 0 is what tells it
    // from a stored row.
    auto item = DBMyMargeProducts::create(4242);
    EXPECT_EQ(item->my_marge_products_id, 0);
    EXPECT_EQ(item->product_index, 0);
    EXPECT_EQ(item->is_box, 0);
    // Joining the texts checks three columns at once: an empty one would make the result shorter
    // than "000".
    EXPECT_EQ(item->ext1 + item->ext5 + item->ext9, "000");
    auto entry = DBMyMargeProductList::create(4242);
    EXPECT_EQ(entry->my_marge_productid, 0);
    EXPECT_EQ(entry->product_index, 0);
    EXPECT_EQ(entry->product_count, 0);
    EXPECT_EQ(entry->ext1 + entry->ext5 + entry->ext9, "000");

    // A stored row reads back as written, and an update and a delete reach only its own key.
    auto row = DBMyMargeProducts::create();
    row->product_index = 7;
    row->is_box = 1;
    row->insertIntoDatabase();
    // The insert puts the key given by the database into the object, and the update and the read
    // below depend on it.
    ASSERT_GT(row->my_marge_products_id, 0);
    row->is_box = 2;
    row->updateDatabase();
    auto back = DBMyMargeProducts::create(row->my_marge_products_id);
    // Only is_box was changed before the update, so the level must come through it unharmed.
    EXPECT_EQ(back->product_index, 7);
    EXPECT_EQ(back->is_box, 2);
    back->deleteDatabase();
    EXPECT_EQ(number("SELECT count(*) FROM my_marge_products"), 0);
}

TEST_F(MargeTest, APriceGrowsByItsBaseAmountAndAMalformedTextCostsTenCoins) {
    start();
    const struct {
        const char* text;
        // The prices of three purchases in a row. The amount is the base times the purchases made
        // so far plus one: "1,50" with a count of 2 gives "1,150". The type before the comma is
        // kept, as "2,5" shows.
        std::vector<std::string> costs;
        bool logged;
    } cases[] = {
        {"1,10", {"1,10", "1,20", "1,30"}, false}, {"1,50", {"1,50", "1,100", "1,150"}, false},
        {"2,5", {"2,5", "2,10", "2,15"}, false},   {"1", {"1,10", "1,20", "1,30"}, true},
        {"1,2,3", {"1,10", "1,20", "1,30"}, true}, {"1,x", {"1,10", "1,20", "1,30"}, true},
        {"", {"1,10", "1,20", "1,30"}, true},      {"1,-5", {"1,10", "1,20", "1,30"}, true},
        {"x,5", {"1,10", "1,20", "1,30"}, true},
    };
    int id = 9000;
    for (const auto& c : cases) {
        // The entry is put together in memory and never stored, so the purchases are only
        // simulated by raising the row's count.
        MargeProductListData entry;
        entry.row = DBMyMargeProductList::create();
        auto product = std::make_shared<DBProduct>();
        // Every case gets a productid of its own, so no two cases share a product.
        product->productid = ++id;
        product->text26 = c.text;
        entry.product = product;
        const size_t from = mark();
        std::vector<std::string> costs;
        for (int buy = 0; buy < 3; ++buy) {
            costs.push_back(entry.getProductPrice());
            entry.row->product_count += 1;
        }
        EXPECT_EQ(costs, c.costs) << c.text;
        // Three prices are asked for, yet a malformed text is logged once, not once per call.
        EXPECT_EQ(countSince(from, "is not \"type,amount\""), c.logged ? 1u : 0u) << c.text;
    }
}

TEST_F(MargeTest, PagesFollowTheHighestLevelAndLevelsBeyondTheChainShowTheStandIn) {
    start();
    // A new player's highest level is 1, so level 2 is the first that counts as new.
    EXPECT_FALSE(MargeManager::isFirstTimeProduct(1));
    EXPECT_TRUE(MargeManager::isFirstTimeProduct(2));
    // The page count is the highest level divided by ten, rounded down, plus one: 9 gives one
    // page, 10 gives two and 20 gives three.
    const struct { int highest, pages; } cases[] = {{1, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}};
    for (const auto& c : cases) {
        setHighest(c.highest);
        EXPECT_EQ(manager()->totalPage, c.pages) << c.highest;
    }
    EXPECT_EQ(manager()->getDBProductForIndex(0)->productid, 3001);
    EXPECT_EQ(manager()->getDBProductForIndex(18)->productid, 3507);
    const size_t from = mark();
    // Level 19 is asked for twice but logged once, so the four calls leave three log lines. The
    // valid levels end at 18.
    for (int level : {-1, 19, 40, 19})
        EXPECT_EQ(manager()->getDBProductForIndex(level)->productid, 2808) << level;
    EXPECT_EQ(countSince(from, "outside the chain"), 3u);

    // An item of such a level keeps its level and shows the stand-in.
    addItem(19, 2);
    manager()->loadMargeProductData(1);
    ASSERT_EQ(manager()->pageList.size(), 1u);
    // Only the product shown is replaced; the row must keep 19, or the item would lose its level.
    EXPECT_EQ(manager()->pageList[0]->row->product_index, 19);
    EXPECT_EQ(manager()->pageList[0]->product->productid, 2808);
}
