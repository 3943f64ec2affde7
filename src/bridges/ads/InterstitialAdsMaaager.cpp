/*
 * Sets up one interstitial ad unit, asks for an ad when none is loaded and shows it on request.
 * loadAds() is the common way back to a loaded ad: error and close reports both lead there. The
 * placement tag only ends up in event names, so it has to be set before showInterstitialAds().
 */
#include "bridges/ads/InterstitialAdsMaaager.h"

#include "bridges/VELKFirebaseManager.h"
#include "bridges/ads/ApplovinMaxAds.h"
#include "bridges/config/Config.h"
#include "core/SharedManager.h"
#include "engine/log.h"

namespace {

SharedManager<InterstitialAdsMaaager> sManager("InterstitialAdsMaaager");

// The name carries all the information; the other arguments are the same each time.
void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 0);
}

}  // namespace

InterstitialAdsMaaager* InterstitialAdsMaaager::sharedManager() {
    return sManager.get();
}

InterstitialAdsMaaager* InterstitialAdsMaaager::create() {
    return createManager<InterstitialAdsMaaager>();
}

bool InterstitialAdsMaaager::init() {
    delegate = nullptr;
    placementTag = "strAdsSource";
    initializeAds();
    if (!ApplovinMaxAds::isInterstitialAdLoaded()) ApplovinMaxAds::loadInterstitialAd();
    return true;
}

void InterstitialAdsMaaager::initializeAds() {
    ApplovinMaxAds::initInterstitialAd(Config::sharedManager()->interstitialAdUnitId);
}

bool InterstitialAdsMaaager::isInterstitialAdsAvailable() {
    return ApplovinMaxAds::isInterstitialAdLoaded();
}

void InterstitialAdsMaaager::loadAds() {
    if (!ApplovinMaxAds::isInterstitialAdLoaded()) ApplovinMaxAds::loadInterstitialAd();
}

void InterstitialAdsMaaager::showInterstitialAds(InterstitialAdsDelegate* newDelegate) {
    if (!ApplovinMaxAds::isInterstitialAdLoaded()) {
        engine::log("InterstitialAdsMaaager: no interstitial is loaded");
        return;
    }
    // With the initial tag this sends "ShowInterstitialAds_strAdsSource". It reports the request,
    // so it can go out without an ad following.
    sendEvent("ShowInterstitialAds_" + placementTag);
    // The answer may have changed since the first question.
    if (!ApplovinMaxAds::isInterstitialAdLoaded()) return;
    delegate = newDelegate;
    ApplovinMaxAds::showInterstitialAd();
}

void InterstitialAdsMaaager::adLoadFailed() {
    engine::log("InterstitialAdsMaaager: an interstitial failed; loading again");
    loadAds();
}

void InterstitialAdsMaaager::adLoadComplete() {
    engine::log("InterstitialAdsMaaager: an interstitial is loaded");
}

// The delegate is answered before it is cleared, and the next ad is requested last.
void InterstitialAdsMaaager::loadInterstitialAdsComplete() {
    if (delegate) delegate->provideContentForInterstitial("Interstitial Add");
    sendEvent("InterstitialAdsComplete_" + placementTag);
    delegate = nullptr;
    loadAds();
}
