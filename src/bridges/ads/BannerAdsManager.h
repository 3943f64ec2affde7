// The banner facade: complete, and used by nothing outside itself.
#pragma once

#include "engine/node.h"

class BannerAdsManager : public engine::Node {
  public:
    // Made on first use (null when init() fails); a restart drops it.
    static BannerAdsManager* sharedManager();
    static BannerAdsManager* create();
    bool init() override;

    void initializeAds();
    void loadAds();
    bool isBannerAdsAvailable();
    void showAds();
    void removeAds();

    std::string getTypeName() const override { return "BannerAdsManager"; }
};
