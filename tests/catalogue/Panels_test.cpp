// The dragon book's detail card and the inventory on a new player's island: the locked price,
// ownership and "Go Now", the buy into the nursery, and the inventory's use and sell.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ProductInfoPanel.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RefusedWrite.h"
#include "island/Objects.h"
#include "ui/SpineObject.h"
#include "ui/VELKScoreBar.h"

namespace {

// Tests the dragon's detail card and the inventory strip through the HUD, checking what is shown
// against what is saved. The card gets its product through selectedObjectIds. An inventory item
// lives in three places, a my_product row and two parallel lists in memory, and the helpers fill
// these so that each test knows its cells. Strip actions are either called directly with a sender
// whose tag is the cell index, or made by touches when the whole route through the alert matters.
// Selling takes two steps, the question and then its answer.
class PanelsTest : public CatalogueTest {
  protected:
    ProductInfoPanel* openCard(int productId) {
        // The card has no other argument for its product, so the id must be set before panel 106
        // opens.
        app()->selectedObjectIds = {productId};
        hud()->loadStorePanel(106);
        return dynamic_cast<ProductInfoPanel*>(hud()->getChildByName("ProductInfoPanel"));
    }
    static std::string text(engine::Node* root, const std::string& name) {
        auto* label = root ? dynamic_cast<engine::Label*>(root->findDescendant(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The inventory emptied in memory, so that a test shows only what it stores.
    void emptyInventory() {
        // The two lists hold one entry per item at the same index and must be cleared together.
        // Rows already saved in my_product stay there.
        app()->inventoryProducts.clear();
        app()->inventoryProductInfos.clear();
    }
    // Stores a product in the inventory, as the island does, with the sell price given.
    void store(int productId, int level, const std::string& sellPrice) {
        DBMyProduct row;
        row.productid = productId;
        // The saved level counts four steps to a level: level 5 is stored as 20, and level 0, an
        // egg, as 0.
        row.my_level = 4 * level;
        row.my_product_id = "0";
        for (std::string* t : {&row.ext1, &row.ext2, &row.ext3, &row.ext4, &row.ext5, &row.ext6, &row.ext7,
                               &row.ext8, &row.ext9})
            *t = "0";
        // The insert comes before the copy below, so that the copy in memory carries the row's
        // my_productid, by which tests later find the saved row.
        row.insertIntoDatabase();
        app()->inventoryProducts.push_back(std::make_shared<DBMyProduct>(row));
        std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(productId);
        // The price is changed on the product object alone, with no write to the catalogue.
        product->sellPrice = sellPrice;
        app()->inventoryProductInfos.push_back(product);
    }
    InventoryPanel* openInventory() {
        hud()->loadStorePanel(402);
        return dynamic_cast<InventoryPanel*>(hud()->getChildByName("InventoryPanel"));
    }
    static void pressTag(void (InventoryPanel::*handler)(engine::Ref*), InventoryPanel* panel, int tag) {
        engine::Node* sender = engine::Node::create();
        // The handler reads the cell from the sender's tag, so a bare node can stand for the
        // cell's button.
        sender->setTag(tag);
        (panel->*handler)(sender);
    }
    void sell(InventoryPanel* panel, int tag) {
        pressTag(&InventoryPanel::sellCallBack, panel, tag);
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->getTitle(), "Sell???");
        EXPECT_EQ(alerts()[0]->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
        // The alert's first button is "NO", so this only puts the question away. The "YES" is then
        // given by hand as button 1; that call names no cell, so the panel relies on the one it
        // kept from sellCallBack.
        dismissAlerts();
        panel->alertViewCallBack(InventoryPanel::kSellAlertTag, 1);
    }
    // The sell button of cell `index`, then the question's "YES", by touches at their places.
    void sellByTaps(int index) {
        ASSERT_TRUE(run->tapNode("sell-" + std::to_string(index)));
        ASSERT_EQ(alerts().size(), 1u);
        const auto& buttons = alerts()[0]->getButtonMenu()->getChildren();
        ASSERT_EQ(buttons.size(), 2u);
        // Button 1 is "YES". Here the answer travels through the alert to the panel, which the
        // direct call in sell bypasses.
        ASSERT_TRUE(run->tap(harness::Harness::centreOf(buttons[1])));
        run->advance(0.5);
    }
    std::string shownCoins() const {
        return bar()->amountLabels[1] ? bar()->amountLabels[1]->getString() : "<none>";
    }
};

TEST_F(PanelsTest, TheCardShowsTheUnlockLevelOrOwnershipAndGoNowLandsOnTheHabitat) {
    launch();
    ProductInfoPanel* card = openCard(3011);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(text(card, "lblPrice"), "Unlocked at\n    level 25");
    EXPECT_EQ(text(card, "lblOwnership"), "You don't have this Dragon");
    EXPECT_EQ(card->findDescendant("btnGoNow"), nullptr);
    // A negative x scale means the dragon is drawn mirrored.
    EXPECT_LT(card->productActor->getScaleX(), 0);
    tapOn(card->findDescendant("btnBuy"));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMessage(), "Level 25 Requried");
    dismissAlerts();
    card->removeFromParentAndCleanup(true);
    // Removing the card empties the selection, which is why openCard sets it again for the next
    // dragon.
    EXPECT_TRUE(app()->selectedObjectIds.empty());

    card = openCard(3001);
    EXPECT_EQ(text(card, "lblTitle"), "Pebble Dragon");
    EXPECT_EQ(text(card, "lblPrice"), "100");
    EXPECT_EQ(text(card, "lblOwnership"), "You already have this Dragon");
    ASSERT_NE(card->findDescendant("btnGoNow"), nullptr);
    size_t habitat = 0;
    // Finds the position of the first habitat with product 5001. If there is none, the loop stops
    // at the list's size and the check below fails before any tap.
    while (habitat < app()->habitatProducts.size() && app()->habitatProducts[habitat]->productid != 5001)
        ++habitat;
    ASSERT_LT(habitat, app()->habitatObjects.size());
    tapOn(card->findDescendant("btnGoNow"));
    EXPECT_EQ(hud()->getChildByName("ProductInfoPanel"), nullptr);
    ASSERT_EQ(app()->selectedObjectIds.size(), 2u);
    // The second entry is the habitat's index in the lists, not its product id.
    EXPECT_EQ(app()->selectedObjectIds[1], static_cast<int>(habitat));
}

TEST_F(PanelsTest, BuyingFromTheCardNeedsANurserySlotAndPutsTheEggThere) {
    launch();
    ProductInfoPanel* card = openCard(3002);
    ASSERT_NE(card, nullptr);
    auto nurseries = std::move(app()->nurseryProducts);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. No nursery at
    // all counts as no free slot and gives the same message as a full one.
    app()->nurseryProducts.clear();
    tapOn(card->findDescendant("btnBuy"));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMessage(), "Your nursery is Full.");
    EXPECT_EQ(alerts()[0]->alertTag, 2);
    dismissAlerts();
    // The nurseries must be back before the second tap, which needs a slot for the egg.
    app()->nurseryProducts = std::move(nurseries);
    EXPECT_EQ(hud()->getChildByName("ProductInfoPanel"), card);

    const int coins = DBResources::amountOfResource(1);
    const size_t from = mark();
    tapOn(card->findDescendant("btnBuy"));
    EXPECT_EQ(hud()->getChildByName("ProductInfoPanel"), nullptr);
    EXPECT_EQ(countSince(from, "product 3002 placed in nursery 0"), 1u);
    EXPECT_EQ(DBResources::amountOfResource(1), coins - 500);
}

TEST_F(PanelsTest, TheSellQuestionNamesCoinsOrBucks) {
    struct Case {
        const char* price;
        const char* question;
    } cases[] = {
        {"2,5", "Do you want to sell Fountain for 5 bucks"},
        {"1,300", "Do you want to sell Fountain for 300 coins"},
        {"3,40", "Do you want to sell Fountain for 40 bucks"},
        {"1,25;2,5", "Do you want to sell Fountain for 25 coins"},
        {"5", ""},
    };
    // A price is a list of "resource,amount" pairs parted by semicolons. The question names only
    // the first pair: resource 1 reads as coins, 2 and 3 as bucks, so "1,25;2,5" asks about 25
    // coins. A pair without an amount gives an empty question.
    for (const auto& c : cases)
        EXPECT_EQ(InventoryPanel::sellQuestion("Fountain", c.price), c.question) << c.price;
}

TEST_F(PanelsTest, SellingCreditsTheWholePriceAndTheStripCloses) {
    launch();
    emptyInventory();
    store(8001, 1, "1,25;2,5");
    store(8002, 1, "1,300");
    store(8003, 1, "2,5");
    InventoryPanel* panel = openInventory();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->inventoryTable->numberOfCells(), 3);
    EXPECT_EQ(hud()->findDescendant("btnCross") != nullptr, true);

