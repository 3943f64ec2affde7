// The real-money catalogue as the store panels and the billing bridge read it.
#include "store/InAppUnit.h"

#include "StoreFixture.h"
#include "core/GameApplication.h"

using Catalogue = StoreFixture;

// Checks the id string and the unit list separately, since both must hold 18 entries. The later
// loops and fixed positions rely on the size assertions, which stop the test before a short list
// is indexed.
TEST_F(Catalogue, TheStoreIsAskedAboutEighteenIdsEachBuiltFromTheApplicationId) {
    const std::string ids = InAppUnit::getAllInappIds();
    const auto parts = GameApplication::componentSeparatedByString(ids, ";");
    ASSERT_EQ(parts.size(), 18u);
    for (const auto& id : parts)
        EXPECT_EQ(id.rfind("org.velk.islands.", 0), 0u) << id;
    EXPECT_EQ(parts[3], "org.velk.islands.gem.29.99");
    EXPECT_EQ(parts[12], "org.velk.islands.pack.4.99");
    // The same id as at position 12: ids repeat in the catalogue, so an id alone cannot tell these
    // two entries apart.
    EXPECT_EQ(parts[15], "org.velk.islands.pack.4.99");
    // Checked on the raw string, so a separator at either end is caught whatever the splitting
    // does with empty pieces.
    EXPECT_EQ(ids.front(), 'o');
    EXPECT_NE(ids.back(), ';');

    const auto units = InAppUnit::getAllInAppUnit();
    ASSERT_EQ(units.size(), 18u);
    // The index restarts for each group, twelve entries and then two groups of three, so it is not
    // unique over the list.
    const int indexes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 1, 2, 3};
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].index, indexes[i]) << i;
        EXPECT_EQ(units[i].kind, 101) << i;
        EXPECT_EQ(units[i].details, "No Details") << i;
    }
    EXPECT_EQ(units[0].image, "Images/InAppPurchase/inapp_gems_cell_bg_1");
    EXPECT_EQ(units[0].cost, "101,1.99");
    EXPECT_EQ(units[11].title, "Chest of Foods");
    EXPECT_EQ(units[16].cost, "101,14.99");
}

// Matching is exact in case, prefix and trailing blanks. The 29.99 entry is spelled "gem", so the
// "gems" spelling finds nothing. For the repeated pack.4.99 the result is the entry whose free
// product is "0".
TEST_F(Catalogue, ALookUpNeedsTheWholeIdAndFindsThePlainPackFirst) {
    const struct {
        const char* id;
        const char* reward;  // null: nothing found
        const char* freeProduct;
    } cases[] = {
        {"org.velk.islands.pack.4.99", "2,100;1,25000;3,2500", "0"},
        {"org.velk.islands.pack.9.99", "2,150;1,35000;3,0", "3627"},
        {"org.velk.islands.pack.19.99", "2,350;1,75000;3,0", "3628"},
        {"org.velk.islands.gems.1.99", "2,50", "0"},
        {"org.velk.islands.gem.29.99", "2,1200", "0"},
        {"pack.4.99", nullptr, nullptr},
        {"org.velk.islands.gems.29.99", nullptr, nullptr},
        {"org.velk.islands.GEMS.1.99", nullptr, nullptr},
        {"org.velk.islands.gems.1.99 ", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto unit = InAppUnit::getInAppUnit(c.id);
        auto pack = InAppUnit::getInAppUnitPack(c.id);
        if (!c.reward) {
            EXPECT_EQ(unit, nullptr);
            EXPECT_EQ(pack, nullptr);
            // A miss must end here, because the assertions below would abort the whole test on a
            // null unit.
            continue;
        }
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(unit->reward, c.reward);
        EXPECT_EQ(unit->freeProductId, c.freeProduct);
        EXPECT_EQ(pack->reward, c.reward);
    }
}

TEST_F(Catalogue, AnEmptyUnitHasZeroTextsAndNoFreeProduct) {
    auto unit = InAppUnit::create();
    EXPECT_EQ(unit->index, 0);
    EXPECT_EQ(unit->kind, 0);
    EXPECT_EQ(unit->productId, "0");
    EXPECT_EQ(unit->reward, "0");
    EXPECT_EQ(unit->image, "0");
    // Unlike the other texts this one starts empty, while catalogue entries without a free product
    // carry "0"; both forms occur.
    EXPECT_EQ(unit->freeProductId, "");
}

// Between steps the price is interpolated and rounded down: 325 lies a quarter of the way from 100
// (1 gem) to 1000 (5 gems), giving 2. Zero is free, a negative amount costs 1, and past 10000000
// the last slope continues: 3000 + 2666.67 gives 5666.
TEST_F(Catalogue, GemPricesFollowTheStepsOfTheAmountTable) {
    const struct {
        int amount;
        int gems;
    } cases[] = {
        {0, 0},           {-5, 1},
        {50, 1},          {100, 1},
        {101, 1},         {325, 2},
        {1000, 5},        {5000, 13},
        {10000, 25},      {55000, 75},
        {1000000, 600},   {10000000, 3000},
        {20000000, 5666}, {INT32_MAX, 572995},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InAppUnit::priceForAmount(c.amount), c.gems) << c.amount;
}

TEST_F(Catalogue, APercentOfTheCapacityStopsAtTheRoomLeft) {
    // With a capacity of 10000, 10 percent is 1000, but at 9500 only 500 fits; at 4000, 50 percent
    // fits whole.
    const struct {
        int current;
        int percent;
        int amount;
    } cases[] = {{9500, 10, 500}, {0, 10, 1000}, {10000, 10, 0}, {0, 100, 10000}, {4000, 50, 5000}};
    for (const auto& c : cases) {
        exec(user(), "UPDATE resources SET amount=" + std::to_string(c.current) +
                         ", capacity=10000 WHERE resourceid=3");
        // The UPDATE goes straight to the database, so the lists loaded at set-up must be read
        // again to see it.
        lists.reloadAllResources();
        EXPECT_EQ(InAppUnit::amountResourceForPercent(3, c.percent), c.amount)
            << c.current << " " << c.percent;
    }
    // The fixture adds resources 1 to 3, so type 7 has no capacity to take a percentage of.
    EXPECT_EQ(InAppUnit::amountResourceForPercent(7, 10), 0);
}
