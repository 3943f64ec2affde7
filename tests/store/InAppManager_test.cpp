// The billing bridge: what the game asks the Java InAppPurchase for, and how its natives come
// back to the purchase flow.
#include "store/InAppManager.h"

#include <thread>

#include "StoreFixture.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/natives.h"
#include "store/InApp.h"
#include "store/InAppController.h"
#include "store/InAppUnit.h"

namespace {

// Drives the billing bridge from its Java side: natives are delivered as the Java class would
// deliver them, and the calls the game makes back are read from the recording bridge. Product
// lists pass through InAppManager, which drops some and forwards the others to InAppController,
// where a log line makes them countable. Purchase reports go on to the controller's crediting.
// registerNatives() has to run before a delivery, since it installs the handlers.
class Bridge : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Scripted answers and recorded calls belong to the whole process, so they are cleared
        // both before and after each test.
        java::Bridge::resetAll();
        InAppManager::registerNatives();
    }
    void TearDown() override {
        java::Natives::clearHandlers();
        java::Bridge::resetAll();
        StoreFixture::TearDown();
    }
    static void online(bool connected) {
        java::Bridge::answer(java::kApplicationManager, "isConnectedToInternet",
                             connected ? "true" : "false");
    }
    static void deliverProducts(std::vector<java::JavaObject> objects) {
        java::Natives::deliver(java::kInAppPurchase, "onGetInappProducts",
                               {java::Arg::objects(std::move(objects))});
    }
    // Without a currency the object lacks one of the fields the manager requires, which makes the
    // list holding it unusable.
    static java::JavaObject product(const std::string& id, bool withCurrency = true) {
        java::JavaObject o;
        o.fields["productId"] = java::Arg(id);
        if (withCurrency) o.fields["currency"] = java::Arg("USD");
        o.fields["priceValue"] = java::Arg(1.99);
        return o;
    }
    static size_t forwarded() { return logCount("InAppController::onProductRequestSuccess"); }
};

}  // namespace

TEST_F(Bridge, BillingReadyAsksTheStoreAboutTheCatalogueWithItsSeparator) {
    java::Natives::deliver(java::kInAppPurchase, "onBillingInitializedInapp");
    const auto calls = java::Bridge::callsOf(java::kInAppPurchase, "loadInappProducts");
    // One call carries all product ids in a single string, with the separator as its second
    // argument so that the Java side can split it.
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args[0], InAppUnit::getAllInappIds());
    EXPECT_EQ(calls[0].args[1], ";");
    EXPECT_TRUE(engine::Log::contains("inappIds " + calls[0].args[0]));
    EXPECT_EQ(logCount("InApp::loadInappProducts "), 2u);

    InApp::purchase("org.velk.islands.gems.1.99");
    const auto buys = java::Bridge::callsOf(java::kInAppPurchase, "purchase");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].args, std::vector<std::string>{"org.velk.islands.gems.1.99"});
    EXPECT_TRUE(engine::Log::contains("InApp::purchase org.velk.islands.gems.1.99"));
    java::Bridge::answer(java::kInAppPurchase, "isInappServiceAvailable", "true");
    EXPECT_TRUE(InApp::isInappServiceAvailable());
}

TEST_F(Bridge, EmptyProductListsAreDroppedOfflineUncountedAndOnlineAfterTheThird) {
    online(false);
    for (int i = 0; i < 5; ++i)
        deliverProducts({});
    EXPECT_EQ(forwarded(), 0u);
    // An empty list while offline says nothing about the catalogue, so it must not use up the
    // three that are let through online.
    EXPECT_EQ(InAppManager::sharedManager()->emptyAnswerCount, 0);

    online(true);
    for (int i = 0; i < 3; ++i)
        deliverProducts({});
    EXPECT_EQ(forwarded(), 3u);
    // The fourth and fifth empty lists stop at the manager, leaving the count at 3; the list with
    // a product below raises it to 4.
    deliverProducts({});
    deliverProducts({});
    EXPECT_EQ(forwarded(), 3u);
    // A list with products always goes on.
    deliverProducts({product("org.velk.islands.gems.1.99")});
    EXPECT_EQ(forwarded(), 4u);
    EXPECT_TRUE(engine::Log::contains("InAppController::onProductRequestSuccess 1"));
}

TEST_F(Bridge, AListWithAProductLackingAFieldIsDroppedWhole) {
    online(true);
    // The first product is complete, yet it is not forwarded without its broken neighbour. The
    // second list fails because its price is text instead of a number.
    deliverProducts({product("org.velk.islands.gems.1.99"), product("org.velk.islands.gems.4.99", false)});
    java::JavaObject wrongType = product("org.velk.islands.gems.1.99");
    wrongType.fields["priceValue"] = java::Arg("1.99");
    deliverProducts({wrongType});
    EXPECT_EQ(forwarded(), 0u);
    // A malformed list is not counted as an empty one.
    EXPECT_EQ(InAppManager::sharedManager()->emptyAnswerCount, 0);
}

TEST_F(Bridge, ANativeFromAnotherThreadActsOnlyWhenTheEngineQueueIsDrained) {
    InAppController::sharedManager()->startPurchase("org.velk.islands.gems.1.99");
    std::thread javaThread([] {
        java::Natives::deliver(
            java::kInAppPurchase, "onProductPurchasedInapp",
            {java::Arg("org.velk.islands.gems.1.99"), java::Arg("order-1"), java::Arg("sig")});
    });
    // Joining first makes sure the delivery is over, so the zero gems below show that it was
    // queued and not that it was late.
    javaThread.join();
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 1u);
    engine::drainEngineThreadQueue();
    // The 50 gems of the unit are doubled because the first-purchase bonus is still open.
    EXPECT_EQ(stored(2), 100);
}
