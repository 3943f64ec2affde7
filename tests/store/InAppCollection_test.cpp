// The reward chest: what a feature parked under "InAppCollection" is shown, paid once or doubled
// by the first-purchase bonus, handed to the island for its dragons, and never lost or paid twice
// when the game dies on the way.
#include "store/InAppCollection.h"

#include "StoreFixture.h"
#include "core/db/DBResources.h"
#include "core/db/KilledWrite.h"
#include "engine/label.h"

namespace {

// Parks reward strings under the settings key, opens a chest on them and compares the stored
// resources, granted products and settings afterwards. A reward is a list of "type,amount" items
// joined by ";", where 2 is gems, 1 coins, 3 food, and -1 is followed by a product id instead of
// an amount. park() writes the bonus state before the reward, open() builds the chest, and
// collectCallBack() pays it. The granter installed in SetUp stands in for the island and records
// each product id it is handed.
class Chest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Returning true tells the chest that the product was taken; a granter that returns false
        // makes the item stay parked.
        InAppCollection::setFreeProductGranter([this](int productId) {
            granted.push_back(productId);
            return true;
        });
    }
    // A chest opened and collected at once, as "Collect" does it.
    InAppCollection* open() {
        InAppCollection* chest = InAppCollection::create();
        // The extra reference keeps the chest alive after create() until TearDown releases it, so
        // a test may go on using the pointer.
        chest->retain();
        opened.push_back(chest);
        return chest;
    }
    void TearDown() override {
        for (InAppCollection* chest : opened)
            chest->release();
        StoreFixture::TearDown();
    }
    static void park(const std::string& reward, bool noDouble, bool bonusPaid) {
        // The setting is true once the bonus has been used, so passing false for bonusPaid leaves
        // the doubling open.
        settings()->setBoolForKey("isFirstTimeInAppPurchase", bonusPaid);
        InAppCollection::parkReward(reward, noDouble);
    }
    static bool flag(const char* key) { return settings()->getBoolForKey(key); }

    std::vector<int> granted;
    std::vector<InAppCollection*> opened;
};

}  // namespace

TEST_F(Chest, PaysOnceOrTwiceByTheWritersFlagAndTheBonusThenEmptiesTheKey) {
    const struct {
        const char* story;
        const char* reward;
        bool noDouble, bonusPaid;
        int gems, coins, food;
        std::vector<int> products;
        bool bonusPaidAfter;
    } cases[] = {
        {"a pack with doubling off, bonus open",
         "2,100;1,25000;3,2500",
         true,
         false,
         100,
         25000,
         2500,
         {},
         false},
        {"the same with doubling on", "2,100;1,25000;3,2500", false, false, 200, 50000, 5000, {}, true},
        {"doubling on but the bonus used", "2,100;1,25000;3,2500", false, true, 100, 25000, 2500, {}, true},
        {"a free dragon alone uses the bonus", "-1,3626", false, false, 0, 0, 0, {3626}, true},
        {"a pack with its dragon last", "2,50;1,15000;3,0;-1,3626", true, false, 50, 15000, 0, {3626}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // The cases share one database and the amounts add up from case to case, so each case
        // compares the difference from these readings.
        const int gems = stored(2), coins = stored(1), food = stored(3);
        granted.clear();
        park(c.reward, c.noDouble, c.bonusPaid);
        open()->collectCallBack(nullptr);
        EXPECT_EQ(stored(2) - gems, c.gems);
        EXPECT_EQ(stored(1) - coins, c.coins);
        EXPECT_EQ(stored(3) - food, c.food);
        EXPECT_EQ(granted, c.products);
        EXPECT_EQ(flag("isFirstTimeInAppPurchase"), c.bonusPaidAfter);
        EXPECT_EQ(settings()->getStringForKey("InAppCollection", "unset"), "");
        EXPECT_FALSE(flag("InX2Disable"));
    }
}

// Parking appends with ";" to a reward that still waits, and a true noDouble sets the flag for the
// whole chest while false does not clear it. The bonus is already used here, so the 500 coins come
// out as 500 for that reason too.
TEST_F(Chest, ARewardParkedOnAWaitingOneIsPaidWithIt) {
    park("1,500", false, true);
    // The timed offer's pack sets the flag; the older pack panel leaves it as it is.
    InAppCollection::parkReward("2,100", true);
    InAppCollection::parkReward("3,7", false);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "1,500;2,100;3,7");
    EXPECT_TRUE(flag("InX2Disable"));
    open()->collectCallBack(nullptr);
    EXPECT_EQ(stored(1), 500);
    EXPECT_EQ(stored(2), 100);
    EXPECT_EQ(stored(3), 7);
}

