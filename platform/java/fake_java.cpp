/*
 * Plays the Java side in memory. Calls from the library are answered by behaviours set on the
 * Bridge, and events towards the library go out through Natives::deliver. One mutex-guarded state
 * sits between them: behaviours read and change it, and an observer on Natives updates it as
 * natives are delivered. Commands that depend on this wiring call install() first. The lock must
 * be released before anything is delivered, because the observer takes the same lock.
 */
#include "java/fake_java.h"

#include <atomic>
#include <mutex>

#include "engine/log.h"
#include "java/natives.h"
#include "java/restart_hook.h"

namespace java {
namespace {

// What a restart wipes. A field belongs here if it describes the running app, and directly in
// FakeState if it must outlive a restart.
struct RunState {
    bool videoLoaded = false;
    bool videoShowing = false;
    bool interstitialLoaded = false;
    // The product id doubles as the flag: empty means that no purchase is waiting.
    std::string pendingPurchase;
};

// Everything after the mutex is read and written under it, through locked() or the restart
// callback.
struct FakeState {
    std::mutex mutex;
    FakeJava::Device device;
    FakeJava::PurchaseAnswer purchaseAnswer = FakeJava::PurchaseAnswer::Wait;
    bool bannerAvailable = false;
    bool billingAvailable = true;
    // The store numbers its orders across runs: a purchase after a restart never repeats an
    // earlier order id.
    int orders = 0;
    RunState run;
};

FakeState& state() {
    static FakeState s;
    return s;
}

// Kept outside FakeState so that install() can test and set it in one step without the mutex.
std::atomic<bool> installed{false};
// The hook object is created once, but arm() is called on each use. The callback locks the state
// mutex itself, so it must not run on a thread that already holds it.
void ensureRegistered() {
    static RestartHook hook("java.fake", [] {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Replaces the run part alone; the device, the chosen purchase answer and the order
        // counter keep their values.
        s.run = RunState();
    });
    hook.arm();
}

// Any touch of the state signs up for the next restart, whoever it comes from.
template <class F>
auto locked(F f) {
    // Done before locking, since the restart callback needs the same non-recursive mutex.
    ensureRegistered();
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The result is returned by value, so it is copied out while the lock is held. The function
    // passed in must not call locked() or deliver a native, or the thread would wait for itself.
    return f(s);
}

// Text form of a boolean answer, for behaviours of methods whose descriptor ends in Z.
std::optional<std::string> boolText(bool v) {
    return std::string(v ? "true" : "false");
}

void deliverAds(const char* method) {
    // Comes first so that the observer is in place; without it the native would go out and the
    // loaded and showing flags would not follow.
    FakeJava::install();
    Natives::deliver(kApplovinMaxAdsManager, method);
}

// Keeps the fake's state in step with every native, whoever delivers it.
void observe(const std::string& cls, const std::string& method, const std::vector<Arg>&) {
    // Natives::deliver calls this after dropping its own lock and before running or queueing the
    // handler. A handler that asks whether a video is loaded therefore sees the state this event
    // has already changed.
    locked([&](FakeState& s) {
        RunState& r = s.run;
        if (cls == kApplovinMaxAdsManager) {
            if (method == "onRewardedAdLoaded") r.videoLoaded = true;
            // An error ends both stages, whether the video failed to load or failed while showing.
            // Completion has no case here because the video counts as showing until it is closed.
            if (method == "onRewardedError") r.videoLoaded = r.videoShowing = false;
            if (method == "onRewardedVideoClosed") r.videoShowing = false;
            if (method == "onInterstitialError") r.interstitialLoaded = false;
        } else if (cls == kInAppPurchase) {
            // The one place where an answered purchase is cleared, so an answer delivered by hand
            // ends the wait as well.
            if (method == "onProductPurchasedInapp" || method == "onBillingErrorInapp")
                r.pendingPurchase.clear();
        }
    });
}

// Copies the product and takes an order number under the lock, then delivers without it. The
// pending id is cleared by observe() during the delivery. The result is that of deliver, so it is
// also false when the native has no handler.
bool answerPurchase(FakeJava::PurchaseAnswer answer, int code, const std::string& message) {
    std::string product;
    int order = 0;
    locked([&](FakeState& s) {
        product = s.run.pendingPurchase;
        // Each answer uses up a number, not just a success: if the first purchase is cancelled it
        // takes 1, and the next one to succeed reports "order-2" and "token-2".
        if (!product.empty()) order = ++s.orders;
    });
    if (product.empty()) {
        engine::log("Fake Java: no purchase is waiting for an answer");
        return false;
    }
    switch (answer) {
        case FakeJava::PurchaseAnswer::Success:
            return Natives::deliver(
                kInAppPurchase, "onProductPurchasedInapp",
                {Arg(product), Arg("order-" + std::to_string(order)), Arg("token-" + std::to_string(order))});
        case FakeJava::PurchaseAnswer::Cancel:
            return Natives::deliver(kInAppPurchase, "onBillingErrorInapp",
                                    {Arg(FakeJava::kBillingCancelled), Arg("Purchase cancelled")});
        case FakeJava::PurchaseAnswer::Error:
            // The code and message parameters matter in this case alone; a cancellation sends its
            // own fixed pair.
            return Natives::deliver(kInAppPurchase, "onBillingErrorInapp", {Arg(code), Arg(message)});
        case FakeJava::PurchaseAnswer::Wait:
            break;
    }
    return false;
}

// Captures which field to read, not its value. The field is read each time the behaviour runs, so
// a later setDevice() shows up without installing again.
void setDeviceAnswer(const char* cls, const char* method, std::string FakeJava::Device::*field) {
    Bridge::setBehaviour(cls, method, [field](const std::vector<Arg>&) {
        return std::optional<std::string>(locked([&](FakeState& s) { return s.device.*field; }));
    });
}

}  // namespace

void FakeJava::install() {
    // Runs even when the fake is already installed, so each call arms the restart hook again.
    ensureRegistered();
    // exchange returns the previous value, so just the first caller goes on to set the behaviours.
    if (installed.exchange(true)) return;

    Bridge::setBehaviour(kApplovinMaxAdsManager, "isRewardedAdLoaded", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.run.videoLoaded; }));
    });
    Bridge::setBehaviour(kApplovinMaxAdsManager, "showRewardedAd", [](const std::vector<Arg>&) {
        locked([](FakeState& s) {
            // Must be tested before the next line clears the flag. With a loaded video, loaded and
            // showing go from true and false to false and true; with none loaded, showing stays as
            // it was.
            if (s.run.videoLoaded) s.run.videoShowing = true;
            s.run.videoLoaded = false;
        });
        // An empty optional, because the method returns void and has no answer to give.
        return std::optional<std::string>();
    });
    Bridge::setBehaviour(kApplovinMaxAdsManager, "isInterstitialAdLoaded", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.run.interstitialLoaded; }));
    });
    Bridge::setBehaviour(kApplovinMaxAdsManager, "showInterstitialAd", [](const std::vector<Arg>&) {
        // Showing uses up the loaded ad, which is why the later close event needs no case in
        // observe().
        locked([](FakeState& s) { s.run.interstitialLoaded = false; });
        return std::optional<std::string>();
    });
    Bridge::setBehaviour(kApplovinMaxAdsManager, "isBannerAdsAvailable", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.bannerAvailable; }));
    });

    Bridge::setBehaviour(kInAppPurchase, "isInappServiceAvailable", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.billingAvailable; }));
    });
    Bridge::setBehaviour(kInAppPurchase, "purchase", [](const std::vector<Arg>& args) {
        auto answer = locked([&](FakeState& s) {
            // A new purchase replaces one still waiting. A call without arguments stores an empty
            // id, which counts as nothing pending.
            s.run.pendingPurchase = args.empty() ? std::string() : args[0].asString();
            return s.purchaseAnswer;
        });
        // Outside the lambda on purpose: answerPurchase() and the observer both lock the state.
        // With Wait the id simply stays until a command answers it.
        if (answer != PurchaseAnswer::Wait) answerPurchase(answer, kBillingError, "Purchase failed");
        return std::optional<std::string>();
    });

    setDeviceAnswer(kApplicationManager, "getApplicationPackageName", &Device::packageName);
    setDeviceAnswer(kApplicationManager, "getDeviceUDID", &Device::deviceId);
    setDeviceAnswer(kApplicationManager, "getDeviceName", &Device::deviceName);
    setDeviceAnswer(kApplicationManager, "getDeviceOSVersion", &Device::osVersion);
    setDeviceAnswer(kEngineDevice, "getDeviceModel", &Device::deviceModel);
    setDeviceAnswer(kEngineDevice, "getDeviceSystemVersion", &Device::systemVersion);
    Bridge::setBehaviour(kApplicationManager, "isConnectedToInternet", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.device.connected; }));
    });
    Bridge::setBehaviour(kEngineDevice, "canVibrate", [](const std::vector<Arg>&) {
        return boolText(locked([](FakeState& s) { return s.device.canVibrate; }));
    });

    Natives::setObserver(observe);
}

