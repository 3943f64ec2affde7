/*
 * Passes analytics, screen, remote configuration and ad calls straight to static Java methods and
 * keeps no state. Two Java classes are behind it: the Google Analytics pair goes to
 * kVELKGoogleAnalytics, the rest to kFirebaseManager. Which analytics service an event should
 * reach is not decided here, so a caller wanting both must call both. Most calls return nothing,
 * so a failure on the Java side is not reported to the caller.
 */
#include "bridges/VELKFirebase.h"

#include "engine/log.h"
#include "java/bridge.h"
#include "java/classes.h"

namespace {

// Three strings and an int, returning void. The three event calls share it, so their arguments
// must keep this order and these types; JNI finds a method by name and descriptor together, and a
// changed Java signature needs a change here too.
constexpr char kEvent[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
// One string, returning void, for the two load calls that take a unit id.
constexpr char kUnitId[] = "(Ljava/lang/String;)V";

}  // namespace

void VELKFirebase::initFireAnalytics() {
    java::callStaticVoidMethod(java::kFirebaseManager, "initFireAnalytics", "()V");
}

void VELKFirebase::initGoogleAnalytics() {
    java::callStaticVoidMethod(java::kVELKGoogleAnalytics, "initGoogleAnalytics", "()V");
}

void VELKFirebase::initRemoteConfig() {
    java::callStaticVoidMethod(java::kFirebaseManager, "initRemoteConfig", "()V");
}

void VELKFirebase::sendAnalyticsEvent(const std::string& name, const std::string& param1,
                                      const std::string& param2, int value) {
    java::callStaticVoidMethod(java::kFirebaseManager, "logAnalyticEvent", kEvent, name, param1, param2,
                               value);
}

void VELKFirebase::sendGoogleAnalyticsEvent(const std::string& name, const std::string& param1,
                                            const std::string& param2, int value) {
    // Same descriptor and argument order as the Firebase event, but a different class and method
    // name.
    java::callStaticVoidMethod(java::kVELKGoogleAnalytics, "sendGoogleAnalyticsEvent", kEvent, name, param1,
                               param2, value);
}

void VELKFirebase::sendVirtualCurrencyEvent(const std::string& a, const std::string& b, const std::string& c,
                                            int value) {
    java::callStaticVoidMethod(java::kFirebaseManager, "sendVirtualCurrencyEvent", kEvent, a, b, c, value);
}

void VELKFirebase::setCurrentScreen(const std::string& screen, const std::string& screenClass) {
    java::callStaticVoidMethod(java::kFirebaseManager, "setCurrentScreen",
                               "(Ljava/lang/String;Ljava/lang/String;)V", screen, screenClass);
}

std::string VELKFirebase::getRemoteConfigValue(const std::string& key) {
    return java::callStaticStringMethod(java::kFirebaseManager, "getRemoteConfigValue",
                                        "(Ljava/lang/String;)Ljava/lang/String;", key);
}

void VELKFirebase::initAdmob() {
    engine::log("initAdmob-cpp");
    java::callStaticVoidMethod(java::kFirebaseManager, "initAdmob", "()V");
}

void VELKFirebase::loadRewardedVideoAd(const std::string& unitId) {
    java::callStaticVoidMethod(java::kFirebaseManager, "loadRewardedVideoAd", kUnitId, unitId);
}

void VELKFirebase::showRewardedAd() {
    java::callStaticVoidMethod(java::kFirebaseManager, "showRewardedAd", "()V");
}

bool VELKFirebase::isAdsAvailable() {
    engine::log("isAdsAvailable");
    // "()Z" is a method without parameters that returns a boolean, so the answer is asked from
    // Java at each call and not cached here.
    return java::callStaticBooleanMethod(java::kFirebaseManager, "isAdsAvailable", "()Z");
}

void VELKFirebase::initInterstitialAd() {
    engine::log("initInterstitialAd-cpp");
    java::callStaticVoidMethod(java::kFirebaseManager, "initInterstitialAd", "()V");
}

void VELKFirebase::loadInterstitialAd(const std::string& unitId) {
    java::callStaticVoidMethod(java::kFirebaseManager, "loadInterstitialAd", kUnitId, unitId);
}

void VELKFirebase::showInterstitialAd() {
    java::callStaticVoidMethod(java::kFirebaseManager, "showInterstitialAd", "()V");
}

bool VELKFirebase::isInterstitialAdsAvailable() {
    return java::callStaticBooleanMethod(java::kFirebaseManager, "isInterstitialAdsAvailable", "()Z");
}
