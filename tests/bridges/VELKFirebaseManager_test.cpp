#include "bridges/VELKFirebaseManager.h"

#include <thread>

#include "BridgeFixture.h"
#include "bridges/VELKFirebase.h"
#include "java/natives.h"

namespace {

// Filter for callsTo(). Sending an event also reads AnalyticsService through getRemoteConfigValue,
// and that call would otherwise appear in the compared lists.
const std::vector<std::string> kEventMethods = {"logAnalyticEvent", "sendGoogleAnalyticsEvent"};

// Snapshot of the manager's three reward fields, so one comparison covers them all. In type, 1
// goes with a gem message and 2 with a dragon message.
struct Reward {
    bool announced;
    int amount;
    int type;
    bool operator==(const Reward&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints readable fields when a
// comparison fails, so it has to stay in the same namespace as Reward.
std::ostream& operator<<(std::ostream& os, const Reward& r) {
    return os << "{announced " << r.announced << ", amount " << r.amount << ", type " << r.type << "}";
}

Reward rewardOf(const VELKFirebaseManager* m) {
    return {m->rewardAnnounced, m->rewardAmount, m->rewardType};
}

// State of a freshly reset manager. The amount and type are not zero, so a "gem=25" message that
// announces nothing would look the same as no message at all.
constexpr Reward kUntouched = {false, 25, 1};

}  // namespace

TEST_F(BridgeTest, AnalyticsEventGoesToTheServicesTheRemoteValueNames) {
    // 1 selects Firebase alone, 2 Google Analytics alone, and 0 both. Other numbers, negative ones
    // included, select nobody, whereas text that is no number falls back to 0 and so reaches both.
    const struct {
        std::string service;
        std::vector<std::string> calls;
    } cases[] = {
        {"",
         {"FirebaseManager.logAnalyticEvent(Open,0,0,1)",
          "VELKGoogleAnalytics.sendGoogleAnalyticsEvent(Open,0,0,1)"}},
        {"0",
         {"FirebaseManager.logAnalyticEvent(Open,0,0,1)",
          "VELKGoogleAnalytics.sendGoogleAnalyticsEvent(Open,0,0,1)"}},
        {"1", {"FirebaseManager.logAnalyticEvent(Open,0,0,1)"}},
        {"2", {"VELKGoogleAnalytics.sendGoogleAnalyticsEvent(Open,0,0,1)"}},
        {"3", {}},
        {"-1", {}},
        {"none",
         {"FirebaseManager.logAnalyticEvent(Open,0,0,1)",
          "VELKGoogleAnalytics.sendGoogleAnalyticsEvent(Open,0,0,1)"}},
    };
    for (const auto& c : cases) {
        remote("AnalyticsService", c.service);
        // Drops what the previous case recorded, so the comparison sees this event only.
        java::Bridge::clearCalls();
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("Open", "0", "0", 1);
        EXPECT_EQ(callsTo(kEventMethods), c.calls) << "service \"" << c.service << '"';
    }
}

TEST_F(BridgeTest, AnalyticsCallsUseTheJavaDescriptors) {
    auto* manager = VELKFirebaseManager::sharedManager();
    manager->sendAnalyticsEvent("LevelComplete_4", "a b", "", 7);
    // A JNI method is looked up by its exact descriptor. Both event methods take three strings and
    // an int and return void, while the remote value lookup takes and returns a string.
    for (const auto& call : java::Bridge::calls()) {
        EXPECT_EQ(call.outcome, java::Call::Outcome::Done) << call.toText();
        if (call.method == "getRemoteConfigValue")
            EXPECT_EQ(call.descriptor, "(Ljava/lang/String;)Ljava/lang/String;");
        else
            EXPECT_EQ(call.descriptor, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    }
    EXPECT_EQ(
        callsTo(kEventMethods),
        (std::vector<std::string>{"FirebaseManager.logAnalyticEvent(LevelComplete_4,a b,,7)",
                                  "VELKGoogleAnalytics.sendGoogleAnalyticsEvent(LevelComplete_4,a b,,7)"}));

    // Virtual-currency events only reach FirebaseManager, and only for services 0 and 1.
    const std::pair<std::string, size_t> currency[] = {{"", 1}, {"1", 1}, {"2", 0}, {"3", 0}};
    // The Google Analytics service gets no share of these events, so choosing 2 silences them
    // completely, unlike an ordinary analytics event.
    for (const auto& [service, count] : currency) {
        remote("AnalyticsService", service);
        java::Bridge::clearCalls();
        manager->sendVirtualCurrencyEvent("gems", "store", "pack", 5);
        EXPECT_EQ(callsTo({"sendVirtualCurrencyEvent"}).size(), count) << service;
    }
}

TEST_F(BridgeTest, StartUpCallsReachTheirJavaClasses) {
    VELKFirebase::initFireAnalytics();
    VELKFirebase::initGoogleAnalytics();
    VELKFirebase::initRemoteConfig();
    VELKFirebaseManager::sharedManager()->setCurrentScreen("Island", "GameNode");
    EXPECT_EQ(
        callsTo({"initFireAnalytics", "initGoogleAnalytics", "initRemoteConfig", "setCurrentScreen"}),
        (std::vector<std::string>{
            "FirebaseManager.initFireAnalytics()", "VELKGoogleAnalytics.initGoogleAnalytics()",
            "FirebaseManager.initRemoteConfig()", "FirebaseManager.setCurrentScreen(Island,GameNode)"}));
    // Covers the whole recording, so a failed call outside the four listed methods is noticed too.
    for (const auto& call : java::Bridge::calls())
        EXPECT_EQ(call.outcome, java::Call::Outcome::Done) << call.toText();
}

TEST_F(BridgeTest, RemoteValueIsEmptyWhenTheJavaSideHasNone) {
    auto* manager = VELKFirebaseManager::sharedManager();
    EXPECT_EQ(manager->getRemoteConfigValue("InterstitialPercentage"), "");
    remote("InterstitialPercentage", "60");
    EXPECT_EQ(manager->getRemoteConfigValue("InterstitialPercentage"), "60");
    // The answer "60" is still registered at this point. The next read must not return it, because
    // a missing Java method takes precedence over a planted answer.
    java::Bridge::markMissing(java::kFirebaseManager, "getRemoteConfigValue");
    EXPECT_EQ(manager->getRemoteConfigValue("InterstitialPercentage"), "");
}

TEST(GetValueFromKey, FirstMatchingEntryOrEmpty) {
    // Entries are tried in order and the first match wins, so "gem" gives 5 and not 7. A value
    // ends at the next separator, which makes "a=b=c" yield b. An entry without a separator has no
    // value, and a null list is accepted.
    const std::vector<std::string> pairs = {"gem=5", "dragon", "gem=7", "a=b=c", "=x"};
    EXPECT_EQ(getValueFromKey("gem", &pairs, "="), "5");
    EXPECT_EQ(getValueFromKey("a", &pairs, "="), "b");
    EXPECT_EQ(getValueFromKey("", &pairs, "="), "x");
    EXPECT_EQ(getValueFromKey("dragon", &pairs, "="), "");
    EXPECT_EQ(getValueFromKey("missing", &pairs, "="), "");
    EXPECT_EQ(getValueFromKey("gem", nullptr, "="), "");
}

TEST_F(BridgeTest, PushParametersSetTheAnnouncedReward) {
    // An amount counts from 1 to 9999; outside that range, or when it does not parse, the pair is
    // ignored. A valid gem amount beats a dragon amount, so "dragon=12&gem=30" gives 30 with type
    // 1, but with gem=0 the dragon's 12 stands with type 2. Only the exact value "reward" under
    // firebase announces. The last case feeds 300,000 characters of separators and digits to show
    // that size alone does no harm.
    const struct {
        std::string params;
        Reward expected;
    } cases[] = {
        {"firebase=reward&gem=25", {true, 25, 1}},
        {"dragon=12&gem=0", {false, 12, 2}},
        {"gem=10000", kUntouched},
        {"firebase=rewards&gem=3", {false, 3, 1}},
        {"dragon=12&gem=30", {false, 30, 1}},
        {"gem=9999&firebase=reward", {true, 9999, 1}},
        {"gem=1", {false, 1, 1}},
        {"dragon=-5", kUntouched},
        {"dragon=abc&gem=", kUntouched},
        {"dragon=99999999999999999999", kUntouched},
        {"gem=12%", {false, 12, 1}},
        {"firebase&gem&=&&==", kUntouched},
        {"", kUntouched},
        {"dragon=4&dragon=9", {false, 4, 2}},
        {std::string(200000, '&') + "gem=" + std::string(100000, '9'), kUntouched},
    };
    for (const auto& c : cases) {
        // Puts the reward fields back to kUntouched for the next case. The manager is looked up
        // again below instead of being kept across the reset.
        engine::Registry::resetAll();
        VELKFirebaseManager::onFirebaseMessagingParamsReceived(c.params);
        nextFrame();
        EXPECT_EQ(rewardOf(VELKFirebaseManager::sharedManager()), c.expected) << c.params.substr(0, 40);
    }
}

TEST_F(BridgeTest, PushFromAnotherThreadTakesEffectAtTheNextFrameInArrivalOrder) {
    auto* manager = VELKFirebaseManager::sharedManager();
    bool delivered = false;
    // The lambda writes delivered on the other thread, and join() orders that write before the
    // read below, so a plain bool is enough.
    std::thread java([&] {
        delivered = java::Natives::deliver("FirebaseManager", "onFirebaseMessagingParamsReceived",
                                           {java::Arg("firebase=reward&gem=40")}) &&
                    java::Natives::deliver("FirebaseManager", "onFirebaseMessagingParamsReceived",
                                           {java::Arg("dragon=7")});
    });
    java.join();
    ASSERT_TRUE(delivered);
    // Both messages have been accepted by now, yet the fields still hold their initial values,
    // because delivery only queues the change.
    EXPECT_EQ(rewardOf(manager), kUntouched);

    // One frame applies both messages in order: first 40 with type 1, then 7 with type 2. The
    // second does not mention firebase, which leaves the announced flag set by the first.
    nextFrame();
    // The later message wins: the dragon reward came second.
    EXPECT_EQ(rewardOf(manager), (Reward{true, 7, 2}));

    std::thread again([] {
        java::Natives::deliver("FirebaseManager", "onFirebaseMessagingParamsReceived",
                               {java::Arg("dragon=3")});
        java::Natives::deliver("FirebaseManager", "onFirebaseMessagingParamsReceived", {java::Arg("gem=8")});
    });
    again.join();
    // A queued message stays invisible until the next frame here as well, so the old reward is
    // still readable.
    EXPECT_EQ(rewardOf(manager), (Reward{true, 7, 2}));
    nextFrame();
    // Of dragon=3 and gem=8 the later one decides the amount and type. The announced flag survives
    // from the earlier frame, since neither message clears it.
    EXPECT_EQ(rewardOf(manager), (Reward{true, 8, 1}));
}

TEST_F(BridgeTest, OtherNativesAreHandedToTheEngineThread) {
    std::thread java([] {
        java::Natives::deliver("FirebaseManager", "onFireAdmobInterstitialAdLoaded", {java::Arg("unit-7")});
        java::Natives::deliver("FirebaseManager", "onFireAdMobInterstitialRewarded",
                               {java::Arg("gem"), java::Arg("x"), java::Arg(2.0)});
        java::Natives::deliver("FirebaseManager", "onFireAdmobInterstitialAdFailedToLoad",
                               {java::Arg("why")});
        java::Natives::deliver("FirebaseManager", "onRemoteFetchComplete", {java::Arg(true)});
        java::Natives::deliver("FirebaseManager", "onFireAdmobRewardedVideoAdOpened");
    });
    java.join();
    // Even the log line belongs to the queued part, so nothing of the handler may have run on the
    // delivering thread.
    EXPECT_FALSE(engine::Log::contains("onFireAdmobInterstitialAdLoaded name"));
    nextFrame();
    const auto& lines = engine::Log::lines();
    // Index of the first line equal to the text, or -1. Once loaded is known to be at least 0, the
    // two comparisons below also prove that the other lines exist, since -1 could not be greater.
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text) return static_cast<int>(i);
        return -1;
    };
    const int loaded = at("onFireAdmobInterstitialAdLoaded name unit-7");
    const int rewarded = at("onFireAdMobInterstitialRewarded");
    const int failed = at("onFireAdmobInterstitialAdFailedToLoad");
    ASSERT_GE(loaded, 0);
    EXPECT_LT(loaded, rewarded);
    EXPECT_LT(rewarded, failed);
    // The ad reward native carried "gem" and 2.0, but ad rewards do not go through the fields that
    // push messages fill.
    EXPECT_EQ(rewardOf(VELKFirebaseManager::sharedManager()), kUntouched);

