// The calls into the ads SDK of the Java part: rewarded videos, interstitials and banners, one
// static function for each static method of the Java ApplovinMaxAdsManager. Each is a single
// call through the Java bridge, made from the engine thread. A method the Java side lacks makes
// a call do nothing and a question answer false, which the managers read as "nothing loaded".
#pragma once

#include <string>

class ApplovinMaxAds {
  public:
    static void initApplovinMax();

    static void initRewardedAd(const std::string& unitId);
    static void loadRewardedAd();
    static bool isRewardedAdLoaded();
    // The outcome comes back through the natives (ApplovinMaxAdsManager).
    static void showRewardedAd();

    static void initInterstitialAd(const std::string& unitId);
    static void loadInterstitialAd();
    static bool isInterstitialAdLoaded();
    static void showInterstitialAd();

    static void initBannerAd(const std::string& unitId);
    static void loadBannerAd();
    static bool isBannerAdsAvailable();
    // The meaning of the position code is the Java side's; the banner facade passes 1.
    static void showBannerAd(int position);
    static void removeBannerAd();
};