// Takes away the wiring but leaves the state alone, so a later install() continues with the same
// flags and order counter.
void FakeJava::uninstall() {
    if (!installed.exchange(false)) return;
    Bridge::clearBehaviours();
    Natives::setObserver(nullptr);
}

void FakeJava::rewardedSdkInitialized() {
    deliverAds("onRewaredSdkInitialized");
}
void FakeJava::videoLoaded() {
    deliverAds("onRewardedAdLoaded");
}
void FakeJava::videoFailed() {
    deliverAds("onRewardedError");
}
void FakeJava::videoCompleted() {
    deliverAds("onRewardedVideoCompleted");
}
void FakeJava::videoClosed() {
    deliverAds("onRewardedVideoClosed");
}

void FakeJava::watchVideo() {
    // Completion goes first because closing is what ends the showing state.
    videoCompleted();
    videoClosed();
}

bool FakeJava::isVideoLoaded() {
    return locked([](FakeState& s) { return s.run.videoLoaded; });
}

bool FakeJava::isVideoShowing() {
    return locked([](FakeState& s) { return s.run.videoShowing; });
}

void FakeJava::interstitialLoaded() {
    install();
    // Set directly because the natives table has no event for a loaded interstitial, so nothing
    // reaches the library and it has to ask.
    locked([](FakeState& s) { s.run.interstitialLoaded = true; });
}

