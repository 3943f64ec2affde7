#include "bridges/ads/ApplovinMaxAdsManager.h"

#include "bridges/ads/InterstitialAdsMaaager.h"
#include "bridges/ads/VideoAdsManager.h"
#include "core/PlayerReports.h"
#include "core/SharedManager.h"
#include "java/classes.h"
#include "java/natives.h"

namespace {

SharedManager<ApplovinMaxAdsManager> sManager("ApplovinMaxAdsManager");

using Report = void (*)();

// What each report does once it is on the engine thread.
constexpr struct {
    const char* method;
    Report work;
} kReports[] = {
    {"onRewaredSdkInitialized", [] { VideoAdsManager::sharedManager()->onRewaredSdkInitialized(); }},
    {"onRewardedError", [] { VideoAdsManager::sharedManager()->adLoadFailed(); }},
    {"onRewardedAdLoaded", [] { VideoAdsManager::sharedManager()->adLoadComplete(); }},
    {"onRewardedVideoCompleted", [] { VideoAdsManager::sharedManager()->videoAdsShowCompleted(); }},
    {"onRewardedVideoClosed", [] { VideoAdsManager::sharedManager()->loadRewardAdsComplete(); }},
    {"onInterstitialError", [] { InterstitialAdsMaaager::sharedManager()->adLoadFailed(); }},
    {"onInterstitialClosed", [] { InterstitialAdsMaaager::sharedManager()->loadAds(); }},
};

constexpr const char* kBannerReports[] = {"onBannerAdLoaded", "onBannerAdLoadFailed", "onBannerAdClicked",
                                          "onBannerAdShow", "onBannerAdRemove"};

}  // namespace

ApplovinMaxAdsManager* ApplovinMaxAdsManager::sharedManager() {
    return sManager.get();
}

ApplovinMaxAdsManager* ApplovinMaxAdsManager::create() {
    return createManager<ApplovinMaxAdsManager>();
}

void ApplovinMaxAdsManager::registerNatives() {
    const char* cls = java::kApplovinMaxAdsManager;
    // Each runs on the engine thread's next frame, once the start-up load has handed the player's
    // data over (a video's end pays).
    for (const auto& report : kReports) {
        Report work = report.work;
        java::Natives::registerHandler(
            cls, report.method, [work](const std::vector<java::Arg>&) { PlayerReports::post(work); }, false);
    }
    // Taken on the arriving thread, and nothing follows.
    for (const char* method : kBannerReports)
        java::Natives::registerHandler(
            cls, method, [](const std::vector<java::Arg>&) {}, false);
}
