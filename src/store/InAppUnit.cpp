/*
 * Turns three constant tables into fresh InAppUnit values on each call and answers catalogue
 * questions by walking them. The id look-ups and the joined id list go through getAllInAppUnit, so
 * table order decides both which unit a look-up meets first and the order of the list. The pack
 * getters expand one table alone, and resourceSuffixes reads its table without building units. Two
 * calculations stand beside the catalogue: priceForAmount turns a resource amount into gems along
 * a step table, and amountResourceForPercent sizes a share of a store from its database row.
 */
#include "store/InAppUnit.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "bridges/config/Config.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "engine/log.h"

namespace {

// A reward is one or more "type,amount" items joined by ";": "2,100;1,25000;3,2500" is 100 gems,
// 25000 coins and 2500 food. The cost has the same shape, with InAppUnit::kRealMoney (101) as its
// type.
struct Row {
    const char* suffix;
    const char* reward;
    const char* freeProduct;
    const char* cost;
    const char* title;
    const char* image;
};

const Row kResourceUnits[] = {
    {"gems.1.99", "2,50", "0", "101,1.99", "Pile of Gems", "inapp_gems_cell_bg_1"},
    {"gems.4.99", "2,150", "0", "101,4.99", "Bag of Gems", "inapp_gems_cell_bg_2"},
    {"gems.9.99", "2,350", "0", "101,9.99", "Bucket of Gems", "inapp_gems_cell_bg_3"},
    {"gem.29.99", "2,1200", "0", "101,29.99", "Chest of Gems", "inapp_gems_cell_bg_4"},
    {"coins.1.99", "1,10000", "0", "101,1.99", "Pile of Coins", "inapp_coin_cell_bg_1"},
    {"coins.4.99", "1,30000", "0", "101,4.99", "Bag of Coins", "inapp_coin_cell_bg_2"},
    {"coins.9.99", "1,70000", "0", "101,9.99", "Bucket of Coins", "inapp_coin_cell_bg_3"},
    {"coins.29.99", "1,250000", "0", "101,29.99", "Chest of Coins", "inapp_coin_cell_bg_4"},
    {"food.1.99", "3,1000", "0", "101,1.99", "Pile of Foods", "inapp_food_cell_bg_1"},
    {"food.4.99", "3,3000", "0", "101,4.99", "Bag of Foods", "inapp_food_cell_bg_2"},
    {"food.9.99", "3,7000", "0", "101,9.99", "Bucket of Foods", "inapp_food_cell_bg_3"},
    {"food.29.99", "3,21000", "0", "101,29.99", "Chest of Foods", "inapp_food_cell_bg_4"},
};

const Row kPacks[] = {
    {"pack.4.99", "2,100;1,25000;3,2500", "0", "101,4.99", "Pile of Gems", "inapp_pack_cell_bg_1"},
    {"pack.14.99", "2,250;1,50000;3,5000", "0", "101,14.99", "Pile of Gems", "inapp_pack_cell_bg_2"},
    {"pack.29.99", "2,750;1,225000;3,22500", "0", "101,29.99", "Pile of Gems", "inapp_pack_cell_bg_3"},
};

const Row kDragonPacks[] = {
    {"pack.4.99", "2,50;1,15000;3,0", "3626", "101,4.99", "Pile of Gems", "inapp_pack_cell_bg_1"},
    {"pack.9.99", "2,150;1,35000;3,0", "3627", "101,14.99", "Pile of Gems", "inapp_pack_cell_bg_2"},
    {"pack.19.99", "2,350;1,75000;3,0", "3628", "101,29.99", "Pile of Gems", "inapp_pack_cell_bg_3"},
};

struct Step {
    int64_t amount;
    int64_t gems;
};
// Both columns must rise strictly: the search takes the first row that is large enough, and the
// slope divides by the difference in gems between neighbouring rows.
const Step kAmountToGems[] = {{100, 1},      {1000, 5},      {10000, 25},
                              {100000, 125}, {1000000, 600}, {10000000, 3000}};

// N is deduced from the table, so a row added to a table is picked up with no count to update.
template <size_t N>
void appendTable(std::vector<InAppUnit>& units, const Row (&table)[N], const std::string& prefix) {
    for (size_t r = 0; r < N; ++r) {
        InAppUnit unit;
        unit.index = static_cast<int>(r) + 1;
        unit.kind = InAppUnit::kRealMoney;
        unit.productId = prefix + table[r].suffix;
        unit.reward = table[r].reward;
        unit.cost = table[r].cost;
        unit.freeProductId = table[r].freeProduct;
        unit.title = table[r].title;
        unit.image = GlobalConstants::InAppPurchasePath + table[r].image;
        unit.details = "No Details";
        units.push_back(std::move(unit));
    }
}

}  // namespace

