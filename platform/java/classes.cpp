/*
 * Answers which Java methods exist in each direction and with which JNI descriptor. Two fixed
 * tables of class, method and descriptor hold the data, one for static methods called from the
 * library and one for natives delivered to it, and a single linear search serves both. Class names
 * are stored in the slashed JNI form, so a name in short or dotted form has to go through
 * resolveClassName before it is compared with a table or with the list of known classes. Nothing
 * here changes after it is built.
 */
#include "java/classes.h"

#include <algorithm>

namespace java {
namespace {

// Shorthand for descriptors that several rows share. The letters before the closing V of a
// descriptor are its parameters: a string is spelled as a whole class name, while I, D and Z are
// int, double and boolean.
constexpr char S[] = "(Ljava/lang/String;)V";
constexpr char V[] = "()V";
constexpr char Z[] = "()Z";
constexpr char SS[] = "(Ljava/lang/String;Ljava/lang/String;)V";
// Three strings, then an int, returning void. JNI writes parameters without separators, so their
// order here is the order in which the arguments must be passed.
constexpr char SSSI[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr char GetText[] = "()Ljava/lang/String;";
// Two strings, two ints, two more strings and a boolean, returning void. Both notification rows of
// the activity class share it, so a change here alters both.
constexpr char Notification[] =
    "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;Ljava/lang/String;Z)V";
constexpr char SSD[] = "(Ljava/lang/String;Ljava/lang/String;D)V";

}  // namespace

// The class is part of the key because method names repeat between classes with different
// parameters: loadInterstitialAd takes nothing in kApplovinMaxAdsManager but a string in
// kFirebaseManager. Keep one row for each pair of class and method, since the search stops at the
// first match.
const std::vector<MethodEntry>& staticMethods() {
    // Built on the first call and kept until the program ends. The rows hold plain pointers to
    // constants and literals, so a descriptor handed out from here stays valid without being
    // copied.
    static const std::vector<MethodEntry> table = {
        {kApplovinMaxAdsManager, "initApplovinMax", V},
        {kApplovinMaxAdsManager, "initRewardedAd", S},
        {kApplovinMaxAdsManager, "loadRewardedAd", V},
        {kApplovinMaxAdsManager, "isRewardedAdLoaded", Z},
        {kApplovinMaxAdsManager, "showRewardedAd", V},
        {kApplovinMaxAdsManager, "initInterstitialAd", S},
        {kApplovinMaxAdsManager, "loadInterstitialAd", V},
        {kApplovinMaxAdsManager, "isInterstitialAdLoaded", Z},
        {kApplovinMaxAdsManager, "showInterstitialAd", V},
        {kApplovinMaxAdsManager, "initBannerAd", S},
        {kApplovinMaxAdsManager, "loadBannerAd", V},
        {kApplovinMaxAdsManager, "isBannerAdsAvailable", Z},
        {kApplovinMaxAdsManager, "showBannerAd", "(I)V"},
        {kApplovinMaxAdsManager, "removeBannerAd", V},

        {kFirebaseManager, "initFireAnalytics", V},
        {kFirebaseManager, "initRemoteConfig", V},
        {kFirebaseManager, "logAnalyticEvent", SSSI},
        {kFirebaseManager, "sendVirtualCurrencyEvent", SSSI},
        {kFirebaseManager, "setCurrentScreen", SS},
        {kFirebaseManager, "getRemoteConfigValue", "(Ljava/lang/String;)Ljava/lang/String;"},
        // The older ad path; the Java side still carries it.
        {kFirebaseManager, "initAdmob", V},
        {kFirebaseManager, "loadRewardedVideoAd", S},
        {kFirebaseManager, "showRewardedAd", V},
        {kFirebaseManager, "isAdsAvailable", Z},
        {kFirebaseManager, "initInterstitialAd", V},
        {kFirebaseManager, "loadInterstitialAd", S},
        {kFirebaseManager, "showInterstitialAd", V},
        {kFirebaseManager, "isInterstitialAdsAvailable", Z},

        {kVELKGoogleAnalytics, "initGoogleAnalytics", V},
        {kVELKGoogleAnalytics, "sendGoogleAnalyticsEvent", SSSI},

        {kApplicationManager, "getApplicationPackageName", GetText},
        {kApplicationManager, "getDeviceUDID", GetText},
        {kApplicationManager, "setUserIdentifier", S},
        {kApplicationManager, "setString", SS},
        {kApplicationManager, "isConnectedToInternet", Z},
        {kApplicationManager, "getDeviceOSVersion", GetText},
        {kApplicationManager, "log", SS},
        {kApplicationManager, "getDeviceName", GetText},
        {kApplicationManager, "setUserEmail", S},
        {kApplicationManager, "setUserName", S},
        {kApplicationManager, "inAppReview", V},

        {kAppActivity, "showLocalNotification", Notification},
        {kAppActivity, "ga", Notification},
        {kAppActivity, "cancelLocalNotification", "(I)V"},

        {kEngineDevice, "getDeviceModel", GetText},
        {kEngineDevice, "getDeviceSystemVersion", GetText},
        {kEngineDevice, "canVibrate", Z},
        {kEngineDevice, "vibrate", "(I)V"},
        {kEngineDevice, "cropImageFile", "(Ljava/lang/String;IIII)V"},
        {kEngineDevice, "saveToMediaStore", S},

        {kInAppPurchase, "initInApp", S},
        {kInAppPurchase, "purchase", S},
        {kInAppPurchase, "isInappServiceAvailable", Z},
        {kInAppPurchase, "loadInappProducts", SS},
    };
    return table;
}

// Natives::deliver checks arguments against these rows. A pair that has no row is not rejected
// there, it merely goes unchecked, so a name must match the one passed to deliver letter for
// letter, unusual spellings included.
const std::vector<MethodEntry>& nativeMethods() {
    static const std::vector<MethodEntry> table = {
        {kApplovinMaxAdsManager, "onRewaredSdkInitialized", V},
        {kApplovinMaxAdsManager, "onRewardedError", V},
        {kApplovinMaxAdsManager, "onRewardedAdLoaded", V},
        {kApplovinMaxAdsManager, "onRewardedVideoCompleted", V},
        {kApplovinMaxAdsManager, "onRewardedVideoClosed", V},
        {kApplovinMaxAdsManager, "onInterstitialError", V},
        {kApplovinMaxAdsManager, "onInterstitialClosed", V},
        {kApplovinMaxAdsManager, "onBannerAdLoaded", V},
        {kApplovinMaxAdsManager, "onBannerAdLoadFailed", V},
        {kApplovinMaxAdsManager, "onBannerAdClicked", V},
        {kApplovinMaxAdsManager, "onBannerAdShow", V},
        {kApplovinMaxAdsManager, "onBannerAdRemove", V},

        {kFirebaseManager, "onFirebaseMessagingParamsReceived", S},
        {kFirebaseManager, "onFirebaseInAppMessagingParamsReceived", S},
        {kFirebaseManager, "onRemoteFetchComplete", "(Z)V"},
        {kFirebaseManager, "onFireAdmobInitialized", V},
        {kFirebaseManager, "onFireAdMobRewarded", SSD},
        {kFirebaseManager, "onFireInterstitialAd", SSD},
        {kFirebaseManager, "onFireAdMobInterstitialRewarded", SSD},
        {kFirebaseManager, "onFireAdmobInterstitialAdLoaded", S},
        {kFirebaseManager, "onFireAdmobInterstitialAdFailedToLoad", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoAdLoaded", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoAdFailedToLoad", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoAdClosed", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoAdLeftApplication", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoStarted", S},
        {kFirebaseManager, "onFireAdmobRewardedVideoCompleted", S},
        {kFirebaseManager, "onFireAdmobInterstitialAdClosed", S},
        {kFirebaseManager, "onFireAdmobInterstitialAdLeftApplication", S},
        // The library ignores what these carry, so our Java side sends nothing.
        {kFirebaseManager, "onFireAdmobRewardedVideoAdOpened", V},
        {kFirebaseManager, "onFireAdmobInterstitialAdOpened", V},

        {kAppActivity, "onNotificationClicked", "(I)V"},
        // Only the last parameter, a string, is read by the library; ours sends the title first.
        {kAppActivity, "onNotificationReceived", SS},

        {kInAppPurchase, "onProductPurchasedInapp",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {kInAppPurchase, "onBillingErrorInapp", "(ILjava/lang/String;)V"},
        {kInAppPurchase, "onBillingInitializedInapp", V},
        {kInAppPurchase, "onGetInappProducts", "([Ljava/lang/Object;)V"},
    };
    return table;
}

// A class used in the tables above must be listed here too, or its short name will not resolve.
// The last parts of these names are all different, which keeps a short name unambiguous.
const std::vector<const char*>& knownClasses() {
    static const std::vector<const char*> classes = {
        kApplovinMaxAdsManager, kFirebaseManager, kVELKGoogleAnalytics, kApplicationManager,
        kAppActivity,           kEngineDevice,    kInAppPurchase};
    return classes;
}

// Expects the full slashed name: "FirebaseManager" alone gives false,
// "org/velk/game/FirebaseManager" gives true.
bool isKnownClass(const std::string& cls) {
    const auto& all = knownClasses();
    // The left side is a std::string, so this compares the text and not the pointers.
    return std::any_of(all.begin(), all.end(), [&](const char* c) { return cls == c; });
}

namespace {
// Scans from the top and returns the first row where both names match exactly, or null at the end.
// The pointer belongs to the table, so the caller must not free it.
const char* findDescriptor(const std::vector<MethodEntry>& table, const std::string& cls,
                           const std::string& method) {
    for (const auto& e : table)
        if (cls == e.cls && method == e.method) return e.descriptor;
    return nullptr;
}
}  // namespace

// Does not resolve the class name itself: a dotted or short class gives null even when the method
// exists.
const char* staticMethodDescriptor(const std::string& cls, const std::string& method) {
    return findDescriptor(staticMethods(), cls, method);
}

// Same rule for the class name. The calls in Natives resolve it first and then treat null as an
// undeclared native.
const char* nativeDescriptor(const std::string& cls, const std::string& method) {
    return findDescriptor(nativeMethods(), cls, method);
}

// Resolving a result again changes nothing, so callers may pass a name that has already been
// resolved. "org.velk.game.FirebaseManager" becomes a slashed path and returns at once, while
// "FirebaseManager" has no slash and is matched against the short names.
std::string resolveClassName(const std::string& name) {
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    // A name with a package is taken as complete and is not checked against the known classes.
    if (slashed.find('/') != std::string::npos) return slashed;
    for (const char* cls : knownClasses())
        if (shortClassName(cls) == slashed) return cls;
    // Reached by a bare name that fits no known class, an empty one included; it comes back
    // unchanged.
    return slashed;
}

// Cuts after the last slash. Without a slash the whole name is returned, and dots are not treated
// as separators.
std::string shortClassName(const std::string& cls) {
    auto slash = cls.rfind('/');
    return slash == std::string::npos ? cls : cls.substr(slash + 1);
}

}  // namespace java
