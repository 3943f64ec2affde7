// The scripted Java side for the harness and the host: video ads that load, show, complete and
// close on command, billing that answers a purchase, remote configuration values, recorded
// notifications and the device's answers.
//
// It works through the bridge's behaviours and the natives' observer, so what the host scripts
// by hand (`answer`, `java`) and what it does here stay in step: a scripted answer still wins
// over the fake's own, and an `onRewardedAdLoaded` delivered by hand marks the video loaded.
// Every command installs it; the harness installs it at launch.
//
// A restart (engine::Registry) clears what belongs to a run of the app (loaded videos, the
// pending purchase); the device's answers and the chosen purchase answer stay, as does the
// bridge's script. resetAll() returns everything to the defaults.
#pragma once

#include <string>
#include <vector>

#include "java/bridge.h"

namespace java {

struct Product {
    std::string productId;
    std::string currency;
    double priceValue = 0;
};

class FakeJava {
  public:
    static void install();
    static void uninstall();

    // Rewarded videos. `isRewardedAdLoaded` answers true once loaded and false again after
    // `showRewardedAd`, until the next load.
    static void rewardedSdkInitialized();
    static void videoLoaded();
    static void videoFailed();
    static void videoCompleted();
    static void videoClosed();
    // A video watched to its end: completed, then closed.
    static void watchVideo();
    static bool isVideoLoaded();
    static bool isVideoShowing();

    // Interstitials: the Java side reports no load, only errors and the close.
    static void interstitialLoaded();
    static void interstitialFailed();
    static void interstitialClosed();
    static bool isInterstitialLoaded();
    static void setBannerAvailable(bool available);

    // Billing. Our Java side's error codes: the player cancelled, or the store failed.
    static constexpr int kBillingCancelled = 1;
    static constexpr int kBillingError = 2;
    // How a `purchase` call is answered: not until a command (Wait), or at once.
    enum class PurchaseAnswer { Wait, Success, Cancel, Error };
    static void setPurchaseAnswer(PurchaseAnswer answer);
    static void setBillingAvailable(bool available);
    static void billingInitialized();
    // The product id of the purchase waiting for its answer, or empty.
    static std::string pendingPurchase();
    // Each answers the pending purchase; false (and a log line) when none is pending.
    static bool purchaseSucceeds();
    static bool purchaseCancelled();
    static bool purchaseFails(int code = kBillingError, const std::string& message = "Purchase failed");
    static void products(const std::vector<Product>& list);

    // Remote configuration and push messages.
    static void setRemoteConfigValue(const std::string& key, const std::string& value);
    static void remoteFetchComplete(bool success = true);
    static void messagingParams(const std::string& params);
    static void inAppMessagingParams(const std::string& params);

    // Notifications: the main activity's recorded calls.
    static std::vector<Call> notifications();
    static void notificationClicked(int id);

    struct Device {
        std::string packageName = "org.velk.islands";
        std::string deviceId = "4f1c2a9e7b3d5e60";
        std::string deviceName = "Velk Test Phone";
        std::string osVersion = "13";
        std::string deviceModel = "VT-100";
        std::string systemVersion = "13";
        bool connected = true;
        bool canVibrate = true;
    };
    static Device device();
    static void setDevice(const Device& device);
    static void setPackageName(const std::string& name);
    static void setConnected(bool connected);

    // The bridge's record only.
    static void resetCalls();
    // The record, the bridge's script and everything here.
    static void resetAll();
};

}  // namespace java