    const int coins = DBResources::amountOfResource(1), gems = DBResources::amountOfResource(2);
    // The id is taken now because the sale removes this entry from the list.
    const int sold = app()->inventoryProducts[0]->my_productid;
    sell(panel, 0);
    // Both pairs of "1,25;2,5" are paid, 25 coins and 5 gems, although the question named only the
    // coins.
    EXPECT_EQ(DBResources::amountOfResource(1), coins + 25);
    EXPECT_EQ(DBResources::amountOfResource(2), gems + 5);
    // Looking up a deleted row gives an object with product id 0, not a null.
    EXPECT_EQ(DBMyProduct::create(sold)->productid, 0);
    // The middle one of three: the cells to its right move left and keep tags 0 and 1.
    store(8004, 1, "1,10");
    panel->inventoryTable->reloadData();
    // The strip now holds 8002, 8003 and 8004, so tag 1 sells 8003 and 8004 moves from index 2 to
    // 1.
    sell(panel, 1);
    ASSERT_EQ(app()->inventoryProductInfos.size(), 2u);
    EXPECT_EQ(app()->inventoryProductInfos[0]->productid, 8002);
    EXPECT_EQ(app()->inventoryProductInfos[1]->productid, 8004);
    EXPECT_NE(panel->findDescendant("use-0"), nullptr);
    EXPECT_NE(panel->findDescendant("sell-1"), nullptr);
    EXPECT_EQ(panel->findDescendant("use-2"), nullptr);

