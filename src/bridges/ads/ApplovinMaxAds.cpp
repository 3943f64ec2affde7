/*
 * Turns each ad request into one static call on the Java class, found by method name and JNI
 * signature. The managers give an ad unit its id first, then ask whether an ad is loaded, request
 * one if not, and show it later. Nothing is remembered on this side, so each question goes to Java
 * again.
 */
#include "bridges/ads/ApplovinMaxAds.h"

#include "java/bridge.h"
#include "java/classes.h"

namespace {

constexpr const char* kClass = java::kApplovinMaxAdsManager;
// The brackets hold the argument types and the letter after them the result: V is none, Z a
// boolean.
constexpr char kVoid[] = "()V";
constexpr char kAnswer[] = "()Z";
// A string argument is written as its class path between L and a semicolon.
constexpr char kUnitId[] = "(Ljava/lang/String;)V";

}  // namespace

void ApplovinMaxAds::initApplovinMax() {
    java::callStaticVoidMethod(kClass, "initApplovinMax", kVoid);
}

void ApplovinMaxAds::initRewardedAd(const std::string& unitId) {
    java::callStaticVoidMethod(kClass, "initRewardedAd", kUnitId, unitId);
}

void ApplovinMaxAds::loadRewardedAd() {
    java::callStaticVoidMethod(kClass, "loadRewardedAd", kVoid);
}

bool ApplovinMaxAds::isRewardedAdLoaded() {
    return java::callStaticBooleanMethod(kClass, "isRewardedAdLoaded", kAnswer);
}

void ApplovinMaxAds::showRewardedAd() {
    java::callStaticVoidMethod(kClass, "showRewardedAd", kVoid);
}

void ApplovinMaxAds::initInterstitialAd(const std::string& unitId) {
    java::callStaticVoidMethod(kClass, "initInterstitialAd", kUnitId, unitId);
}

void ApplovinMaxAds::loadInterstitialAd() {
    java::callStaticVoidMethod(kClass, "loadInterstitialAd", kVoid);
}

bool ApplovinMaxAds::isInterstitialAdLoaded() {
    return java::callStaticBooleanMethod(kClass, "isInterstitialAdLoaded", kAnswer);
}

void ApplovinMaxAds::showInterstitialAd() {
    java::callStaticVoidMethod(kClass, "showInterstitialAd", kVoid);
}

void ApplovinMaxAds::initBannerAd(const std::string& unitId) {
    java::callStaticVoidMethod(kClass, "initBannerAd", kUnitId, unitId);
}

void ApplovinMaxAds::loadBannerAd() {
    java::callStaticVoidMethod(kClass, "loadBannerAd", kVoid);
}

bool ApplovinMaxAds::isBannerAdsAvailable() {
    return java::callStaticBooleanMethod(kClass, "isBannerAdsAvailable", kAnswer);
}

void ApplovinMaxAds::showBannerAd(int position) {
    java::callStaticVoidMethod(kClass, "showBannerAd", "(I)V", position);
}

void ApplovinMaxAds::removeBannerAd() {
    java::callStaticVoidMethod(kClass, "removeBannerAd", kVoid);
}
