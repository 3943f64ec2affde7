/*
 * Starts the ads SDK, shows rewarded videos and pays for them in two steps. showVideoAds() stores
 * who waits and clears videoWatched; the report of a finished video only sets that flag, and the
 * close report then calls the delegate if the flag is set. A video closed early therefore pays
 * nothing. After a close the delegate is dropped and loadAds() requests the next video unless one
 * is loaded.
 */
#include "bridges/ads/VideoAdsManager.h"

#include "bridges/VELKFirebaseManager.h"
#include "bridges/ads/ApplovinMaxAds.h"
#include "bridges/config/Config.h"
#include "core/SharedManager.h"
#include "engine/log.h"

namespace {

SharedManager<VideoAdsManager> sManager("VideoAdsManager");

void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 0);
}

}  // namespace

// A delegate that goes away takes itself out of the manager, so a later close finds null instead
// of a freed object. currentManager() is used because sharedManager() would make a manager, and so
// start the SDK, if none existed.
VideoAdsDelegate::~VideoAdsDelegate() {
    VideoAdsManager* manager = VideoAdsManager::currentManager();
    if (manager && manager->delegate == this) manager->delegate = nullptr;
}

VideoAdsManager* VideoAdsManager::sharedManager() {
    return sManager.get();
}

VideoAdsManager* VideoAdsManager::currentManager() {
    return sManager.peek();
}

VideoAdsManager* VideoAdsManager::create() {
    return createManager<VideoAdsManager>();
}

bool VideoAdsManager::init() {
    delegate = nullptr;
    placementTag = "strAdsSource";
    initializeAds();
    return true;
}

void VideoAdsManager::initializeAds() {
    engine::log("VideoAdsManager: starting the ads SDK");
    ApplovinMaxAds::initApplovinMax();
    ApplovinMaxAds::initRewardedAd(Config::sharedManager()->rewardedAdUnitId);
}

bool VideoAdsManager::isVideoAdsAvailable() {
    return ApplovinMaxAds::isRewardedAdLoaded();
}

void VideoAdsManager::showVideoAds(VideoAdsDelegate* newDelegate) {
    engine::log("VideoAdsManager: show a video for %s", placementTag.c_str());
    sendEvent("showVideoAds_" + placementTag);
    delegate = newDelegate;
    // Cleared for each show, so an earlier finished video cannot pay for this one.
    videoWatched = false;
    ApplovinMaxAds::showRewardedAd();
}

void VideoAdsManager::loadAds() {
    if (ApplovinMaxAds::isRewardedAdLoaded()) return;
    engine::log("VideoAdsManager: load a video");
    ApplovinMaxAds::loadRewardedAd();
}

void VideoAdsManager::onRewaredSdkInitialized() {
    engine::log("VideoAdsManager: the ads SDK is ready");
    // The id is given again now that the SDK reports itself ready, ahead of the load.
    ApplovinMaxAds::initRewardedAd(Config::sharedManager()->rewardedAdUnitId);
    loadAds();
}

void VideoAdsManager::adLoadComplete() {
    engine::log("VideoAdsManager: a video is loaded");
}

void VideoAdsManager::adLoadFailed() {
    engine::log("VideoAdsManager: a video failed; loading again");
    loadAds();
}

void VideoAdsManager::videoAdsShowCompleted() {
    engine::log("VideoAdsManager: the video played to its end");
    videoWatched = true;
}

void VideoAdsManager::loadRewardAdsComplete() {
    engine::log("VideoAdsManager: the video was closed");
    if (videoWatched) {
        if (delegate) {
            delegate->provideContentForViewAdd("rewarded Add");
        } else {
            engine::log("VideoAdsManager: the video of %s was watched, but nothing waits for its reward",
                        placementTag.c_str());
        }
        sendEvent("AdsComplete_" + placementTag);
    }
    // Dropped after the call, so a delegate is paid at most once for each show.
    delegate = nullptr;
    sendEvent("AdsComplete_" + placementTag + "+_loadAds_start");
    loadAds();
    sendEvent("AdsComplete_" + placementTag + "+_loadAds_ends");
}
