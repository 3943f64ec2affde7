// Rewarded videos as a feature that offers one sees them: who is paid, which events go out, when
// the next video is asked for, and on which thread the Java side's reports are applied.
#include "bridges/ads/VideoAdsManager.h"

#include <memory>
#include <thread>

#include "bridges/BridgeFixture.h"
#include "bridges/config/BuildSettings.h"
#include "java/natives.h"

namespace {

// Keeps each text it is paid with, so a test can check the number of payments and their wording in
// one comparison.
struct Payee : VideoAdsDelegate {
    std::vector<std::string> paid;
    void provideContentForViewAdd(std::string text) override { paid.push_back(text); }
};

// Delivers a report as the Java side would and fails if no native of that name takes it. The
// effect on the manager comes with the next frame, so callers run nextFrame() before they look at
// payments or events.
void report(const char* native) {
    EXPECT_TRUE(java::Natives::deliver(java::kApplovinMaxAdsManager, native)) << native;
}

// Names of the analytics events sent so far, each checked for the ad managers' "0", "0", 0.
std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& call : java::Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent")) {
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one. The test on the next line therefore has to skip short calls
        // itself before they are indexed.
        EXPECT_EQ(call.args.size(), 4u);
        if (call.args.size() < 4) continue;
        EXPECT_EQ(call.args[1] + call.args[2] + call.args[3], "000") << call.args[0];
        names.push_back(call.args[0]);
    }
    return names;
}

// The events one close sends, in order. For tag "T" and a watched video they are "AdsComplete_T",
// "AdsComplete_T+_loadAds_start" and "AdsComplete_T+_loadAds_ends"; without a completed video the
// first is left out. The plus sign is part of the name.
std::vector<std::string> closeEvents(const std::string& tag, bool watched) {
    std::vector<std::string> out;
    if (watched) out.push_back("AdsComplete_" + tag);
    out.push_back("AdsComplete_" + tag + "+_loadAds_start");
    out.push_back("AdsComplete_" + tag + "+_loadAds_ends");
    return out;
}

