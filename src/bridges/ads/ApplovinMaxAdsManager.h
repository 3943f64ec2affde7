// The natives of the Java ApplovinMaxAdsManager: the ads SDK's reports coming back.
//
// Each report that is not a banner one is handed to the engine thread and the native returns at
// once; there the report creates the manager it is meant for when it does not exist yet (so a
// report that comes before the island starts the rewarded SDK too) and calls it. Hand-offs run
// in arrival order, so a "completed" is always applied before the "closed" after it. The five
// banner reports are taken and do nothing.
#pragma once

class ApplovinMaxAdsManager {
  public:
    ApplovinMaxAdsManager() = default;
    virtual ~ApplovinMaxAdsManager() = default;

    // Nothing calls these two.
    static ApplovinMaxAdsManager* sharedManager();
    // A further instance; the caller owns it.
    static ApplovinMaxAdsManager* create();
    virtual bool init() { return true; }

    // The banner natives do not call these.
    void onBannerAdLoaded() {}
    void onBannerAdLoadFailed() {}
    void onBannerAdClicked() {}
    void onBannerAdShow() {}
    void onBannerAdRemove() {}

    static void registerNatives();
};