    // Every native the Java FirebaseManager declares has a handler.
    for (const auto& native : java::nativeMethods())
        if (std::string(native.cls) == java::kFirebaseManager) {
            // Walks the declared natives instead of a list kept here, so a native added to the
            // declarations without a handler fails by name.
            EXPECT_TRUE(java::Natives::hasHandler(native.cls, native.method)) << native.method;
        }
}

TEST_F(BridgeTest, InAppMessageHandsOverItsAmountAndChangesNothing) {
    // Key order does not matter. A rewardgems message with a missing or unreadable amount still
    // counts and yields 0, while another type, or none, yields nullopt. Callers have to keep 0 and
    // nullopt apart.
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("type=rewardgems&rewardamount=40"), 40);
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("rewardamount=40&type=rewardgems"), 40);
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("type=rewardgems"), 0);
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("type=rewardgems&rewardamount=lots"), 0);
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("type=other&rewardamount=40"), std::nullopt);
    EXPECT_EQ(VELKFirebaseManager::parseInAppMessagingParams("type"), std::nullopt);

    auto* manager = VELKFirebaseManager::sharedManager();
    VELKFirebaseManager::onFirebaseInAppMessagingParamsReceived("type=rewardgems&rewardamount=40");
    // The rewardgems message queues one task. The message of another type is dropped before
    // queuing, so the count stays at 1.
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 1u);
    VELKFirebaseManager::onFirebaseInAppMessagingParamsReceived("type=other");
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 1u);
    nextFrame();
    EXPECT_EQ(rewardOf(manager), kUntouched);
}