std::unique_ptr<InAppUnit> InAppUnit::create() {
    auto unit = std::make_unique<InAppUnit>();
    unit->init();
    return unit;
}

// Puts back the "0" defaults but leaves freeProductId as it was.
bool InAppUnit::init() {
    index = 0;
    kind = 0;
    productId = reward = cost = title = image = details = "0";
    return true;
}

std::vector<InAppUnit> InAppUnit::getAllInAppUnit() {
    const std::string prefix = Config::sharedManager()->applicationId + ".";
    std::vector<InAppUnit> units;
    // Room for all three tables up front, so the appends never reallocate.
    units.reserve(std::size(kResourceUnits) + std::size(kPacks) + std::size(kDragonPacks));
    appendTable(units, kResourceUnits, prefix);
    appendTable(units, kPacks, prefix);
    appendTable(units, kDragonPacks, prefix);
    return units;
}

std::vector<std::string> InAppUnit::resourceSuffixes() {
    std::vector<std::string> suffixes;
    for (const Row& row : kResourceUnits)
        suffixes.emplace_back(row.suffix);
    return suffixes;
}

std::vector<InAppUnit> InAppUnit::packUnits() {
    std::vector<InAppUnit> units;
    appendTable(units, kPacks, Config::sharedManager()->applicationId + ".");
    return units;
}

std::vector<InAppUnit> InAppUnit::dragonPackUnits() {
    std::vector<InAppUnit> units;
    appendTable(units, kDragonPacks, Config::sharedManager()->applicationId + ".");
    return units;
}

std::unique_ptr<InAppUnit> InAppUnit::getInAppUnit(const std::string& productId) {
    // The temporary vector lives until the loop ends, so the match has to go into an object of its
    // own before the return.
    for (auto& unit : getAllInAppUnit())
        if (unit.productId == productId) return std::make_unique<InAppUnit>(std::move(unit));
    return nullptr;
}

std::unique_ptr<InAppUnit> InAppUnit::getInAppUnitPack(const std::string& productId) {
    // Searches the whole catalogue, so the id of a resource unit is found here too.
    return getInAppUnit(productId);
}

std::string InAppUnit::getAllInappIds() {
    std::string ids;
    for (const auto& unit : getAllInAppUnit()) {
        if (!ids.empty()) ids += ";";
        ids += unit.productId;
    }
    return ids;
}

// Linear between two rows, in whole numbers. For 5000 the rows are {1000, 5} and {10000, 25}: a
// gem covers 9000 / 20 = 450, and the price is 5 + 4000 / 450 = 13.
int InAppUnit::priceForAmount(int amount) {
    if (amount == 0) return 0;
    const auto* first = std::begin(kAmountToGems);
    const auto* last = std::end(kAmountToGems);
    const auto* found = std::find_if(first, last, [&](const Step& s) { return s.amount >= amount; });
    // Amounts from 1 to 100 cost one gem. The return also keeps found - 1 below inside the table.
    if (found == first) return 1;
    // Above the last row the last step goes on.
    if (found == last) found = last - 1;
    const Step& low = *(found - 1);
    const Step& high = *found;
    // For 20000000 the last two rows give 9000000 / 2400 = 3750 a gem, so the price is 600 +
    // 19000000 / 3750 = 5666.
    const int64_t step = (high.amount - low.amount) / (high.gems - low.gems);
    const int64_t price = low.gems + (int64_t{amount} - low.amount) / step;
    return static_cast<int>(std::min<int64_t>(price, INT32_MAX));
}

int InAppUnit::amountResourceForPercent(int resourceType, int percent) {
    auto row = DBResources::resourceForType(resourceType);
    if (!row) {
        engine::log("InAppUnit: no resource row of type %d", resourceType);
        return 0;
    }
    // Multiplied in 64 bits, before the division, so a large capacity neither overflows nor loses
    // the fraction early.
    const int64_t share = int64_t{percent} * row->capacity / 100;
    // A store filled above its capacity has room 0, not a negative one. With capacity 1000, amount
    // 700 and 50 percent, the share is 500, the room 300, and 300 is returned.
    const int64_t room = std::max<int64_t>(int64_t{row->capacity} - row->amount, 0);
    return static_cast<int>(std::min(share, room));
}
