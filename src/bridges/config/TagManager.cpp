/*
 * Each getter asks VELKFirebaseManager for one remote value and puts a built-in default in its
 * place when that value is unusable. Integer getters go through readLeadingInt, text getters test
 * for an empty string, and the ad source orders are split at commas into ids. No state is held
 * between calls, so two calls may differ once new remote values arrive.
 */
#include "bridges/config/TagManager.h"

#include "bridges/DecimalText.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"

namespace {

// Read by the same parser as the remote text, so a part that is not a number would silently drop
// out of the fallback too.
constexpr char kDefaultAdsSearchOrder[] = "1108,1109,1101,1102,1103,1104,1105,1106,1107,1110,1100";
constexpr char kInterstitialAdsSearchOrder[] = "2102,2103,2104";
constexpr char kDefaultTrackingText[] =
    "Because of privacy regulations we need to ask your permission for using your data to serve personalised "
    "ads. If you don't allow tracking we won't be able to serve more relevant ads to you.\nThank You.";

// A part that is not a number is left out rather than read as 0, so a damaged remote list
// falls back to the defaults instead of naming an ad source that does not exist.
std::vector<int> readIntList(const std::string& text) {
    // "1101,x,1103" gives {1101, 1103}; a text without one readable number gives an empty list.
    std::vector<int> values;
    for (const auto& part : GameApplication::componentSeparatedByString(text, ","))
        if (auto value = readLeadingInt(part)) values.push_back(*value);
    return values;
}

}  // namespace

int TagManager::getIntValeForKey(const std::string& key, int defaultValue) {
    return readLeadingInt(VELKFirebaseManager::sharedManager()->getRemoteConfigValue(key))
        .value_or(defaultValue);
}

std::string TagManager::getStringValeForKey(const std::string& key, const std::string& defaultValue) {
    std::string value = VELKFirebaseManager::sharedManager()->getRemoteConfigValue(key);
    return value.empty() ? defaultValue : value;
}

// The remote number is returned as it stands, with no limit to 0..100.
int TagManager::getInterstitialPercentage() {
    return getIntValeForKey("InterstitialPercentage", 75);
}

int TagManager::getAnalyticsService() {
    return readLeadingInt(VELKFirebaseManager::sharedManager()->getRemoteConfigValue("AnalyticsService"))
        .value_or(0);
}

int TagManager::getAppTrackingTransparencyPopUpType() {
    return getIntValeForKey("AppTrackingTransparencyPopUpType", 0);
}

std::string TagManager::getAppTrackingTransparencyPopUpLevels() {
    return getStringValeForKey("AppTrackingTransparencyPopUpLevels", "1,5");
}

std::string TagManager::getAppTrackingTransparencyPopUpText() {
    return getStringValeForKey("AppTrackingTransparencyPopUpText", kDefaultTrackingText);
}

std::string TagManager::getMoreAppsEnableList() {
    return getStringValeForKey("MoreAppsList", "1,2,3");
}

std::vector<int> TagManager::getAdSearchOrder() {
    std::string text = VELKFirebaseManager::sharedManager()->getRemoteConfigValue("adSearchOrder");
    if (!text.empty()) {
        // A usable remote list replaces the default order as a whole; sources it leaves out are
        // not appended.
        std::vector<int> order = readIntList(text);
        if (!order.empty()) return order;
    }
    return getDefaultAdsSearchOrder();
}

std::vector<int> TagManager::getDefaultAdsSearchOrder() {
    return readIntList(kDefaultAdsSearchOrder);
}

// No remote key is asked here, so this order is fixed in the build.
std::vector<int> TagManager::getInterstitialAdsSearchOrder() {
    return readIntList(kInterstitialAdsSearchOrder);
}
