/*
 * Tests the fake Java side from both ends: calls the game would make go in through
 * `java::callStatic...`, and events the phone would send are played through `FakeJava`. An event
 * changes the fake's state at once but only posts its native, and the handler runs when the engine
 * thread's queue is drained. So a test registers its handlers first, plays events, drains, and
 * then reads what was heard. The fake, the recorded calls and the handlers are shared by the whole
 * process, which is why the fixture cleans them before and after a test.
 */
#include "java_fixture.h"

using java::Arg;
using java::FakeJava;
using java::Natives;

namespace {
constexpr char kGetText[] = "()Ljava/lang/String;";

// The natives a test listens to, in the order the engine thread ran them.
struct Heard {
    // The two lists grow together, so `args[i]` holds the arguments of the native named in
    // `natives[i]`.
    std::vector<std::string> natives;
    std::vector<std::vector<Arg>> args;
    // The handlers hold `this`, so the object must stay alive and in place for as long as the
    // queue may be drained. Each handler has its own copy of the method name.
    void listen(const char* cls, std::initializer_list<const char*> methods) {
        for (const char* m : methods)
            Natives::registerHandler(cls, m, [this, m = std::string(m)](const std::vector<Arg>& a) {
                natives.push_back(m);
                args.push_back(a);
            });
    }
};

// Asks over the bridge as the game does, so a scripted answer counts here, while
// `FakeJava::isVideoLoaded` reads the fake's own state.
bool rewardedLoaded() {
    return java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "()Z");
}
}  // namespace

class FakeJavaTest : public JavaTest {
  protected:
    // The base class must go first, because its cleaning uninstalls the fake that is installed
    // here.
    void SetUp() override {
        JavaTest::SetUp();
        FakeJava::install();
    }
};

TEST_F(FakeJavaTest, RewardedVideoLoadsShowsCompletesAndCloses) {
    Heard heard;
    heard.listen(java::kApplovinMaxAdsManager, {"onRewaredSdkInitialized", "onRewardedAdLoaded",
                                                "onRewardedVideoCompleted", "onRewardedVideoClosed"});
    EXPECT_FALSE(rewardedLoaded());
    FakeJava::rewardedSdkInitialized();
    FakeJava::videoLoaded();
    EXPECT_TRUE(rewardedLoaded());
    // Asking a second time shows that the question does not use up the loaded video.
    EXPECT_TRUE(rewardedLoaded());

    // Showing does use it up: from here the video counts as showing and no longer as loaded, until
    // it has been watched.
    java::callStaticVoidMethod(java::kApplovinMaxAdsManager, "showRewardedAd", "()V");
    EXPECT_FALSE(rewardedLoaded());
    EXPECT_TRUE(FakeJava::isVideoShowing());
    FakeJava::watchVideo();
    EXPECT_FALSE(FakeJava::isVideoShowing());

    // The state above changed without a drain, yet no handler has run. The four natives are still
    // queued and arrive below in the order they were played.
    EXPECT_TRUE(heard.natives.empty());
    engine::drainEngineThreadQueue();
    EXPECT_EQ(heard.natives, (std::vector<std::string>{"onRewaredSdkInitialized", "onRewardedAdLoaded",
                                                       "onRewardedVideoCompleted", "onRewardedVideoClosed"}));
    FakeJava::videoLoaded();
    EXPECT_TRUE(rewardedLoaded());
    // A failed load also takes back a video that was loaded before it.
    FakeJava::videoFailed();
    EXPECT_FALSE(rewardedLoaded());
}

