// Rewarded videos: the one door through which every feature offers a video and is paid for it.
//
// Rules it keeps:
// - A feature sets `placementTag`, then calls showVideoAds(this). The show makes no availability
//   test: with nothing loaded the Java side shows nothing and reports nothing, and the delegate
//   stays set until the next show replaces it.
// - The delegate is paid with provideContentForViewAdd("rewarded Add") when, and only when, a
//   "completed" report is followed by a "closed" one. Every close clears the delegate and loads
//   the next video; it leaves `videoWatched` as it is (the next show clears it).
// - A delegate that is destroyed while its video plays takes itself out first, so a freed panel
//   is never called; the close then pays nobody and says so in the log.
// - An error loads again at once; the Java side's reports set the pace of retries.
// - Engine thread only: the Java side's reports arrive through the natives' hand-off.
#pragma once

#include <string>

class VideoAdsDelegate {
  public:
    // Leaves the manager when it is the delegate waiting for a reward.
    virtual ~VideoAdsDelegate();
    virtual void provideContentForViewAdd(std::string text) {}
};

class VideoAdsManager {
  public:
    VideoAdsManager() = default;
    virtual ~VideoAdsManager() = default;

    // The first call makes the manager and starts the SDK; a restart drops it.
    static VideoAdsManager* sharedManager();
    // The manager when it exists; never makes one.
    static VideoAdsManager* currentManager();
    // A further instance; the caller owns it. Nothing calls it.
    static VideoAdsManager* create();
    virtual bool init();

    // Starts the SDK and the rewarded ad unit of the build.
    void initializeAds();
    bool isVideoAdsAvailable();
    void showVideoAds(VideoAdsDelegate* delegate);
    // Asks for a video only when none is loaded.
    void loadAds();

    // The Java side's reports.
    void onRewaredSdkInitialized();
    void adLoadComplete();
    void adLoadFailed();
    void videoAdsShowCompleted();
    void loadRewardAdsComplete();

    // Not owned.
    VideoAdsDelegate* delegate = nullptr;
    bool videoWatched = false;
    // Callers assign it before each show; it reaches analytics only and is never reset.
    std::string placementTag = "strAdsSource";
};
