// The merge shop: which levels can be bought, what they cost, what a purchase stores, and what a
// player without the coins sees.
#include <gtest/gtest.h>

#include "MargeFixture.h"
#include "engine/label.h"
#include "engine/table_view.h"
#include "minigames/MargeProductList.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"

class MargeShopTest : public MargeTest {
  protected:
    // Opens the board only when there is none yet, so a test must store its items and set the
    // highest level before this call. The shop is looked up among the HUD's children, not the
    // board's, and the result is null when it did not open.
    MargeProductList* openShop() {
        if (!board()) open();
        pressIn(board(), "btnMargeShop");
        return dynamic_cast<MargeProductList*>(hud()->getChildByName("MargeProductList"));
    }
    // The state or price text of a level's cell, when it is on screen.
    std::string cellText(MargeProductList* shop, int level) {
        // The table has cells only for the rows on screen, so a level scrolled out of view has
        // none; the answer then differs from that for a cell without either label.
        engine::TableViewCell* cell = shop->tableView->cellAtIndex(level);
        if (!cell) return "(not shown)";
        for (const char* name : {"lblMargeShopState", "lblMargeShopPrice"})
            if (auto* label = dynamic_cast<engine::Label*>(cell->findDescendant(name)))
                return label->getString();
        return "(none)";
    }
    static std::string alertMessage() {
        // Returns the first alert among the HUD's children, so with several open the later ones
        // are not seen.
        for (engine::Node* node : GameApplication::sharedApplication()->currentHud->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(node))
                return alert->getTitle() + " / " + alert->getMessage();
        return "(no alert)";
    }
};

TEST(MargeShopRule, LevelsUpToTwoBelowTheHighestCanBeBought) {
    using C = MargeProductList::LevelClass;
    // With a highest level of 5, levels 0 to 3 can be bought, 4 and 5 are not yet for sale, and 6
    // onwards are locked. With 1, the limit of two below is negative, so nothing can be bought.
    const struct {
        int highest;
        std::vector<C> levels;  // levels 0 ...
    } cases[] = {
        {1, {C::NotYet, C::NotYet, C::Locked, C::Locked}},
        {5, {C::Buyable, C::Buyable, C::Buyable, C::Buyable, C::NotYet, C::NotYet, C::Locked}},
    };
    for (const auto& c : cases)
        for (size_t level = 0; level < c.levels.size(); ++level)
            EXPECT_EQ(MargeProductList::classOf(static_cast<int>(level), c.highest), c.levels[level])
                << c.highest << " " << level;
}

TEST_F(MargeShopTest, ANewPlayerCanBuyNothingAndIsToldWhy) {
    start();
    MargeProductList* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The shop lists the whole chain, locked levels included.
    EXPECT_EQ(shop->numberOfCellsInTableView(shop->tableView), 19);
    EXPECT_EQ(cellText(shop, 0), "You can't buy this Dragon.");
    EXPECT_EQ(cellText(shop, 1), "You can't buy this Dragon.");
    EXPECT_EQ(cellText(shop, 2), "This Dragon is locked.");
    const int before = coins();
    // The purchase is called directly, without a button, so the refusal has to come from buyLevel
    // itself.
    EXPECT_FALSE(shop->buyLevel(0));
    EXPECT_EQ(alertMessage(), "Can't Buy??? / You can't buy this Dragon.");
    EXPECT_FALSE(shop->buyLevel(2));
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(storedItems().empty());
    EXPECT_EQ(number("SELECT sum(product_count) FROM my_marge_product_list"), 0);
}

TEST_F(MargeShopTest, EachPurchaseChargesCountsAndDropsABoxAndTheNextCostsMore) {
    start();
    // Makes levels 0 to 3 buyable; level 4 below checks the first one past that limit.
    setHighest(5);
    MargeProductList* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Level 0 is the first dragon at "1,50"; level 3 has the malformed "1" and costs 10 coins.
    EXPECT_EQ(cellText(shop, 0), "50");
    EXPECT_EQ(cellText(shop, 3), "10");
    EXPECT_EQ(cellText(shop, 4), "You can't buy this Dragon.");
    const int before = coins();
    for (int buy = 1; buy <= 3; ++buy) {
        ASSERT_TRUE(shop->buyLevel(0));
        // The cell must show the next price right after the purchase: 100, 150, then 200.
        EXPECT_EQ(cellText(shop, 0), std::to_string(50 * (buy + 1)));
    }
    EXPECT_EQ(coins(), before - 50 - 100 - 150);
    EXPECT_EQ(number("SELECT product_count FROM my_marge_product_list WHERE product_index=0"), 3);
    // A bought dragon is stored with state 0, as a box still to be opened.
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}}));
    // Level 0 belongs to the page on show, so the boxes also appear on the board at once.
    EXPECT_EQ(board()->items.size(), 3u);
    EXPECT_EQ(board()->coinLabel->getString(), std::to_string(coins()));
}

TEST_F(MargeShopTest, WithTooFewCoinsNothingIsBoughtAndTheStoreIsOffered) {
    start();
    setHighest(5);
    // Adds a negative amount to leave exactly 20 coins, less than the 50 that level 0 costs.
    DBResources::addResource(1, -coins() + 20);
    MargeProductList* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->buyLevel(0));
    EXPECT_EQ(coins(), 20);
    // Sixteen characters cover the title and the space after it; the message that follows is left
    // open.
    EXPECT_EQ(alertMessage().substr(0, 16), "Can't Purchase! ");
    EXPECT_TRUE(storedItems().empty());
    EXPECT_EQ(number("SELECT product_count FROM my_marge_product_list WHERE product_index=0"), 0);
}

TEST_F(MargeShopTest, ALevelOfAnEarlierPageIsStoredWithoutChangingTheBoard) {
    start();
    setHighest(15);
    // The page is set before the board opens, so the board shows levels 10 to 19 and the item of
    // level 11.
    manager()->currentPage = 1;
    addItem(11, 2);
    manager()->loadMargeProductData(1);
    MargeProductList* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(board()->items.size(), 1u);
    // Brings the balance to exactly 12500, whatever the player started with.
    DBResources::addResource(1, 12500 - coins());
    ASSERT_TRUE(shop->buyLevel(2));
    EXPECT_EQ(board()->items.size(), 1u);
    EXPECT_EQ(manager()->pageList.size(), 1u);
    EXPECT_EQ(manager()->currentPage, 1);
    // The purchase of level 2, a level of page 0, goes to the table only, after the item already
    // there.
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{11, 2}, {2, 0}}));
    // 12 500 less 200 coins: short here, in full digits on the board.
    EXPECT_EQ(shop->coinLabel->getString(), "12K");
    EXPECT_EQ(board()->coinLabel->getString(), "12300");
}
