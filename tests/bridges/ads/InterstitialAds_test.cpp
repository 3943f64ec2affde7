// Interstitials and banners: what is asked of the Java side, and what a show, a close and an
// error do.
#include "bridges/ads/InterstitialAdsMaaager.h"

#include "bridges/BridgeFixture.h"
#include "bridges/ads/ApplovinMaxAds.h"
#include "bridges/ads/BannerAdsManager.h"
#include "bridges/config/BuildSettings.h"
#include "java/natives.h"

namespace {

// Counts payments and ignores their text, because an interstitial is expected to pay nothing: the
// close and error test checks that the count is still 0.
struct Asker : InterstitialAdsDelegate {
    int paid = 0;
    void provideContentForInterstitial(std::string) override { ++paid; }
};

// Reads the event names back from the recorded logAnalyticEvent calls. A call with fewer than four
// arguments compares an empty string with "0" and so fails the check, where indexing it directly
// would read past the end.
std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const auto& call : java::Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent")) {
        EXPECT_EQ(call.args.size() > 3 ? call.args[3] : "", "0");
        names.push_back(call.args.empty() ? "" : call.args[0]);
    }
    return names;
}

const std::vector<std::string> kInterstitialCalls = {"initInterstitialAd", "isInterstitialAdLoaded",
                                                     "loadInterstitialAd", "showInterstitialAd"};

// Sets a standing answer, which serves repeated questions. That matters for a show, which asks
// twice; queueAnswer covers a single question.
void setLoaded(bool loaded) {
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isInterstitialAdLoaded", loaded ? "true" : "false");
}

}  // namespace

TEST_F(BridgeTest, EachAdsCallIsOneStaticJavaCallWithItsDescriptor) {
    ApplovinMaxAds::initApplovinMax();
    ApplovinMaxAds::initRewardedAd("r1");
    ApplovinMaxAds::loadRewardedAd();
    ApplovinMaxAds::isRewardedAdLoaded();
    ApplovinMaxAds::showRewardedAd();
    ApplovinMaxAds::initInterstitialAd("i1");
    ApplovinMaxAds::loadInterstitialAd();
    ApplovinMaxAds::isInterstitialAdLoaded();
    ApplovinMaxAds::showInterstitialAd();
    ApplovinMaxAds::initBannerAd("b1");
    ApplovinMaxAds::loadBannerAd();
    ApplovinMaxAds::isBannerAdsAvailable();
    ApplovinMaxAds::showBannerAd(1);
    ApplovinMaxAds::removeBannerAd();

    std::vector<std::string> seen;
    for (const auto& call : java::Bridge::calls()) {
        EXPECT_EQ(call.outcome, java::Call::Outcome::Done) << call.toText();
        std::string text = java::shortClassName(call.cls) + "." + call.method + call.descriptor;
        for (const auto& a : call.args)
            text += " " + a;
        seen.push_back(text);
    }
    const std::vector<std::string> expected = {
        "ApplovinMaxAdsManager.initApplovinMax()V",
        "ApplovinMaxAdsManager.initRewardedAd(Ljava/lang/String;)V r1",
        "ApplovinMaxAdsManager.loadRewardedAd()V",
        "ApplovinMaxAdsManager.isRewardedAdLoaded()Z",
        "ApplovinMaxAdsManager.showRewardedAd()V",
        "ApplovinMaxAdsManager.initInterstitialAd(Ljava/lang/String;)V i1",
        "ApplovinMaxAdsManager.loadInterstitialAd()V",
        "ApplovinMaxAdsManager.isInterstitialAdLoaded()Z",
        "ApplovinMaxAdsManager.showInterstitialAd()V",
        "ApplovinMaxAdsManager.initBannerAd(Ljava/lang/String;)V b1",
        "ApplovinMaxAdsManager.loadBannerAd()V",
        "ApplovinMaxAdsManager.isBannerAdsAvailable()Z",
        "ApplovinMaxAdsManager.showBannerAd(I)V 1",
        "ApplovinMaxAdsManager.removeBannerAd()V",
    };
    // The whole list is compared, so an extra, missing or reordered call fails just as a wrong
    // descriptor does. A new line in the sequence above needs its entry at the same position here.
    EXPECT_EQ(seen, expected);
}

TEST_F(BridgeTest, AMissingAdsMethodDoesNothingAndAnswersNothingLoaded) {
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "true");
    // The "true" set just before stays in place on purpose: a false result can then come from the
    // missing method and not from an answer that was false anyway.
    java::Bridge::markMissing(java::kApplovinMaxAdsManager, "isRewardedAdLoaded");
    EXPECT_FALSE(ApplovinMaxAds::isRewardedAdLoaded());
}

TEST_F(BridgeTest, BannerReportsAreTakenAndChangeNothing) {
    for (const char* native : {"onBannerAdLoaded", "onBannerAdLoadFailed", "onBannerAdClicked",
                               "onBannerAdShow", "onBannerAdRemove"})
        EXPECT_TRUE(java::Natives::deliver(java::kApplovinMaxAdsManager, native)) << native;
    // No task waits for the engine thread after the five reports. The frame that follows is run
    // all the same, so that work deferred in some other way would still show up as a Java call.
    EXPECT_EQ(engine::pendingEngineThreadTasks(), 0u);
    nextFrame();
    EXPECT_TRUE(java::Bridge::calls().empty());
}