    // The higher index goes first, so index 0 is still valid for the second sale.
    sell(panel, 1);
    sell(panel, 0);
    EXPECT_EQ(panel->inventoryTable->numberOfCells(), 0);
    // The only dragon of its kind, sold from the inventory, leaves the dragon book's count.
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->dragonCountLabel, nullptr);
    const auto count = [] {
        // Mirrors the label's text, dragons owned over dragons in the catalogue, both for category
        // 3.
        return std::to_string(DBProduct::loadProductsOwnedWithCatId(3).size()) + "/" +
               std::to_string(DBProduct::loadProductsFromDbWithCatId(3).size());
    };
    const std::string without = count();
    store(3011, 1, "1,10");
    // The helper stores the dragon behind the score bar's back, so the label is refreshed by hand
    // here; the sale below has to refresh it itself.
    bar->updateDragonBookHud();
    // Unless the count really moved, the equality after the sale would prove nothing.
    ASSERT_NE(bar->dragonCountLabel->getString(), without);
    panel->inventoryTable->reloadData();
    sell(panel, 0);
    EXPECT_EQ(bar->dragonCountLabel->getString(), without);
    EXPECT_EQ(hud()->getChildByName("InventoryPanel"), panel);
    // "NO" sells nothing.
    panel->alertViewCallBack(InventoryPanel::kSellAlertTag, 0);
    panel->removeFromParentAndCleanup(true);
    EXPECT_EQ(hud()->findDescendant("btnCross"), nullptr);
}

