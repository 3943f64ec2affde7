/*
 * Routes analytics events to the Java services chosen by TagManager and turns push-message text
 * into reward fields. Message text is split on "&" and "=" by static parsers that touch no member,
 * and the result is then posted as a job that updates the shared manager. registerNatives()
 * connects the Java callbacks to these methods and must have run before any of them can arrive.
 * The ad calls pass through VELKFirebase, and the interstitial ones also send an event.
 */
#include "bridges/VELKFirebaseManager.h"

#include <mutex>

#include "bridges/DecimalText.h"
#include "bridges/VELKFirebase.h"
#include "bridges/config/TagManager.h"
#include "core/GameApplication.h"
#include "core/PlayerReports.h"
#include "core/SharedManager.h"
#include "engine/log.h"
#include "engine/threading.h"
#include "java/classes.h"
#include "java/natives.h"

namespace {

SharedManager<VELKFirebaseManager> sManager("VELKFirebaseManager");
// Guards sManager, since the first call may come from the start-up worker and the engine thread at
// once. It protects only getting the instance, not the members, which is why their changes are
// posted.
std::mutex sManagerMutex;

// The value part of one "key=value" pair, or nothing when the pair has none.
std::optional<std::string> valueOfPair(const std::string& pair, const std::string& key) {
    auto parts = GameApplication::componentSeparatedByString(pair, "=");
    // The size is tested first because parts[1] exists only when a separator was found. An entry
    // with another key gives nothing, the same as one without a value.
    if (parts.size() < 2 || parts[0] != key) return std::nullopt;
    return parts[1];
}

// Returns a reference, so the fallback must be static to outlive the call. A missing argument
// reads as empty text instead of indexing past the end. The reference into args is good only as
// long as args is, so code that runs later must copy it.
const std::string& textArg(const std::vector<java::Arg>& args, size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i].asString() : empty;
}

double doubleArg(const std::vector<java::Arg>& args, size_t i) {
    return i < args.size() ? args[i].asDouble() : 0.0;
}

}  // namespace

std::string getValueFromKey(const std::string& key, const std::vector<std::string>* pairs,
                            const std::string& separator) {
    if (!pairs) return "";
    for (const auto& pair : *pairs) {
        auto parts = GameApplication::componentSeparatedByString(pair, separator);
        // The first matching key ends the search, even without a value: for "gem=5" followed by
        // "gem=9" the result is "5". parts[0] relies on the split giving at least one part, for an
        // empty entry too.
        if (parts[0] == key) return parts.size() > 1 ? parts[1] : "";
    }
    return "";
}

VELKFirebaseManager* VELKFirebaseManager::sharedManager() {
    std::lock_guard<std::mutex> lock(sManagerMutex);
    return sManager.get();
}

VELKFirebaseManager* VELKFirebaseManager::create() {
    return createManager<VELKFirebaseManager>();
}

bool VELKFirebaseManager::init() {
    // Until a message brings an amount, the reward stands at 25 of type 1, replacing the zeros the
    // fields are declared with.
    rewardAmount = 25;
    rewardType = 1;
    rewardAnnounced = false;
    collectOnNextMessage = false;
    return true;
}

void VELKFirebaseManager::sendAnalyticsEvent(const std::string& name, const std::string& param1,
                                             const std::string& param2, int value) {
    // 0 sends to both services, 1 to Firebase alone, 2 to Google Analytics alone, and other values
    // drop the event.
    switch (TagManager::getAnalyticsService()) {
        case 0:
            VELKFirebase::sendAnalyticsEvent(name, param1, param2, value);
            VELKFirebase::sendGoogleAnalyticsEvent(name, param1, param2, value);
            break;
        case 1:
            VELKFirebase::sendAnalyticsEvent(name, param1, param2, value);
            break;
        case 2:
            VELKFirebase::sendGoogleAnalyticsEvent(name, param1, param2, value);
            break;
        default:
            break;
    }
}

std::string VELKFirebaseManager::getRemoteConfigValue(const std::string& key) {
    return VELKFirebase::getRemoteConfigValue(key);
}

void VELKFirebaseManager::sendVirtualCurrencyEvent(const std::string& a, const std::string& b,
                                                   const std::string& c, int value) {
    int service = TagManager::getAnalyticsService();
    // This event has only a Firebase version, so service 2 sends nothing here, while 0 and 1 act
    // alike.
    if (service == 0 || service == 1) VELKFirebase::sendVirtualCurrencyEvent(a, b, c, value);
}

void VELKFirebaseManager::setCurrentScreen(const std::string& screen, const std::string& screenClass) {
    VELKFirebase::setCurrentScreen(screen, screenClass);
}

