// A player's purchases in the whole game, through the scripted Java billing side: bought, reported
// again by the store, and reported once more after the game was closed and reopened.
#include "bridges/IslandFixture.h"
#include "core/db/DBResources.h"
#include "core/db/RefusedWrite.h"
#include "engine/menu.h"
#include "island/GameHud.h"
#include "java/natives.h"
#include "store/InAppController.h"
#include "store/InAppPurchasePanel.h"
#include "ui/AlertView.h"

namespace {

constexpr char kGems199[] = "org.velk.islands.gems.1.99";
constexpr char kGems499[] = "org.velk.islands.gems.4.99";

class PurchaseStory : public IslandTest {
  protected:
    static int gems() { return DBResources::amountOfResource(2); }
    void buy(const std::string& id) {
        InAppController::sharedManager()->startPurchase(id);
        ASSERT_EQ(java::FakeJava::pendingPurchase(), id);
        ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
        run->frame();
    }
    void reportAgain(const std::string& order) {
        java::Natives::deliverFromText(java::kInAppPurchase, "onProductPurchasedInapp",
                                       {kGems199, order, "token"});
        run->frame();
    }
    // Taps a row of the currency tab, opened from the score bar's button when it is not open.
    void tapCurrencyRow(int row) {
        if (!run->find("InAppPurchasePanel")) {
            ASSERT_TRUE(run->tapNode("btnResource"));
            run->advance(0.1);
        }
        auto* tab = dynamic_cast<InAppPurchasePanel*>(run->find("InAppPurchasePanel"));
        ASSERT_NE(tab, nullptr);
        // The centre of the row's slot, where a finger on the row lands.
        const engine::Rect slot = tab->tableView->cellRect(row);
        ASSERT_TRUE(run->tap(tab->tableView->getContainer()->convertToWorldSpace(
            engine::Vec2(slot.origin.x + slot.size.width / 2, slot.origin.y + slot.size.height / 2))));
        run->frame();
    }
    AlertView* alert() const {
        for (engine::Node* child : app()->currentHud->getChildren())
            if (auto* shown = dynamic_cast<AlertView*>(child)) return shown;
        return nullptr;
    }
    static size_t purchaseCalls() { return java::Bridge::callsOf(java::kInAppPurchase, "purchase").size(); }
    void reopen() {
        ASSERT_TRUE(run->restart());
        ASSERT_TRUE(run->waitForText("scene GameNode", 15));
    }
};

}  // namespace

TEST_F(PurchaseStory, EachPurchaseIsPaidOnceThroughRepeatsAndRestarts) {
    launch();
    const int start = gems();
    buy(kGems199);
    EXPECT_EQ(gems(), start + 100);
    EXPECT_EQ(settings()->getStringForKey("strInAppIdentifier"), "pack2");

    reportAgain("order-1");
    EXPECT_EQ(gems(), start + 100);
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (already credited)"), 1u);

    reopen();
    reportAgain("order-1");
    EXPECT_EQ(gems(), start + 100);
    // The store's next order after the restart is a new purchase, paid without the bonus.
    buy(kGems199);
    EXPECT_EQ(gems(), start + 150);
    EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "order-1;order-2");
}

// The disk refuses the start of a purchase (its pending id, kept with the settings journal): the
// store is never asked, so it takes no money for a purchase the game would refuse to credit. The
// player is told; the purchase started before stays the pending one and is paid by its report,
// and with room again the same tap buys as usual.
TEST_F(PurchaseStory, APurchaseWhoseStartIsNotStoredNeverReachesTheStore) {
    launch();
    const int start = gems();
    tapCurrencyRow(1);
    ASSERT_EQ(java::FakeJava::pendingPurchase(), kGems199);
    ASSERT_EQ(purchaseCalls(), 1u);

    {
        db_test::RefusedWrite refused(app()->UserDatabase, "INSERT", "settings_journal");
        tapCurrencyRow(2);
    }
    EXPECT_EQ(purchaseCalls(), 1u);
    EXPECT_EQ(java::FakeJava::pendingPurchase(), kGems199);
    EXPECT_EQ(settings()->getStringForKey("strInAppIdentifier"), kGems199);
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.4.99 not started (it could not be stored)"),
              1u);
    AlertView* shown = alert();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTitle(), "Can't Purchase!");
    EXPECT_EQ(shown->getMessage(), "The purchase could not start. Please try again.");
    ASSERT_EQ(shown->getButtonMenu()->getChildren().size(), 1u);
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(shown->getButtonMenu()->getChildren().front())));
    run->frame();
    EXPECT_EQ(alert(), nullptr);

    // The earlier purchase's report pays it, doubled as the first one.
    ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
    run->frame();
    EXPECT_EQ(gems(), start + 100);

    tapCurrencyRow(2);
    ASSERT_EQ(java::FakeJava::pendingPurchase(), kGems499);
    ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
    run->frame();
    EXPECT_EQ(gems(), start + 250);
    EXPECT_EQ(settings()->getStringForKey("strInAppIdentifier"), "pack2");
    EXPECT_EQ(logCount("not credited"), 0u);
}