// Joins the events of two closes for the "closed twice" case. The left side is taken by value, so
// appending to it leaves the caller's list unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(BridgeTest, ACloseAfterACompletedVideoPaysTheDelegateOfTheLastShow) {
    const struct {
        const char* story;
        int shows;  // 0: nobody; 1: d; 2: d1, then d
        std::vector<const char*> reports;
        // How many times d is paid. In "closed twice" it is 1 although six events are expected:
        // the first close clears the delegate, so the second pays nobody, but the watched flag is
        // still set and AdsComplete_T is sent again.
        int paidD;
        std::vector<std::string> events;
    } cases[] = {
        {"completed, closed",
         1,
         {"onRewardedVideoCompleted", "onRewardedVideoClosed"},
         1,
         closeEvents("T", true)},
        {"closed before the end", 1, {"onRewardedVideoClosed"}, 0, closeEvents("T", false)},
        {"closed twice",
         1,
         {"onRewardedVideoCompleted", "onRewardedVideoClosed", "onRewardedVideoClosed"},
         1,
         closeEvents("T", true) + closeEvents("T", true)},
        {"a second show replaces the first delegate",
         2,
         {"onRewardedVideoCompleted", "onRewardedVideoClosed"},
         1,
         closeEvents("T", true)},
        {"no show",
         0,
         {"onRewardedVideoCompleted", "onRewardedVideoClosed"},
         0,
         closeEvents("strAdsSource", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // Each case starts with a new application and so a new manager; a watched flag or
        // placement tag left by the case before would change the events.
        app.reset();
        clean();
        app = std::make_unique<GameApplication>();
        VideoAdsManager* manager = VideoAdsManager::sharedManager();
        Payee d1, d;
        // Without a show the tag keeps its default, which is why the "no show" case expects events
        // named after "strAdsSource".
        if (c.shows > 0) manager->placementTag = "T";
        if (c.shows == 2) manager->showVideoAds(&d1);
        if (c.shows > 0) manager->showVideoAds(&d);
        // Removes the showVideoAds events, so that the comparison below covers what the reports
        // cause and nothing from the shows.
        java::Bridge::clearCalls();
        for (const char* r : c.reports)
            report(r);
        nextFrame();
        // The round brackets choose the constructor taking a count and a value: paidD copies of
        // the text, so 0 gives an empty list.
        EXPECT_EQ(d.paid, std::vector<std::string>(c.paidD, "rewarded Add"));
        EXPECT_TRUE(d1.paid.empty());
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(manager->delegate, nullptr);
    }
}

TEST_F(BridgeTest, AShowSendsItsEventAndAsksTheJavaSideWithoutAnAvailabilityTest) {
    VideoAdsManager* manager = VideoAdsManager::sharedManager();
    // Set to true first, so that the check after the show proves that the show itself resets the
    // flag.
    manager->videoWatched = true;
    manager->placementTag = "Marge_Special_Box";
    java::Bridge::clearCalls();
    Payee d;
    manager->showVideoAds(&d);
    EXPECT_EQ(events(), std::vector<std::string>{"showVideoAds_Marge_Special_Box"});
    // isRewardedAdLoaded is in the filter so that its absence is tested: the request goes to Java
    // without asking first.
    EXPECT_EQ(callsTo({"isRewardedAdLoaded", "showRewardedAd"}),
              std::vector<std::string>{"ApplovinMaxAdsManager.showRewardedAd()"});
    EXPECT_EQ(manager->delegate, &d);
    EXPECT_FALSE(manager->videoWatched);

    // Nothing was loaded, so nothing comes back: the delegate waits until the next show.
    nextFrame();
    EXPECT_EQ(manager->delegate, &d);
    // A close leaves the watched flag as it found it.
    report("onRewardedVideoCompleted");
    report("onRewardedVideoClosed");
    nextFrame();
    EXPECT_TRUE(manager->videoWatched);
}

TEST_F(BridgeTest, ReportsFromAnotherThreadArePaidOnTheEngineThreadAtTheNextFrame) {
    VideoAdsManager* manager = VideoAdsManager::sharedManager();
    Payee d;
    manager->placementTag = "T";
    manager->showVideoAds(&d);
    java::Bridge::clearCalls();

    // The variable has the same name as the namespace. That works because a name in front of :: is
    // looked up without regard to variables, so java::Bridge below still means the namespace.
    std::thread java([] {
        report("onRewardedVideoCompleted");
        report("onRewardedVideoClosed");
    });
    // Joining before the checks makes sure both reports have been delivered and that no other
    // thread touches the manager while it is read. What is then still unchanged shows that
    // delivery alone applies nothing.
    java.join();
    EXPECT_FALSE(manager->videoWatched);
    EXPECT_TRUE(d.paid.empty());
    EXPECT_TRUE(java::Bridge::calls().empty());

    nextFrame();
    EXPECT_EQ(d.paid, std::vector<std::string>{"rewarded Add"});
    EXPECT_EQ(events(), closeEvents("T", true));
    for (const auto& call : java::Bridge::calls())
        EXPECT_TRUE(call.onEngineThread) << call.toText();
}

TEST_F(BridgeTest, ADelegateGoneBeforeTheCloseIsNeverCalled) {
    VideoAdsManager* manager = VideoAdsManager::sharedManager();
    manager->placementTag = "T";

    // One that is not the current delegate leaves the manager alone.
    Payee waiting;
    manager->showVideoAds(&waiting);
    { Payee other; }
    EXPECT_EQ(manager->delegate, &waiting);

    auto d = std::make_unique<Payee>();
    // Replaces waiting as the delegate. Destroying the new one clears the manager's pointer and
    // does not bring waiting back, so the close finds nobody to pay; a pointer left behind would
    // be called after its object is gone.
    manager->showVideoAds(d.get());
    d.reset();
    EXPECT_EQ(manager->delegate, nullptr);

    java::Bridge::clearCalls();
    engine::Log::clear();
    report("onRewardedVideoCompleted");
    report("onRewardedVideoClosed");
    nextFrame();
    EXPECT_EQ(engine::Log::count("nothing waits for its reward"), 1u);
    EXPECT_TRUE(waiting.paid.empty());
    EXPECT_EQ(events(), closeEvents("T", true));
}

TEST_F(BridgeTest, TheManagerStartsTheSdkAndKeepsOneVideoLoaded) {
    const std::string unit = BuildSettings::kRewardedAdUnitId;
    const std::vector<std::string> traffic = {"initApplovinMax", "initRewardedAd", "loadRewardedAd",
                                              "showRewardedAd"};

    // A report that comes before the island makes the manager, which starts the SDK.
    report("onRewaredSdkInitialized");
    // currentManager() does not create a manager, which makes it fit to show that the report is
    // still pending; sharedManager() would make one here and spoil the check.
    EXPECT_EQ(VideoAdsManager::currentManager(), nullptr);
    nextFrame();
    ASSERT_NE(VideoAdsManager::currentManager(), nullptr);
    EXPECT_EQ(
        callsTo(traffic),
        (std::vector<std::string>{
            "ApplovinMaxAdsManager.initApplovinMax()", "ApplovinMaxAdsManager.initRewardedAd(" + unit + ")",
            "ApplovinMaxAdsManager.initRewardedAd(" + unit + ")", "ApplovinMaxAdsManager.loadRewardedAd()"}));

    // Every error asks again at once.
    java::Bridge::clearCalls();
    // Three errors handled in one frame give three loads: the requests are not merged.
    for (int i = 0; i < 3; ++i)
        report("onRewardedError");
    nextFrame();
    EXPECT_EQ(callsTo({"loadRewardedAd"}).size(), 3u);

    // A load report only writes a trace line; a close with a video loaded asks for none.
    java::Bridge::clearCalls();
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "true");
    report("onRewardedAdLoaded");
    report("onRewardedVideoClosed");
    nextFrame();
    EXPECT_TRUE(callsTo({"loadRewardedAd"}).empty());
    // One question in total, and it belongs to the close. It is counted before
    // isVideoAdsAvailable() is called below.
    EXPECT_EQ(callsTo({"isRewardedAdLoaded"}).size(), 1u);
    EXPECT_TRUE(VideoAdsManager::sharedManager()->isVideoAdsAvailable());
}

TEST_F(BridgeTest, ARestartDropsTheManagerAndItsDelegate) {
    VideoAdsManager* manager = VideoAdsManager::sharedManager();
    Payee d;
    manager->placementTag = "T";
    manager->showVideoAds(&d);
    // The manager pointer taken above belongs to the old application and is not used after this.
    // The payee outlives the restart, yet the new manager must know nothing of it.
    app.reset();
    engine::Registry::resetAll();
    app = std::make_unique<GameApplication>();
    // Checked before sharedManager(), which creates the manager that the next two checks look at.
    EXPECT_EQ(VideoAdsManager::currentManager(), nullptr);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "strAdsSource");
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, nullptr);
}