// "firebase=reward&dragon=30&gem=50" gives announced, amount 50 and type 1. The announcement and
// the amount are independent: a message may carry either one alone.
VELKFirebaseManager::MessagingReward VELKFirebaseManager::parseMessagingParams(const std::string& params) {
    MessagingReward reward;
    auto pairs = GameApplication::componentSeparatedByString(params, "&");
    for (const auto& pair : pairs) {
        if (valueOfPair(pair, "firebase") == "reward") {
            reward.announced = true;
            break;
        }
    }
    // A text that is not a number, or one out of range, leaves the amount as it was.
    auto dragon = readLeadingInt(getValueFromKey("dragon", &pairs, "="));
    // Amounts from "dragon" have type 2 and need only be above zero; no upper limit is tested
    // here.
    if (dragon && *dragon > 0) {
        reward.hasAmount = true;
        reward.amount = *dragon;
        reward.type = 2;
    }
    auto gem = readLeadingInt(getValueFromKey("gem", &pairs, "="));
    // Read after "dragon", so a valid gem amount replaces both amount and type. With
    // "dragon=30&gem=10000" the gem value is out of range and 30 of type 2 stays.
    if (gem && *gem >= 1 && *gem <= 9999) {
        reward.hasAmount = true;
        reward.amount = *gem;
        reward.type = 1;
    }
    return reward;
}

std::optional<int> VELKFirebaseManager::parseInAppMessagingParams(const std::string& params) {
    auto pairs = GameApplication::componentSeparatedByString(params, "&");
    // The type entry may stand anywhere in the text. "rewardamount=40&type=rewardgems" gives 40;
    // without a readable amount the result is 0, which still differs from nothing.
    for (const auto& pair : pairs) {
        if (valueOfPair(pair, "type") == "rewardgems")
            return readLeadingInt(getValueFromKey("rewardamount", &pairs, "=")).value_or(0);
    }
    return std::nullopt;
}

void VELKFirebaseManager::onFirebaseMessagingParamsReceived(const std::string& params) {
    MessagingReward reward = parseMessagingParams(params);
    // The lambda takes its own copy of the parsed reward, because params is a reference that may
    // be gone when the job runs.
    PlayerReports::post([reward] { sharedManager()->applyMessagingReward(reward); });
}

void VELKFirebaseManager::onFirebaseInAppMessagingParamsReceived(const std::string& params) {
    // Tests whether a value is present, not whether it is above zero, so an amount of 0 is still
    // posted.
    if (auto amount = parseInAppMessagingParams(params)) {
        // The amount is handed over and nothing grants it yet.
        engine::runOnEngineThread([amount = *amount] { (void)amount; });
    }
}

void VELKFirebaseManager::applyMessagingReward(const MessagingReward& reward) {
    // The flag is only ever raised here; a later message without an announcement does not clear
    // it.
    if (reward.announced) rewardAnnounced = true;
    // Amount and type change together, so a message without an amount leaves the earlier pair
    // intact.
    if (reward.hasAmount) {
        rewardAmount = reward.amount;
        rewardType = reward.type;
    }
    // Tested for every message, including one that neither announces a reward nor has an amount.
    if (collectOnNextMessage)
        engine::runOnEngineThread([] { sharedManager()->onFirebaseMessagingRewardCollected(); });
}

void VELKFirebaseManager::onFirebaseMessagingRewardCollected() {
    rewardAnnounced = true;
    // Cleared so that later messages do not trigger the collection again.
    collectOnNextMessage = false;
}

void VELKFirebaseManager::loadInterstitialAd(const std::string& unitId) {
    VELKFirebase::loadInterstitialAd(unitId);
    // Sent whether or not the load succeeds, as the call before it returns no result.
    sendAnalyticsEvent("gaeInterstitial_Load", "0", "0", 1);
}

void VELKFirebaseManager::showInterstitialAd() {
    VELKFirebase::showInterstitialAd();
    sendAnalyticsEvent("gaeInterstitial_Show", "0", "0", 1);
}

void VELKFirebaseManager::loadRewardedVideoAd(const std::string& unitId) {
    VELKFirebase::loadRewardedVideoAd(unitId);
}

void VELKFirebaseManager::showRewardedAd() {
    VELKFirebase::showRewardedAd();
}

bool VELKFirebaseManager::isAdsAvailable() {
    return VELKFirebase::isAdsAvailable();
}

bool VELKFirebaseManager::isInterstitialAdsAvailable() {
    return VELKFirebase::isInterstitialAdsAvailable();
}

void VELKFirebaseManager::onFireAdMobInterstitialRewarded(const std::string& type, const std::string& name,
                                                          double amount) {
    engine::log("onFireAdMobInterstitialRewarded");
}

void VELKFirebaseManager::onFireAdmobInterstitialAdLoaded(const std::string& name) {
    engine::log("onFireAdmobInterstitialAdLoaded name %s", name.c_str());
}

void VELKFirebaseManager::onFireAdmobInterstitialAdFailedToLoad(const std::string& text) {
    engine::log("onFireAdmobInterstitialAdFailedToLoad");
}

