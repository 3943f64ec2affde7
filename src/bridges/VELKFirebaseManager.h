// The game's one way to send analytics events, read remote configuration values and take the
// parameters of push messages. Events go to the Java FirebaseManager, to VELKGoogleAnalytics, to
// both or to neither, as the remote value "AnalyticsService" says (read again for every event).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The value part of the first entry of pairs whose key part equals key; empty text when none
// does (or that entry has no value part).
std::string getValueFromKey(const std::string& key, const std::vector<std::string>* pairs,
                            const std::string& separator);

class VELKFirebaseManager {
  public:
    VELKFirebaseManager() = default;
    virtual ~VELKFirebaseManager() = default;

    // Safe from the start-up worker thread as well as the engine thread.
    static VELKFirebaseManager* sharedManager();
    // A further instance; the caller owns it.
    static VELKFirebaseManager* create();
    virtual bool init();

    // Events without data pass "0", "0" and 1.
    void sendAnalyticsEvent(const std::string& name, const std::string& param1, const std::string& param2,
                            int value);
    // Empty when the Java side has no value; TagManager applies the defaults.
    std::string getRemoteConfigValue(const std::string& key);
    void sendVirtualCurrencyEvent(const std::string& a, const std::string& b, const std::string& c,
                                  int value);
    void setCurrentScreen(const std::string& screen, const std::string& screenClass);

    // What a push message announces, read on the thread it arrives on.
    struct MessagingReward {
        bool announced = false;
        bool hasAmount = false;
        int amount = 0;
        int type = 0;
    };
    static MessagingReward parseMessagingParams(const std::string& params);
    // The amount of an in-app message of type "rewardgems" (0 when it names none); nothing
    // for any other message.
    static std::optional<int> parseInAppMessagingParams(const std::string& params);

    // Push-message parameters may arrive on any thread: they are parsed there and the members
    // change on the engine thread at the next frame, in arrival order.
    static void onFirebaseMessagingParamsReceived(const std::string& params);
    static void onFirebaseInAppMessagingParamsReceived(const std::string& params);
    // Engine thread.
    void applyMessagingReward(const MessagingReward& reward);
    void onFirebaseMessagingRewardCollected();
    void onRemoteFetchCompleted(bool success) {}

    // The older ad path; the current ads manager does the game's ads.
    void loadInterstitialAd(const std::string& unitId);
    void showInterstitialAd();
    void loadRewardedVideoAd(const std::string& unitId);
    void showRewardedAd();
    bool isAdsAvailable();
    bool isInterstitialAdsAvailable();
    void onFireAdmobInitialized() {}
    void onFireAdMobRewarded(const std::string& type, const std::string& name, double amount) {}
    void onFireInterstitialAd(const std::string& type, const std::string& name, double amount) {}
    void onFireAdMobInterstitialRewarded(const std::string& type, const std::string& name, double amount);
    void onFireAdmobRewardedVideoAdLoaded(const std::string& text) {}
    void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& text) {}
    void onFireAdmobRewardedVideoAdClosed(const std::string& text) {}
    void onFireAdmobRewardedVideoAdLeftApplication(const std::string& text) {}
    void onFireAdmobRewardedVideoStarted(const std::string& text) {}
    void onFireAdmobRewardedVideoCompleted(const std::string& text) {}
    void onFireAdmobInterstitialAdClosed(const std::string& text) {}
    void onFireAdmobInterstitialAdLeftApplication(const std::string& text) {}
    void onFireAdmobRewardedVideoAdOpened() {}
    void onFireAdmobInterstitialAdOpened() {}
    void onFireAdmobInterstitialAdLoaded(const std::string& name);
    void onFireAdmobInterstitialAdFailedToLoad(const std::string& text);

    // The natives of the Java FirebaseManager.
    static void registerNatives();

    int rewardAmount = 0;
    int rewardType = 0;
    bool rewardAnnounced = false;
    bool collectOnNextMessage = false;
};