TEST_F(BridgeTest, CollectStepFollowsTheNextMessageWhenAsked) {
    auto* manager = VELKFirebaseManager::sharedManager();
    // The message below carries no firebase=reward and would leave rewardAnnounced false by
    // itself, so the flag seen at the end comes from the collect step. That step clears the
    // request again, which makes it good for a single message.
    manager->collectOnNextMessage = true;
    VELKFirebaseManager::onFirebaseMessagingParamsReceived("gem=5");
    nextFrame();
    nextFrame();
    EXPECT_TRUE(manager->rewardAnnounced);
    EXPECT_FALSE(manager->collectOnNextMessage);
    EXPECT_EQ(manager->rewardAmount, 5);
}

TEST_F(BridgeTest, OlderAdPathForwardsAndReportsItsEvents) {
    auto* manager = VELKFirebaseManager::sharedManager();
    manager->loadInterstitialAd("abc");
    manager->showInterstitialAd();
    manager->loadRewardedVideoAd("def");
    manager->showRewardedAd();
    // The Java answer is planted as text and read back as a bool. The interstitial query has no
    // such answer and must come back false.
    java::Bridge::answer(java::kFirebaseManager, "isAdsAvailable", "true");
    EXPECT_TRUE(manager->isAdsAvailable());
    EXPECT_FALSE(manager->isInterstitialAdsAvailable());
    VELKFirebase::initAdmob();
    VELKFirebase::initInterstitialAd();
    // Interstitial load and show are each followed by an analytics event, while the rewarded pair
    // sends none to FirebaseManager. The filter leaves out sendGoogleAnalyticsEvent, so calls to
    // that service would not show up in this list.
    EXPECT_EQ(callsTo({"loadInterstitialAd", "showInterstitialAd", "logAnalyticEvent", "loadRewardedVideoAd",
                       "showRewardedAd", "initAdmob", "initInterstitialAd"}),
              (std::vector<std::string>{"FirebaseManager.loadInterstitialAd(abc)",
                                        "FirebaseManager.logAnalyticEvent(gaeInterstitial_Load,0,0,1)",
                                        "FirebaseManager.showInterstitialAd()",
                                        "FirebaseManager.logAnalyticEvent(gaeInterstitial_Show,0,0,1)",
                                        "FirebaseManager.loadRewardedVideoAd(def)",
                                        "FirebaseManager.showRewardedAd()", "FirebaseManager.initAdmob()",
                                        "FirebaseManager.initInterstitialAd()"}));
    for (const char* trace : {"initAdmob-cpp", "initInterstitialAd-cpp", "isAdsAvailable"})
        EXPECT_TRUE(engine::Log::contains(trace)) << trace;
}