// Each registration uses one of two routes. A final false runs the handler on the thread Java
// calls from, so it must post its own work; without it the bridge switches threads first.
void VELKFirebaseManager::registerNatives() {
    using java::Arg;
    using java::Natives;
    const char* cls = java::kFirebaseManager;

    // Parsed on the arriving thread; the manager is touched only by the posted hand-off.
    Natives::registerHandler(
        cls, "onFirebaseMessagingParamsReceived",
        [](const std::vector<Arg>& args) { onFirebaseMessagingParamsReceived(textArg(args, 0)); }, false);
    Natives::registerHandler(
        cls, "onFirebaseInAppMessagingParamsReceived",
        [](const std::vector<Arg>& args) { onFirebaseInAppMessagingParamsReceived(textArg(args, 0)); },
        false);

    // The rest are handed to the engine thread by the bridge before they reach the manager.
    Natives::registerHandler(cls, "onRemoteFetchComplete", [](const std::vector<Arg>& args) {
        // A call without arguments counts as a failed fetch.
        sharedManager()->onRemoteFetchCompleted(!args.empty() && args[0].asBool());
    });
    Natives::registerHandler(cls, "onFireAdmobInitialized",
                             [](const std::vector<Arg>&) { sharedManager()->onFireAdmobInitialized(); });

    using Reward = void (VELKFirebaseManager::*)(const std::string&, const std::string&, double);
    // One member-pointer type covers the table, so a method added here must take two strings and a
    // double.
    const std::pair<const char*, Reward> rewards[] = {
        {"onFireAdMobRewarded", &VELKFirebaseManager::onFireAdMobRewarded},
        {"onFireInterstitialAd", &VELKFirebaseManager::onFireInterstitialAd},
        {"onFireAdMobInterstitialRewarded", &VELKFirebaseManager::onFireAdMobInterstitialRewarded},
    };
    for (const auto& [method, handler] : rewards) {
        // A reward pays: it waits for the start-up load as a purchase does.
        Natives::registerHandler(
            cls, method,
            [handler = handler](const std::vector<Arg>& args) {
                // The init captures copy both strings and the number before the job is queued,
                // since args belongs to the Java call and may be gone when the job runs.
                PlayerReports::post([handler, a = textArg(args, 0), b = textArg(args, 1),
                                     c = doubleArg(args, 2)] { (sharedManager()->*handler)(a, b, c); });
            },
            false);
    }

    using Text = void (VELKFirebaseManager::*)(const std::string&);
    const std::pair<const char*, Text> texts[] = {
        {"onFireAdmobInterstitialAdLoaded", &VELKFirebaseManager::onFireAdmobInterstitialAdLoaded},
        {"onFireAdmobInterstitialAdFailedToLoad",
         &VELKFirebaseManager::onFireAdmobInterstitialAdFailedToLoad},
        {"onFireAdmobRewardedVideoAdLoaded", &VELKFirebaseManager::onFireAdmobRewardedVideoAdLoaded},
        {"onFireAdmobRewardedVideoAdFailedToLoad",
         &VELKFirebaseManager::onFireAdmobRewardedVideoAdFailedToLoad},
        {"onFireAdmobRewardedVideoAdClosed", &VELKFirebaseManager::onFireAdmobRewardedVideoAdClosed},
        {"onFireAdmobRewardedVideoAdLeftApplication",
         &VELKFirebaseManager::onFireAdmobRewardedVideoAdLeftApplication},
        {"onFireAdmobRewardedVideoStarted", &VELKFirebaseManager::onFireAdmobRewardedVideoStarted},
        {"onFireAdmobRewardedVideoCompleted", &VELKFirebaseManager::onFireAdmobRewardedVideoCompleted},
        {"onFireAdmobInterstitialAdClosed", &VELKFirebaseManager::onFireAdmobInterstitialAdClosed},
        {"onFireAdmobInterstitialAdLeftApplication",
         &VELKFirebaseManager::onFireAdmobInterstitialAdLeftApplication},
    };
    for (const auto& [method, handler] : texts) {
        // The pointer is copied into the lambda because the table is local and ends with this
        // function, while the handler stays registered. The explicit capture also avoids naming a
        // structured binding directly, which C++17 does not allow.
        Natives::registerHandler(cls, method, [handler = handler](const std::vector<Arg>& args) {
            (sharedManager()->*handler)(textArg(args, 0));
        });
    }

    // The two "opened" callbacks ignore their arguments and their methods take none, so they do
    // not fit the text table.
    Natives::registerHandler(cls, "onFireAdmobRewardedVideoAdOpened", [](const std::vector<Arg>&) {
        sharedManager()->onFireAdmobRewardedVideoAdOpened();
    });
    Natives::registerHandler(cls, "onFireAdmobInterstitialAdOpened", [](const std::vector<Arg>&) {
        sharedManager()->onFireAdmobInterstitialAdOpened();
    });
}
