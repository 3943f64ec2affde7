/*
 * Works out the damage of one hit from the values of two fighters. Both create functions end in
 * the pointer form of init, which sets first and second; hpMinusForFight then reads these and
 * looks up the element factor. Values made from ids are owned by the object, values passed in must
 * outlive it.
 */
#include "battle/FightCalculation.h"

#include <algorithm>
#include <cmath>

#include "battle/DBPowerInfo.h"
#include "battle/Elements.h"
#include "battle/FighterCalAttributes.h"

namespace {

constexpr double kLeastDamage = 10.0;
// Held within an int whatever the shipped factors are (and NaN reads as the most).
constexpr double kMostDamage = 2147483647.0;

}  // namespace

std::unique_ptr<FightCalculation> FightCalculation::create(int firstFighterId, int secondFighterId) {
    auto calculation = std::make_unique<FightCalculation>();
    calculation->init(firstFighterId, secondFighterId);
    return calculation;
}

std::unique_ptr<FightCalculation> FightCalculation::create(const FighterCalAttributes* firstValues,
                                                           const FighterCalAttributes* secondValues) {
    auto calculation = std::make_unique<FightCalculation>();
    calculation->init(firstValues, secondValues);
    return calculation;
}

bool FightCalculation::init(int firstFighterId, int secondFighterId) {
    ownedFirst_ = FighterCalAttributes::create(firstFighterId);
    ownedSecond_ = FighterCalAttributes::create(secondFighterId);
    return init(ownedFirst_.get(), ownedSecond_.get());
}

bool FightCalculation::init(const FighterCalAttributes* firstValues,
                            const FighterCalAttributes* secondValues) {
    first = firstValues;
    second = secondValues;
    return true;
}

int FightCalculation::hpMinusForFight(int side, const DBPowerInfo* power) const {
    // With a fighter missing there is no attack to scale, so the least damage, 10, is the answer.
    if (!first || !second) return static_cast<int>(kLeastDamage);
    const FighterCalAttributes* hitter = side == 1 ? first : second;
    const int hitting =
        side == 1 ? DBPowerInfo::getElementIdFoPowerId(power ? power->powerid : 0) : second->productElement();
    const int hit = side == 1 ? second->productElement() : first->productElement();
    const auto row = DBElementFactor::create(hitting, hit);
    double factor = 1.0;
    if (row->element_factorid != 0) factor = row->factor == 0.0 ? static_cast<double>(0.1f) : row->factor;
    // Factor 1.5 with attack 33 gives 49.5, rounded to 50; factor 0.1 with attack 50 gives 5,
    // raised to 10. The product stands first in std::max so that a NaN passes through to the next
    // line.
    const double damage = std::floor(std::max(factor * hitter->attack, kLeastDamage) + 0.5);
    return damage < kMostDamage ? static_cast<int>(damage) : static_cast<int>(kMostDamage);
}
