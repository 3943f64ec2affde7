/*
 * Copies a built-in table into a list of chest units on the first request and hands out that same
 * list afterwards. The units hold only fixed data; how far the player is comes from the settings
 * store each time watchedVideos() is called. A restart empties the list, so pointers into it hold
 * only until then.
 */
#include "bridges/ads/AdsPackChestUnit.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "engine/registry.h"
#include "engine/settings.h"

namespace {

struct ChestRow {
    const char* unitId;
    const char* rewardString;
    const char* productId;
    const char* requiredVideos;
    const char* unitName;
    const char* image;
};

constexpr ChestRow kChests[] = {
    {"adspacks.50", "2,95;1,27500;3,1500", "3501", "50", "Pile of Gems", "ads_pack_cell_bg"},
    {"adspacks.75", "2,145;1,42000;3,2250", "3506", "75", "Pile of Gems", "ads_pack_cell_bg"},
    {"adspacks.100", "2,200;1,56000;3,3250", "3502", "100", "Pile of Gems", "ads_pack_cell_bg"},
    {"adspacks.150", "2,285;1,95000;3,4650", "3504", "150", "Pile of Gems", "ads_pack_cell_bg"},
    {"adspacks.200", "2,395;1,127000;3,6300", "3507", "200", "Pile of Gems", "ads_pack_cell_bg"},
};

constexpr char kImageFolder[] = "Images/Ads/PackChest/";

bool leftOutOfVariant(const std::string& id, int appVariant) {
    return appVariant == 2 && (id == "adspacks.75" || id == "adspacks.200");
}

AdsPackChestUnit::List& chestList() {
    static AdsPackChestUnit::List list;
    static bool armed = false;
    if (!armed) {
        armed = true;
        // The clearing is registered once for each life of the list. It frees the units and lowers
        // the flag, so the next use registers it again.
        engine::Registry::add("AdsPackChestUnit", [] {
            chestList().clear();
            armed = false;
        });
    }
    return list;
}

}  // namespace

std::unique_ptr<AdsPackChestUnit> AdsPackChestUnit::create() {
    auto unit = std::make_unique<AdsPackChestUnit>();
    unit->init();
    return unit;
}

bool AdsPackChestUnit::init() {
    return true;
}

const AdsPackChestUnit::List& AdsPackChestUnit::getAllAdsPackChestUnit() {
    List& list = chestList();
    // A filled list is returned as it is, so a later change of the variant shows only after a
    // restart.
    if (!list.empty()) return list;
    const GameApplication* app = GameApplication::sharedApplication();
    // Without an application the variant counts as 1, which leaves no chest out.
    const int variant = app ? app->appVariant : 1;
    int number = 0;
    for (const ChestRow& row : kChests) {
        // Counted before the skip, so the number stays the row's place in the table even when an
        // earlier row is left out.
        ++number;
        if (leftOutOfVariant(row.unitId, variant)) continue;
        auto unit = create();
        unit->unitNumber = number;
        unit->unitType = 102;
        unit->unitId = row.unitId;
        unit->rewardString = row.rewardString;
        unit->productId = std::atoi(row.productId);
        unit->requiredVideos = std::atoi(row.requiredVideos);
        unit->unitName = row.unitName;
        unit->imagePath = std::string(kImageFolder) + row.image;
        unit->unitDetails = "No Details";
        list.push_back(std::move(unit));
    }
    return list;
}

AdsPackChestUnit* AdsPackChestUnit::getAdsPackChestUnit(const std::string& id) {
    for (const auto& unit : getAllAdsPackChestUnit()) {
        if (unit->unitId == id) return unit.get();
    }
    return nullptr;
}

int AdsPackChestUnit::watchedVideos() const {
    return engine::UserDefault::getInstance()->getIntegerForKey(unitId, 0);
}
