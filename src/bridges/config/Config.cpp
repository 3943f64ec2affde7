#include "bridges/config/Config.h"

#include "bridges/ApplicationWrapper.h"
#include "bridges/config/BuildSettings.h"
#include "core/GameApplication.h"
#include "core/SharedManager.h"

namespace {

struct Variant {
    int appVariant;
    const char* themeWord;
    int teamSize;
};

// By the position of the build's id in BuildSettings::kOtherBuildIds.
constexpr Variant kOtherBuildVariants[5] = {
    {2, "Monster", 3}, {3, "Monster", 6}, {4, "Dragon", 3}, {5, "Frel", 3}, {2, "Monster", 3},
};
constexpr Variant kDefaultVariant = {1, "Dragon", 3};

SharedManager<Config> sConfig("Config");

}  // namespace

Config* Config::sharedManager() {
    return sConfig.get();
}

Config* Config::create() {
    return createManager<Config>();
}

bool Config::init() {
    applicationId = ApplicationWrapper::sharedManager()->getBundleId();
    appStoreId = BuildSettings::kAppStoreId;
    secondStoreId = BuildSettings::kSecondStoreId;
    billingPublicKey = BuildSettings::kBillingPublicKey;

    // The id comes from the Java side: only an exact match of a known build counts, so an
    // empty, truncated or odd id is the main build.
    Variant variant = kDefaultVariant;
    for (int i = 0; i < 5; ++i) {
        if (applicationId == BuildSettings::kOtherBuildIds[i]) {
            variant = kOtherBuildVariants[i];
            break;
        }
    }
    if (auto* app = GameApplication::sharedApplication()) {
        app->appVariant = variant.appVariant;
        app->themeWord = variant.themeWord;
        app->teamSize = variant.teamSize;
    }

    rewardedAdUnitId = BuildSettings::kRewardedAdUnitId;
    interstitialAdUnitId = BuildSettings::kInterstitialAdUnitId;
    bannerAdUnitId = BuildSettings::kBannerAdUnitId;
    return true;
}