TEST_F(Chest, ItemsThatAreNotRewardsAreNeitherShownNorPaid) {
    park("1,100;x;2,abc;;7,5;-1,3626;2,5,9;1,-500;3,-2147483648", true, false);
    const auto items = InAppCollection::readItems(settings()->getStringForKey("InAppCollection"));
    ASSERT_EQ(items.size(), 2u);
    // Nine items are parked and two are good, "1,100" and "-1,3626". The seven others are a lone
    // word, a non-number, an empty item, the unknown type 7, an item with three parts and two
    // negative amounts. The count is taken before the chest opens, so it covers this one reading.
    EXPECT_EQ(logCount("is not a reward item; skipped"), 7u);
    open()->collectCallBack(nullptr);
    EXPECT_EQ(stored(1), 100);
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(granted, std::vector<int>{3626});
}

TEST_F(Chest, OnlyTheFirstTapOpensItAndTheDragonsCellHasNoAmount) {
    park("2,100;1,25000;-1,3626", true, false);
    InAppCollection* chest = open();
    EXPECT_EQ(chest->chestState, 1);
    chest->onTouchEnded(nullptr, nullptr);
    // The state goes from 1 (closed) to -1 (opening) on the first tap and to 2 when unlockChest()
    // runs. Taps in the last two states must change nothing, or the opening could be started
    // again.
    EXPECT_EQ(chest->chestState, -1);
    chest->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(chest->chestState, -1);
    chest->unlockChest();
    EXPECT_EQ(chest->chestState, 2);
    chest->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(chest->chestState, 2);
    chest->loadResource();
    std::vector<engine::Node*> cells;
    for (engine::Node* child : chest->getChildren())
        if (child->getName().rfind("imgCollectionCell-", 0) == 0) cells.push_back(child);
    ASSERT_EQ(cells.size(), 3u);
    // Labels on the resources only; the dragon's cell shows its icon alone.
    EXPECT_NE(cells[0]->getChildByName("lblCollectionAmount"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(cells[1]->getChildByName("lblCollectionAmount"))->getString(),
              "+25000");
    EXPECT_EQ(cells[2]->getChildByName("lblCollectionAmount"), nullptr);
}

TEST_F(Chest, AFreeProductTheIslandCannotTakeYetWaitsInTheChest) {
    InAppCollection::setFreeProductGranter([](int) { return false; });
    park("1,100;-1,3626", false, false);
    open()->collectCallBack(nullptr);
    // The bonus is open, so 100 coins pay 200 and the bonus is spent, while the refused dragon
    // alone is written back for a later visit.
    EXPECT_EQ(stored(1), 200);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "-1,3626");
    EXPECT_TRUE(flag("isFirstTimeInAppPurchase"));
}

TEST_F(Chest, AProcessKilledAfterTheFirstCreditLeavesTheChestWholeAndItPaysOnceLater) {
    park("2,100;1,25000;3,2500", true, false);
    // The reward has three credits and the process dies while they are being written. All of them
    // and the emptying of the key must therefore be stored as one step: a partial save would show
    // up below as gems without coins, or as a chest that pays the gems again.
    ASSERT_TRUE(db_test::killedAtWrite(SQLITE_UPDATE, "resources",
                                       [] { InAppCollection::create()->collectCallBack(nullptr); }));

    restart();
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "2,100;1,25000;3,2500");
    open()->collectCallBack(nullptr);
    // The second chest finds nothing left to pay, so the amounts below are those of a single
    // payment.
    open()->collectCallBack(nullptr);
    EXPECT_EQ(stored(2), 100);
    EXPECT_EQ(stored(1), 25000);
    EXPECT_EQ(stored(3), 2500);
}