// A sale is one step: one refused write keeps the item unsold on the strip and in the player's
// file, with the coins the score bar showed; the next sale of it is whole, and a restart finds it.
TEST_F(PanelsTest, ASaleWhoseWriteIsRefusedSellsNothingAndTheNextSaleIsWhole) {
    launch();
    emptyInventory();
    store(8001, 1, "1,25");
    store(8002, 1, "1,60");
    InventoryPanel* panel = openInventory();
    ASSERT_NE(panel, nullptr);
    run->advance(0.5);
    const int coins = amount(1);
    const int bed = app()->inventoryProducts[0]->my_productid;
    const int lantern = app()->inventoryProducts[1]->my_productid;
    {
        // Deletes on my_product are refused only while this object lives, so the block ends the
        // refusal before the retry.
        db_test::RefusedWrite refused(app()->UserDatabase, "DELETE", "my_product");
        sellByTaps(0);
    }
    // The credit must not outlive the refused delete: neither the saved amount nor the label may
    // show the 25 coins.
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(shownCoins(), std::to_string(coins));
    EXPECT_EQ(DBMyProduct::create(bed)->productid, 8001) << "still stored";
    ASSERT_EQ(app()->inventoryProducts.size(), 2u);
    EXPECT_EQ(app()->inventoryProducts[0]->my_productid, bed);
    EXPECT_NE(panel->findDescendant("sell-1"), nullptr) << "both cells stay on the strip";

    // The bed is still at index 0, so the same cell sells it. The helper expects exactly one
    // alert, so the refused sale must have left none open.
    sellByTaps(0);
    EXPECT_EQ(amount(1), coins + 25);
    EXPECT_EQ(shownCoins(), std::to_string(coins + 25));
    EXPECT_EQ(DBMyProduct::create(bed)->productid, 0);
    ASSERT_EQ(app()->inventoryProducts.size(), 1u);
    EXPECT_EQ(app()->inventoryProducts[0]->my_productid, lantern);

    // After a restart only what was saved remains, which shows that the credit and the delete both
    // reached the player's file. The panel pointer is not used past this point.
    restart();
    EXPECT_EQ(amount(1), coins + 25);
    EXPECT_EQ(DBMyProduct::create(bed)->productid, 0);
    EXPECT_EQ(DBMyProduct::create(lantern)->productid, 8002);
}

TEST_F(PanelsTest, OnlyAnEggNeedsANurserySlotToComeOut) {
    launch();
    emptyInventory();
    // Level 0 makes this one an egg, while 3004 is stored at 20 as a grown dragon.
    store(3003, 0, "1,10");
    store(3004, 5, "1,10");
    store(8001, 1, "1,10");
    auto nurseries = std::move(app()->nurseryProducts);
    // With no nursery slot to be had, the two presses below differ only in what is being taken
    // out.
    app()->nurseryProducts.clear();
    InventoryPanel* panel = openInventory();
    ASSERT_NE(panel, nullptr);
    pressTag(&InventoryPanel::useCallBack, panel, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMessage(), "Your nursery is Full.");
    EXPECT_EQ(alerts()[0]->alertTag, InventoryPanel::kNurseryFullAlertTag);
    dismissAlerts();
    EXPECT_EQ(hud()->getChildByName("InventoryPanel"), panel);

    // The level-5 dragon goes on to the island, which places it as a moved dragon.
    pressTag(&InventoryPanel::useCallBack, panel, 1);
    // The island may raise an alert of its own while placing the dragon, so only the nursery
    // message is ruled out.
    EXPECT_TRUE(alerts().empty() || alerts()[0]->getMessage() != "Your nursery is Full.");
    EXPECT_EQ(hud()->getChildByName("InventoryPanel"), nullptr);
    // The dragon waits in the placement list and the strip has closed, so the panel pointer is no
    // longer used.
    EXPECT_EQ(app()->pendingPlacementList.size(), 1u);
    EXPECT_EQ(app()->pendingPlacementList[0]->productid, 3004);
    dismissAlerts();
    app()->nurseryProducts = std::move(nurseries);
    emptyInventory();
}

}  // namespace
