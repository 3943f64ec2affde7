/*
 * Keeps one shared banner node that passes requests on to ApplovinMaxAds. init() sets the ad unit
 * id and then asks for a banner if none is ready; showing and removing are separate calls left to
 * the user of the class.
 */
#include "bridges/ads/BannerAdsManager.h"

#include "bridges/ads/ApplovinMaxAds.h"
#include "bridges/config/Config.h"
#include "engine/registry.h"

namespace {

BannerAdsManager* sInstance = nullptr;

}  // namespace

BannerAdsManager* BannerAdsManager::sharedManager() {
    if (sInstance) return sInstance;
    auto* banner = new BannerAdsManager();
    // sInstance is set only after init() succeeds, so a failed start is released and the next call
    // tries again.
    if (!banner->init()) {
        banner->release();
        return nullptr;
    }
    sInstance = banner;
    engine::Registry::add("BannerAdsManager", [] {
        // Gives back the reference held since new.
        if (sInstance) sInstance->release();
        sInstance = nullptr;
    });
    return sInstance;
}

BannerAdsManager* BannerAdsManager::create() {
    return engine::createWith<BannerAdsManager>();
}

bool BannerAdsManager::init() {
    if (!Node::init()) return false;
    initializeAds();
    if (!ApplovinMaxAds::isBannerAdsAvailable()) ApplovinMaxAds::loadBannerAd();
    return true;
}

void BannerAdsManager::initializeAds() {
    ApplovinMaxAds::initBannerAd(Config::sharedManager()->bannerAdUnitId);
}

void BannerAdsManager::loadAds() {
    if (!ApplovinMaxAds::isBannerAdsAvailable()) ApplovinMaxAds::loadBannerAd();
}

bool BannerAdsManager::isBannerAdsAvailable() {
    return ApplovinMaxAds::isBannerAdsAvailable();
}

void BannerAdsManager::showAds() {
    ApplovinMaxAds::showBannerAd(1);
}

void BannerAdsManager::removeAds() {
    ApplovinMaxAds::removeBannerAd();
}