void FakeJava::interstitialFailed() {
    deliverAds("onInterstitialError");
}
void FakeJava::interstitialClosed() {
    deliverAds("onInterstitialClosed");
}

bool FakeJava::isInterstitialLoaded() {
    return locked([](FakeState& s) { return s.run.interstitialLoaded; });
}

void FakeJava::setBannerAvailable(bool available) {
    install();
    locked([&](FakeState& s) { s.bannerAvailable = available; });
}

void FakeJava::setPurchaseAnswer(PurchaseAnswer answer) {
    install();
    // Affects purchases made from now on; one that is already waiting still needs its own command.
    locked([&](FakeState& s) { s.purchaseAnswer = answer; });
}

void FakeJava::setBillingAvailable(bool available) {
    install();
    locked([&](FakeState& s) { s.billingAvailable = available; });
}

void FakeJava::billingInitialized() {
    install();
    Natives::deliver(kInAppPurchase, "onBillingInitializedInapp");
}

std::string FakeJava::pendingPurchase() {
    return locked([](FakeState& s) { return s.run.pendingPurchase; });
}

bool FakeJava::purchaseSucceeds() {
    install();
    return answerPurchase(PurchaseAnswer::Success, 0, "");
}

bool FakeJava::purchaseCancelled() {
    install();
    return answerPurchase(PurchaseAnswer::Cancel, 0, "");
}

bool FakeJava::purchaseFails(int code, const std::string& message) {
    install();
    return answerPurchase(PurchaseAnswer::Error, code, message);
}

void FakeJava::products(const std::vector<Product>& list) {
    install();
    // The whole list travels as one array argument, so an empty list still delivers the native,
    // with an empty array. The price stays a double while the other fields are strings, the same
    // types that the text form in Natives produces.
    std::vector<JavaObject> objects;
    for (const auto& p : list) {
        JavaObject o;
        o.fields["productId"] = Arg(p.productId);
        o.fields["currency"] = Arg(p.currency);
        o.fields["priceValue"] = Arg(p.priceValue);
        objects.push_back(std::move(o));
    }
    Natives::deliver(kInAppPurchase, "onGetInappProducts", {Arg::objects(std::move(objects))});
}

void FakeJava::setRemoteConfigValue(const std::string& key, const std::string& value) {
    install();
    // The value is kept by the bridge and not in FakeState, so the run reset does not touch it.
    Bridge::answerFor(kFirebaseManager, "getRemoteConfigValue", key, value);
}

void FakeJava::remoteFetchComplete(bool success) {
    install();
    Natives::deliver(kFirebaseManager, "onRemoteFetchComplete", {Arg(success)});
}

void FakeJava::messagingParams(const std::string& params) {
    install();
    Natives::deliver(kFirebaseManager, "onFirebaseMessagingParamsReceived", {Arg(params)});
}

void FakeJava::inAppMessagingParams(const std::string& params) {
    install();
    Natives::deliver(kFirebaseManager, "onFirebaseInAppMessagingParamsReceived", {Arg(params)});
}

std::vector<Call> FakeJava::notifications() {
    // Returns the recorded calls to the activity class, cancellations as well as shown
    // notifications.
    return Bridge::callsOf(kAppActivity);
}

void FakeJava::notificationClicked(int id) {
    install();
    Natives::deliver(kAppActivity, "onNotificationClicked", {Arg(id)});
}

FakeJava::Device FakeJava::device() {
    return locked([](FakeState& s) { return s.device; });
}

void FakeJava::setDevice(const Device& device) {
    install();
    // Replaces the whole device, so a field the caller left alone goes back to its default. To
    // change one field, start from device().
    locked([&](FakeState& s) { s.device = device; });
}

void FakeJava::setPackageName(const std::string& name) {
    install();
    locked([&](FakeState& s) { s.device.packageName = name; });
}

void FakeJava::setConnected(bool connected) {
    install();
    locked([&](FakeState& s) { s.device.connected = connected; });
}

void FakeJava::resetCalls() {
    Bridge::clearCalls();
}

void FakeJava::resetAll() {
    Bridge::resetAll();
    locked([](FakeState& s) {
        s.device = Device();
        s.purchaseAnswer = PurchaseAnswer::Wait;
        s.bannerAvailable = false;
        s.billingAvailable = true;
        // Unlike a restart, this starts the numbering over, so the next answered purchase is order
        // 1 again.
        s.orders = 0;
        s.run = RunState();
    });
}

}  // namespace java