TEST_F(FakeJavaTest, WhatTheHostDeliversOrScriptsByHandStaysInStep) {
    // A load delivered as the host's `java` command marks the video loaded, with no handler yet.
    ASSERT_FALSE(Natives::deliverFromText("ApplovinMaxAdsManager", "onRewardedAdLoaded", {}));
    // The delivery returned false because nobody listens, but the fake saw it all the same.
    EXPECT_TRUE(FakeJava::isVideoLoaded());
    EXPECT_TRUE(rewardedLoaded());
    // A scripted answer wins over the fake's.
    java::Bridge::answer("ApplovinMaxAdsManager", "isRewardedAdLoaded", "false");
    // The fake still holds the video as loaded, so this false can come only from the script.
    EXPECT_FALSE(rewardedLoaded());

    // Interstitials follow the same rule as rewarded videos, with a loaded flag of their own that
    // showing clears.
    FakeJava::interstitialLoaded();
    EXPECT_TRUE(java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isInterstitialAdLoaded", "()Z"));
    java::callStaticVoidMethod(java::kApplovinMaxAdsManager, "showInterstitialAd", "()V");
    EXPECT_FALSE(
        java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isInterstitialAdLoaded", "()Z"));
}

TEST_F(FakeJavaTest, BillingAnswersAPurchaseWithSuccessCancelOrError) {
    Heard heard;
    heard.listen(java::kInAppPurchase, {"onProductPurchasedInapp", "onBillingErrorInapp"});
    auto buy = [](const char* id) {
        java::callStaticVoidMethod(java::kInAppPurchase, "purchase", "(Ljava/lang/String;)V", id);
    };

    // No automatic answer is set yet, so the purchase waits until the test answers it.
    buy("gem_pack_1");
    EXPECT_EQ(FakeJava::pendingPurchase(), "gem_pack_1");
    EXPECT_TRUE(FakeJava::purchaseSucceeds());
    // An answer takes the waiting purchase away, which leaves an empty product id.
    EXPECT_EQ(FakeJava::pendingPurchase(), "");
    buy("gem_pack_2");
    EXPECT_TRUE(FakeJava::purchaseCancelled());
    buy("gem_pack_3");
    EXPECT_TRUE(FakeJava::purchaseFails(7, "store down"));
    // The third purchase was already answered with an error, so there is nothing left to succeed.
    // The call is refused and logged, and the list of natives below shows that it posted nothing.
    EXPECT_FALSE(FakeJava::purchaseSucceeds());
    EXPECT_TRUE(engine::Log::contains("no purchase is waiting"));

    // With an answer set beforehand, `gem_pack_4` is answered by the purchase call itself.
    FakeJava::setPurchaseAnswer(FakeJava::PurchaseAnswer::Success);
    buy("gem_pack_4");
    engine::drainEngineThreadQueue();

    ASSERT_EQ(heard.natives, (std::vector<std::string>{"onProductPurchasedInapp", "onBillingErrorInapp",
                                                       "onBillingErrorInapp", "onProductPurchasedInapp"}));
    EXPECT_EQ(heard.args[0].at(0), Arg("gem_pack_1"));
    EXPECT_EQ(heard.args[0].size(), 3u);
    // A cancelled purchase comes through the same native as an error, told apart by its code.
    EXPECT_EQ(heard.args[1], (std::vector<Arg>{Arg(FakeJava::kBillingCancelled), Arg("Purchase cancelled")}));
    EXPECT_EQ(heard.args[2], (std::vector<Arg>{Arg(7), Arg("store down")}));
    EXPECT_EQ(heard.args[3].at(0), Arg("gem_pack_4"));
    // The second argument must differ between two successful purchases, so a fixed text in the
    // fake would fail here.
    EXPECT_NE(heard.args[3].at(1), heard.args[0].at(1));
}

TEST_F(FakeJavaTest, ProductListsArriveWithTheirFields) {
    // Kept outside the handler so that the products can be read after it has returned.
    std::vector<java::JavaObject> got;
    Natives::registerHandler(java::kInAppPurchase, "onGetInappProducts",
                             [&](const std::vector<Arg>& a) { got = a.at(0).asObjects(); });
    FakeJava::products({{"gem_1", "EUR", 1.99}, {"gem_2", "EUR", 4.99}});
    engine::drainEngineThreadQueue();
    ASSERT_EQ(got.size(), 2u);
    // Reading the second product shows that the order is kept and that its id and price are not
    // mixed up with those of the first.
    EXPECT_EQ(got[1].field("productId")->asString(), "gem_2");
    EXPECT_EQ(got[1].field("currency")->asString(), "EUR");
    EXPECT_EQ(got[1].field("priceValue")->asDouble(), 4.99);
}

TEST_F(FakeJavaTest, RemoteConfigurationAndDeviceAnswers) {
    FakeJava::setRemoteConfigValue("ad_freq", "3");
    auto remote = [](const char* key) {
        return java::callStaticStringMethod(java::kFirebaseManager, "getRemoteConfigValue",
                                            "(Ljava/lang/String;)Ljava/lang/String;", key);
    };
    EXPECT_EQ(remote("ad_freq"), "3");
    // A key without a value gives empty text.
    EXPECT_EQ(remote("unset"), "");

    auto appText = [](const char* cls, const char* method) {
        return java::callStaticStringMethod(cls, method, kGetText);
    };
    EXPECT_EQ(appText(java::kApplicationManager, "getApplicationPackageName"), "org.velk.islands");
    // Compared with a freshly made `Device`, so the test follows the default id if that changes.
    EXPECT_EQ(appText(java::kApplicationManager, "getDeviceUDID"), FakeJava::Device().deviceId);
    EXPECT_EQ(appText(java::kApplicationManager, "getDeviceName"), "Velk Test Phone");
    EXPECT_EQ(appText(java::kApplicationManager, "getDeviceOSVersion"), "13");
    EXPECT_EQ(appText(java::kEngineDevice, "getDeviceModel"), "VT-100");
    EXPECT_TRUE(java::callStaticBooleanMethod(java::kApplicationManager, "isConnectedToInternet", "()Z"));

    // The setters act on the next call, with no need to install the fake again.
    FakeJava::setPackageName("org.velk.other");
    FakeJava::setConnected(false);
    EXPECT_EQ(appText(java::kApplicationManager, "getApplicationPackageName"), "org.velk.other");
    EXPECT_FALSE(java::callStaticBooleanMethod(java::kApplicationManager, "isConnectedToInternet", "()Z"));
}

TEST_F(FakeJavaTest, NotificationsAreTheMainActivitysRecordedCalls) {
    java::callStaticVoidMethod(
        java::kAppActivity, "showLocalNotification",
        "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;Ljava/lang/String;Z)V", "Title", "Message",
        3600, 7, "pic.png", "false", true);
    // This call is recorded too, but on another class, so of the three calls made here only the
    // two on the main activity count as notifications.
    java::callStaticVoidMethod(java::kApplicationManager, "inAppReview", "()V");
    java::callStaticVoidMethod(java::kAppActivity, "cancelLocalNotification", "(I)V", 0);
    auto n = FakeJava::notifications();
    ASSERT_EQ(n.size(), 2u);
    // Arguments are recorded as text whatever their Java type, so the number 3600 becomes "3600"
    // and true becomes "true".
    EXPECT_EQ(n[0].args,
              (std::vector<std::string>{"Title", "Message", "3600", "7", "pic.png", "false", "true"}));
    EXPECT_EQ(n[1].method, "cancelLocalNotification");

    int clicked = 0;
    Natives::registerHandler(java::kAppActivity, "onNotificationClicked",
                             [&](const std::vector<Arg>& a) { clicked = a.at(0).asInt(); });
    FakeJava::notificationClicked(1001);
    engine::drainEngineThreadQueue();
    EXPECT_EQ(clicked, 1001);
}

TEST_F(FakeJavaTest, ARestartForgetsTheRunButKeepsTheSetUp) {
    FakeJava::setPackageName("org.velk.kept");
    FakeJava::setRemoteConfigValue("ad_freq", "3");
    FakeJava::videoLoaded();
    java::callStaticVoidMethod(java::kInAppPurchase, "purchase", "(Ljava/lang/String;)V", "gem_1");

    // A restart drops the loaded video, the waiting purchase and the recorded calls. The package
    // name and the remote values were set up by the test and stay.
    engine::Registry::resetAll();
    EXPECT_FALSE(FakeJava::isVideoLoaded());
    EXPECT_EQ(FakeJava::pendingPurchase(), "");
    EXPECT_TRUE(java::Bridge::calls().empty());
    EXPECT_EQ(FakeJava::device().packageName, "org.velk.kept");
    EXPECT_EQ(java::callStaticStringMethod(java::kFirebaseManager, "getRemoteConfigValue",
                                           "(Ljava/lang/String;)Ljava/lang/String;", "ad_freq"),
              "3");

    FakeJava::resetCalls();
    EXPECT_TRUE(java::Bridge::calls().empty());
    // This goes further than the restart: the package name returns to its default and the remote
    // value is gone.
    FakeJava::resetAll();
    EXPECT_EQ(FakeJava::device().packageName, "org.velk.islands");
    EXPECT_EQ(java::callStaticStringMethod(java::kFirebaseManager, "getRemoteConfigValue",
                                           "(Ljava/lang/String;)Ljava/lang/String;", "ad_freq"),
              "");
    // The fake's own answers survive the reset.
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getApplicationPackageName", kGetText),
              "org.velk.islands");
}