TEST_F(BridgeTest, TheFirstInterstitialManagerAsksForAnAdWhenNoneIsLoaded) {
    const std::string unit = BuildSettings::kInterstitialAdUnitId;
    InterstitialAdsMaaager::sharedManager();
    EXPECT_EQ(callsTo(kInterstitialCalls),
              (std::vector<std::string>{"ApplovinMaxAdsManager.initInterstitialAd(" + unit + ")",
                                        "ApplovinMaxAdsManager.isInterstitialAdLoaded()",
                                        "ApplovinMaxAdsManager.loadInterstitialAd()"}));
    // It does not start the SDK; the rewarded manager does.
    EXPECT_TRUE(callsTo({"initApplovinMax"}).empty());

    // The load request goes out while the manager is being made, so the second half needs a new
    // manager and therefore a new application.
    app.reset();
    clean();
    app = std::make_unique<GameApplication>();
    // This has to come before sharedManager(), since the question is asked inside that call. With
    // "true" in place the load is skipped.
    setLoaded(true);
    InterstitialAdsMaaager::sharedManager();
    EXPECT_TRUE(callsTo({"loadInterstitialAd"}).empty());
}

TEST_F(BridgeTest, AnInterstitialShowsOnlyWhatIsLoaded) {
    InterstitialAdsMaaager* manager = InterstitialAdsMaaager::sharedManager();
    Asker before, hud;
    // A delegate is set beforehand so that a refused show can be told from an accepted one: it
    // must leave this pointer alone, while an accepted show replaces it with the one passed in.
    manager->delegate = &before;
    manager->placementTag = "Interstitial";

    // Drops the calls made while the manager was created; they include an isInterstitialAdLoaded
    // and a load that are not part of the show.
    java::Bridge::clearCalls();
    manager->showInterstitialAds(&hud);
    EXPECT_TRUE(eventNames().empty());
    EXPECT_EQ(manager->delegate, &before);
    EXPECT_TRUE(callsTo({"showInterstitialAd"}).empty());

    // Loaded when asked first, gone when asked again: the event only.
    java::Bridge::clearCalls();
    // A queued answer is used up by the first question, so the second one falls back to not
    // loaded. This separates the two checks inside a show: the first guards the event, the second
    // guards the change of delegate and the Java call.
    java::Bridge::queueAnswer(java::kApplovinMaxAdsManager, "isInterstitialAdLoaded", "true");
    manager->showInterstitialAds(&hud);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"ShowInterstitialAds_Interstitial"});
    EXPECT_EQ(manager->delegate, &before);
    EXPECT_TRUE(callsTo({"showInterstitialAd"}).empty());

    java::Bridge::clearCalls();
    // With a standing "true" both checks pass, which is why the expected list holds
    // isInterstitialAdLoaded twice before showInterstitialAd.
    setLoaded(true);
    manager->showInterstitialAds(&hud);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"ShowInterstitialAds_Interstitial"});
    EXPECT_EQ(manager->delegate, &hud);
    EXPECT_EQ(callsTo({"isInterstitialAdLoaded", "showInterstitialAd"}),
              (std::vector<std::string>{"ApplovinMaxAdsManager.isInterstitialAdLoaded()",
                                        "ApplovinMaxAdsManager.isInterstitialAdLoaded()",
                                        "ApplovinMaxAdsManager.showInterstitialAd()"}));
}

TEST_F(BridgeTest, AnInterstitialCloseOrErrorOnlyLoadsTheNextOne) {
    InterstitialAdsMaaager* manager = InterstitialAdsMaaager::sharedManager();
    Asker hud;
    manager->delegate = &hud;
    for (const char* native : {"onInterstitialClosed", "onInterstitialError"}) {
        SCOPED_TRACE(native);
        // Both rounds share one manager, so the record is emptied each time; otherwise the load
        // from the close would be counted again for the error.
        java::Bridge::clearCalls();
        EXPECT_TRUE(java::Natives::deliver(java::kApplovinMaxAdsManager, native));
        nextFrame();
        // Show and init are in the filter to prove their absence: the next ad is loaded without
        // initialising the ad unit again and without being shown.
        EXPECT_EQ(callsTo({"loadInterstitialAd", "showInterstitialAd", "initInterstitialAd"}),
                  std::vector<std::string>{"ApplovinMaxAdsManager.loadInterstitialAd()"});
        EXPECT_TRUE(eventNames().empty());
        EXPECT_EQ(hud.paid, 0);
        EXPECT_EQ(manager->delegate, &hud);
    }
}

TEST_F(BridgeTest, TheBannerFacadeLoadsShowsAndRemoves) {
    const std::string unit = BuildSettings::kBannerAdUnitId;
    BannerAdsManager* banner = BannerAdsManager::sharedManager();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(BannerAdsManager::sharedManager(), banner);
    banner->showAds();
    banner->removeAds();
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isBannerAdsAvailable", "true");
    // By now a banner is reported as available, so this call asks for nothing: the list below has
    // a single loadBannerAd, and it stands before the show.
    banner->loadAds();
    EXPECT_TRUE(banner->isBannerAdsAvailable());
    EXPECT_EQ(callsTo({"initBannerAd", "loadBannerAd", "showBannerAd", "removeBannerAd"}),
              (std::vector<std::string>{
                  "ApplovinMaxAdsManager.initBannerAd(" + unit + ")", "ApplovinMaxAdsManager.loadBannerAd()",
                  "ApplovinMaxAdsManager.showBannerAd(1)", "ApplovinMaxAdsManager.removeBannerAd()"}));
}
