// A player's purchases in the whole game, through the scripted Java billing side: bought, reported
// again by the store, and reported once more after the game was closed and reopened.
#include "bridges/IslandFixture.h"
#include "core/db/DBResources.h"
#include "java/natives.h"
#include "store/InAppController.h"

namespace {

constexpr char kGems199[] = "org.velk.islands.gems.1.99";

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
