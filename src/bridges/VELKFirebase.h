// One static function per Java method of the classes FirebaseManager and VELKGoogleAnalytics.
#pragma once

#include <string>

class VELKFirebase {
  public:
    static void initFireAnalytics();
    static void initGoogleAnalytics();
    static void initRemoteConfig();
    static void sendAnalyticsEvent(const std::string& name, const std::string& param1,
                                   const std::string& param2, int value);
    static void sendGoogleAnalyticsEvent(const std::string& name, const std::string& param1,
                                         const std::string& param2, int value);
    static void sendVirtualCurrencyEvent(const std::string& a, const std::string& b, const std::string& c,
                                         int value);
    static void setCurrentScreen(const std::string& screen, const std::string& screenClass);
    // Empty text when the Java side has no value.
    static std::string getRemoteConfigValue(const std::string& key);

    // The older ad path, kept beside the current ads manager.
    static void initAdmob();
    static void loadRewardedVideoAd(const std::string& unitId);
    static void showRewardedAd();
    static bool isAdsAvailable();
    static void initInterstitialAd();
    static void loadInterstitialAd(const std::string& unitId);
    static void showInterstitialAd();
    static bool isInterstitialAdsAvailable();
};
