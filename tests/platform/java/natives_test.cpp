/*
 * Checks the way of a native call from Java to its C++ handler. A delivery is matched to a
 * declared native and its arguments are checked, or converted from text. Then it is posted to the
 * engine thread's queue or, if the handler was registered with a last argument of `false`, run on
 * the spot. A true result says that the delivery was accepted, not that the handler has run, so
 * the tests drain the queue before they look at results and read the log for the reason of a
 * refusal.
 */
#include <thread>

#include "java_fixture.h"

using java::Arg;
using java::Natives;

using NativesTest = JavaTest;

TEST_F(NativesTest, NativesFromAnotherThreadRunOnTheEngineThreadInArrivalOrder) {
    std::vector<int> ids;
    // Once false it stays false, so one call on the wrong thread is enough to fail the test.
    bool allOnEngineThread = true;
    Natives::registerHandler(java::kAppActivity, "onNotificationClicked", [&](const std::vector<Arg>& args) {
        allOnEngineThread = allOnEngineThread && engine::isEngineThread();
        ids.push_back(args.at(0).asInt());
    });
    // Plays the part of Java's own thread. It is joined before the results are read, so they need
    // no lock.
    std::thread java([] {
        for (int id : {1001, 1002, 1003})
            EXPECT_TRUE(Natives::deliver(java::kAppActivity, "onNotificationClicked", {Arg(id)}));
    });
    java.join();
    // Delivering only queued the three calls. They run in the drain below, on the test's thread,
    // which the fixture made the engine thread.
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 3u);

    engine::drainEngineThreadQueue();
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003}));
    EXPECT_TRUE(allOnEngineThread);
}

TEST_F(NativesTest, TracingNativesRunAtOnceOnTheArrivingThread) {
    std::thread::id ranOn;
    Natives::registerHandler(
        java::kFirebaseManager, "onFireAdmobInterstitialAdLoaded",
        [&](const std::vector<Arg>& args) {
            ranOn = std::this_thread::get_id();
            engine::log("onFireAdmobInterstitialAdLoaded name %s", args[0].asString().c_str());
        },
        false);
    std::thread::id javaId;
    // Both ids are written on this thread and read after the join. They are equal only if the
    // handler ran inside `deliver`, and the empty queue shows that nothing was posted as well.
    std::thread java([&] {
        javaId = std::this_thread::get_id();
        Natives::deliver(java::kFirebaseManager, "onFireAdmobInterstitialAdLoaded", {Arg("inter")});
    });
    java.join();
    EXPECT_EQ(ranOn, javaId);
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 0u);
    EXPECT_TRUE(engine::Log::contains("onFireAdmobInterstitialAdLoaded name inter"));
}

TEST_F(NativesTest, ANativeWithoutAHandlerIsLoggedAndDoesNothing) {
    EXPECT_FALSE(Natives::deliver(java::kApplovinMaxAdsManager, "onRewardedAdLoaded"));
    EXPECT_TRUE(engine::Log::contains(
        "Java native org/velk/game/ApplovinMaxAdsManager.onRewardedAdLoaded has no handler"));
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 0u);

    // One unregistered after its native was posted (its object gone) is not called either.
    int ran = 0;
    Natives::registerHandler(java::kApplovinMaxAdsManager, "onRewardedAdLoaded",
                             [&](const std::vector<Arg>&) { ++ran; });
    // The short class name finds the handler that was registered under the constant.
    EXPECT_TRUE(Natives::deliver("ApplovinMaxAdsManager", "onRewardedAdLoaded"));
    // The handler is looked up when the posted call runs, not when it is posted, so removing it in
    // between is enough to stop the call.
    Natives::unregisterHandler(java::kApplovinMaxAdsManager, "onRewardedAdLoaded");
    // The first delivery logged the same words, so the log is emptied to make sure the line found
    // below comes from the drain.
    engine::Log::clear();
    engine::drainEngineThreadQueue();
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(engine::Log::contains("has no handler"));
}

TEST_F(NativesTest, ArgumentsThatDoNotFitTheDeclaredNativeAreDropped) {
    int ran = 0;
    Natives::registerHandler(java::kInAppPurchase, "onBillingErrorInapp",
                             [&](const std::vector<Arg>&) { ++ran; });
    // The native is declared with an int and a string. This delivery has text in place of the int
    // and the next one lacks the string, so both are refused before anything is posted.
    EXPECT_FALSE(Natives::deliver(java::kInAppPurchase, "onBillingErrorInapp", {Arg("1"), Arg("cancelled")}));
    EXPECT_FALSE(Natives::deliver(java::kInAppPurchase, "onBillingErrorInapp", {Arg(1)}));
    EXPECT_EQ(engine::Log::count(
                  "Java native org/velk/game/InAppPurchase.onBillingErrorInapp(ILjava/lang/String;)V"),
              2u);
    engine::drainEngineThreadQueue();
    EXPECT_EQ(ran, 0);
}

