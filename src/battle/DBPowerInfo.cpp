#include "battle/DBPowerInfo.h"

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"

namespace {

struct ElementPower {
    int element;
    int power;
};

constexpr ElementPower kElementPowers[] = {
    {1, 8003}, {2, 8001}, {3, 8005}, {4, 8004},  {5, 8006},  {6, 8002},
    {7, 8007}, {8, 8009}, {9, 8010}, {10, 8008}, {11, 8011}, {12, 8012},
};
constexpr int kFallbackPower = 8001;
constexpr int kFallbackElement = 1;

}  // namespace

DBPowerInfo::DBPowerInfo(int powerId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM power_info WHERE powerid=?", powerId,
                 db::Failure::PreparePlain);
}

std::unique_ptr<DBPowerInfo> DBPowerInfo::create() {
    return std::make_unique<DBPowerInfo>();
}

std::unique_ptr<DBPowerInfo> DBPowerInfo::create(int powerId) {
    return std::make_unique<DBPowerInfo>(powerId);
}

int DBPowerInfo::getPowerIdFoElementId(int elementId) {
    for (const auto& pair : kElementPowers)
        if (pair.element == elementId) return pair.power;
    return kFallbackPower;
}

int DBPowerInfo::getElementIdFoPowerId(int powerId) {
    for (const auto& pair : kElementPowers)
        if (pair.power == powerId) return pair.element;
    return kFallbackElement;
}

std::vector<std::unique_ptr<DBPowerInfo>> DBPowerInfo::powerListForProduct(int productId) {
    std::vector<std::unique_ptr<DBPowerInfo>> powers;
    auto product = DBProduct::getProductInfo(productId);
    powers.push_back(create(getPowerIdFoElementId(product->element)));
    if (product->extraElements == "0") return powers;
    // A part that is no number (an empty list gives one empty part) names no element.
    for (const auto& part : GameApplication::componentSeparatedByString(product->extraElements, ","))
        if (auto element = db::parseLeadingInt(part))
            powers.push_back(create(getPowerIdFoElementId(*element)));
    return powers;
}
