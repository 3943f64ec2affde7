// The build configuration: what differs between the builds of the game and its store listing,
// and the build variant that follows from the application id.
#pragma once

#include <string>

class Config {
  public:
    Config() = default;
    virtual ~Config() = default;

    // The first call makes the instance and runs init(), which also writes the build variant,
    // theme word and team size into the application root.
    static Config* sharedManager();
    // A further instance made the same way; the caller owns it.
    static Config* create();

    virtual bool init();

    std::string appStoreId;
    std::string applicationId;
    std::string secondStoreId;
    std::string billingPublicKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
};