TEST_F(NativesTest, TextArgumentsConvertByTheNativesParameterTypes) {
    std::vector<Arg> got;
    auto capture = [&](const std::vector<Arg>& args) { got = args; };
    Natives::registerHandler(java::kAppActivity, "onNotificationClicked", capture);
    Natives::registerHandler(java::kInAppPurchase, "onBillingErrorInapp", capture);
    Natives::registerHandler(java::kFirebaseManager, "onRemoteFetchComplete", capture);
    Natives::registerHandler(java::kFirebaseManager, "onFireAdMobRewarded", capture);
    Natives::registerHandler(java::kApplovinMaxAdsManager, "onRewardedVideoCompleted", capture);

    // The declared parameter types decide the conversion, not the look of the text: "1001" becomes
    // an int and "2.5" a double. The class may be given by its short name or in full with dots.
    struct Case {
        const char* cls;
        const char* method;
        std::vector<std::string> texts;
        std::vector<Arg> expected;
    } cases[] = {
        {"AppActivity", "onNotificationClicked", {"1001"}, {Arg(1001)}},
        {"org.velk.game.InAppPurchase",
         "onBillingErrorInapp",
         {"1", "cancelled"},
         {Arg(1), Arg("cancelled")}},
        {"FirebaseManager", "onRemoteFetchComplete", {"true"}, {Arg(true)}},
        {"FirebaseManager", "onFireAdMobRewarded", {"a", "b", "2.5"}, {Arg("a"), Arg("b"), Arg(2.5)}},
        {"ApplovinMaxAdsManager", "onRewardedVideoCompleted", {}, {}},
    };
    for (const auto& c : cases) {
        // A marker that no case expects. Without it the native with no arguments, which expects an
        // empty list, would pass even if its handler did not run.
        got = {Arg("unset")};
        EXPECT_TRUE(Natives::deliverFromText(c.cls, c.method, c.texts)) << c.method;
        engine::drainEngineThreadQueue();
        EXPECT_EQ(got, c.expected) << c.method;
    }

    // Each row is refused for the reason in `logged`: text that does not convert, a wrong number
    // of arguments, an undeclared native, or a product that cannot be read, either for lack of a
    // `name=value` pair or for a price that is no number.
    struct Bad {
        const char* cls;
        const char* method;
        std::vector<std::string> texts;
        const char* logged;
    } bad[] = {
        {"AppActivity", "onNotificationClicked", {"abc"}, "\"abc\" is not a whole number"},
        {"AppActivity", "onNotificationClicked", {}, "takes 1 arguments, not 0"},
        {"FirebaseManager", "onRemoteFetchComplete", {"maybe"}, "\"maybe\" is not a boolean (true or false)"},
        {"AppActivity",
         "onSomethingElse",
         {},
         "Java native org/velk/game/AppActivity.onSomethingElse is not declared"},
        {"InAppPurchase", "onGetInappProducts", {"productId"}, "is not an object"},
        {"InAppPurchase", "onGetInappProducts", {"priceValue=cheap"}, "is not an object"},
    };
    for (const auto& b : bad) {
        // Emptied for each row, so that a message from an earlier row cannot pass for this one.
        engine::Log::clear();
        got = {Arg("unset")};
        EXPECT_FALSE(Natives::deliverFromText(b.cls, b.method, b.texts)) << b.logged;
        engine::drainEngineThreadQueue();
        EXPECT_TRUE(engine::Log::contains(b.logged)) << b.logged;
        // The marker is still there after the drain, so a refused delivery reaches no handler.
        EXPECT_EQ(got, std::vector<Arg>{Arg("unset")});
    }
}

TEST_F(NativesTest, ProductArraysArriveAsRecordsReadByFieldName) {
    std::vector<java::JavaObject> products;
    // Tells a handler that was given no products from one that did not run, since the list is
    // empty in both cases.
    bool called = false;
    Natives::registerHandler(java::kInAppPurchase, "onGetInappProducts", [&](const std::vector<Arg>& args) {
        called = true;
        products = args.at(0).asObjects();
    });
    // For a native that takes an array, each text is one element, so two texts make one argument
    // with two products.
    ASSERT_TRUE(Natives::deliverFromText(
        "InAppPurchase", "onGetInappProducts",
        {"productId=gem_1,currency=USD,priceValue=0.99", "productId=gem_2,priceValue=5"}));
    engine::drainEngineThreadQueue();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].field("productId")->asString(), "gem_1");
    EXPECT_EQ(products[0].field("currency")->asString(), "USD");
    EXPECT_EQ(products[0].field("priceValue")->asDouble(), 0.99);
    // A missing field is missing, so the reader can drop the whole answer.
    EXPECT_EQ(products[1].field("currency"), nullptr);
    // The price was written as "5" and still arrives as a double, because the field decides the
    // type.
    EXPECT_EQ(products[1].field("priceValue")->type(), Arg::Type::Double);

    called = false;
    // No texts make an empty array here, not a wrong number of arguments. The handler runs and
    // replaces the two products from before.
    ASSERT_TRUE(Natives::deliverFromText("InAppPurchase", "onGetInappProducts", {}));
    engine::drainEngineThreadQueue();
    EXPECT_TRUE(called);
    EXPECT_TRUE(products.empty());
}

TEST_F(NativesTest, ARestartDropsHandlersAndNativesPostedBeforeIt) {
    int before = 0, after = 0;
    Natives::registerHandler(java::kInAppPurchase, "onBillingInitializedInapp",
                             [&](const std::vector<Arg>&) { ++before; });
    Natives::deliver(java::kInAppPurchase, "onBillingInitializedInapp");
    engine::Registry::resetAll();
    EXPECT_FALSE(Natives::hasHandler(java::kInAppPurchase, "onBillingInitializedInapp"));

    // The new handler has the same name as the old one. Had the earlier call survived the restart,
    // it would find this handler in the drain and raise `after`.
    Natives::registerHandler(java::kInAppPurchase, "onBillingInitializedInapp",
                             [&](const std::vector<Arg>&) { ++after; });
    engine::drainEngineThreadQueue();
    EXPECT_EQ(before + after, 0);
    // A fresh delivery gets through, so the restart has not stopped later ones.
    Natives::deliver(java::kInAppPurchase, "onBillingInitializedInapp");
    engine::drainEngineThreadQueue();
    EXPECT_EQ(after, 1);
}
