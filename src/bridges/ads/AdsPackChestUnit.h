// The watch-ads chests: built-in data, one unit per chest. A chest opens after a fixed number of
// rewarded videos; its count lives in the settings store under its id.
//
// The list is made on first use and kept until the next restart. Build variant 2 leaves out the
// chests of 75 and 200 videos, so that build has three chests (numbers 1, 3 and 4).
#pragma once

#include <memory>
#include <string>
#include <vector>

class AdsPackChestUnit {
  public:
    AdsPackChestUnit() = default;
    virtual ~AdsPackChestUnit() = default;

    // An empty unit; nothing calls it.
    static std::unique_ptr<AdsPackChestUnit> create();
    virtual bool init();

    using List = std::vector<std::unique_ptr<AdsPackChestUnit>>;
    // The chests of this build, in table order; the list owns them.
    static const List& getAllAdsPackChestUnit();
    // The first chest with exactly that id; null when none.
    static AdsPackChestUnit* getAdsPackChestUnit(const std::string& id);
    void showAdsPackChestUnit() {}

    // The number of videos watched for this chest (0 when none is stored).
    int watchedVideos() const;

    // Position in the built-in table, from 1.
    int unitNumber = 0;
    int unitType = 0;
    // "adspacks." and the number of videos; also the settings key of the chest's count.
    std::string unitId = "0";
    // A reward string.
    std::string rewardString = "0";
    int requiredVideos = 0;
    std::string unitName = "0";
    // Without its ".png".
    std::string imagePath = "0";
    std::string unitDetails = "0";
    // The dragon that comes with the chest.
    int productId = 0;
};
