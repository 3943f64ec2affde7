// Full-screen interstitial ads: one ad unit kept loaded and shown on request. Whether a moment
// shows one is the HUD's choice; this manager only shows what is loaded.
//
// Rules it keeps:
// - A show with nothing loaded sends nothing and leaves the delegate as it was.
// - A close or an error only loads the next one; the delegate is never called and keeps its
//   value until the next show.
// - It does not start the SDK; the rewarded-video manager does that.
#pragma once

#include <string>

class InterstitialAdsDelegate {
  public:
    virtual ~InterstitialAdsDelegate() = default;
    virtual void provideContentForInterstitial(std::string text) {}
};

class InterstitialAdsMaaager {
  public:
    InterstitialAdsMaaager() = default;
    virtual ~InterstitialAdsMaaager() = default;

    // The first call makes the manager, which asks for an ad when none is loaded; a restart
    // drops it.
    static InterstitialAdsMaaager* sharedManager();
    // A further instance; the caller owns it. Nothing calls it.
    static InterstitialAdsMaaager* create();
    virtual bool init();

    void initializeAds();
    bool isInterstitialAdsAvailable();
    void loadAds();
    void showInterstitialAds(InterstitialAdsDelegate* delegate);

    // The Java side's error report; its close report calls loadAds().
    void adLoadFailed();
    // Nothing calls these two.
    void adLoadComplete();
    void loadInterstitialAdsComplete();

    // Not owned.
    InterstitialAdsDelegate* delegate = nullptr;
    std::string placementTag = "strAdsSource";
};
