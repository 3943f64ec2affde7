/*
 * Works out the fighting values of one fighter, from a stored fighter or from rows the caller
 * holds. Each create call ends in an init overload: the two that take a fighter stop at the
 * defaults when it has no row, and otherwise pass on to the level overload, which does the
 * arithmetic. Power costs use the same level factor, so a cost and the stamina it is paid from
 * scale alike.
 */
#include "battle/FighterCalAttributes.h"

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "battle/ScaledValue.h"
#include "core/db/DBProduct.h"

namespace {

constexpr int kDefaultAttack = 100;
constexpr int kDefaultDefence = 70;
constexpr int kDefaultElemental = 100;
constexpr int kDefaultHp = 90;
constexpr int kDefaultAccuracy = 50;
constexpr int kDefaultMaxAccuracy = 100;

}  // namespace

FighterCalAttributes::FighterCalAttributes() = default;
FighterCalAttributes::~FighterCalAttributes() = default;

std::unique_ptr<FighterCalAttributes> FighterCalAttributes::create(int myFighterId) {
    auto values = std::make_unique<FighterCalAttributes>();
    values->init(myFighterId);
    return values;
}

std::unique_ptr<FighterCalAttributes> FighterCalAttributes::create(const DBMyFighter* fighter,
                                                                   const DBFighterAttributes* attributes,
                                                                   const DBProduct* product) {
    auto values = std::make_unique<FighterCalAttributes>();
    values->init(fighter, attributes, product);
    return values;
}

std::unique_ptr<FighterCalAttributes> FighterCalAttributes::create(const DBFighterAttributes* attributes,
                                                                   const DBProduct* product, int level) {
    auto values = std::make_unique<FighterCalAttributes>();
    values->init(attributes, product, level);
    return values;
}

// Sets numbers only; on a newly created object product stays null, so productElement gives 0.
void FighterCalAttributes::setDefaults() {
    attack = kDefaultAttack;
    defence = kDefaultDefence;
    elemental = kDefaultElemental;
    hp = kDefaultHp;
    accuracy = kDefaultAccuracy;
    maxAccuracy = kDefaultMaxAccuracy;
    stamina = 0;
}

bool FighterCalAttributes::init(int myFighterId) {
    ownedFighter_ = DBMyFighter::create(myFighterId);
    fighter = ownedFighter_.get();
    level_ = fighter->fighter_level;
    if (fighter->my_fighterid == 0) {
        setDefaults();
        return true;
    }
    // The owned members keep these rows alive for as long as the plain pointers set by the level
    // overload refer to them.
    ownedAttributes_ = DBFighterAttributes::getFighterAttributes(fighter->productid);
    ownedProduct_ = DBProduct::getProductInfo(fighter->productid);
    return init(ownedAttributes_.get(), ownedProduct_.get(), fighter->fighter_level);
}

bool FighterCalAttributes::init(const DBMyFighter* fighterRow, const DBFighterAttributes* attributeRow,
                                const DBProduct* productRow) {
    // Only the pointer is kept, so the caller's rows must outlive this object: later calls read
    // fighter and product again.
    fighter = fighterRow;
    if (!fighter || fighter->my_fighterid == 0) {
        setDefaults();
        return true;
    }
    return init(attributeRow, productRow, fighter->fighter_level);
}

bool FighterCalAttributes::init(const DBFighterAttributes* attributeRow, const DBProduct* productRow,
                                int level) {
    product = productRow;
    attributes = attributeRow;
    // fighter is left alone here. In a preview it stays null, and staminaMinusForFight falls back
    // to this level.
    level_ = level;
    const float f = DBMyFighter::levelFactorForLevel(level);
    // A dragon without an attribute row has zero base values.
    const DBFighterAttributes none;
    const DBFighterAttributes& base = attributes ? *attributes : none;
    // With a factor of 1.25, a base of 70 gives 87.5 and is stored as 87.
    attack = battle::scaled(f, base.attack);
    defence = battle::scaled(f, base.defence);
    elemental = battle::scaled(f, base.elemental);
    stamina = battle::scaled(f, base.stamina);
    // Takes base rather than attributes, so the formula gets a row of zeros instead of null.
    hp = DBMyFighter::hpCalculation(level, &base);
    // Accuracy is not scaled and starts at its maximum, unlike the defaults, which start at 50 of
    // 100.
    accuracy = base.accuracy;
    maxAccuracy = base.accuracy;
    return true;
}

int FighterCalAttributes::staminaMinusForFight(const DBPowerInfo* power) const {
    // No power costs nothing. Otherwise a factor of 1.5 on a cost of 5 gives 7.
    if (!power) return 0;
    const int level = fighter ? fighter->fighter_level : level_;
    return battle::scaled(DBMyFighter::levelFactorForLevel(level), power->stamina);
}

int FighterCalAttributes::productElement() const {
    return product ? product->element : 0;
}

UiHooks::FighterInfoValues FighterCalAttributes::fighterInfoValues(int myFighterId) {
    const auto values = create(myFighterId);
    UiHooks::FighterInfoValues shown;
    // The numbers are copied out because values and the rows it owns are gone on return.
    shown.hitPoints = values->hp;
    shown.stamina = values->stamina;
    shown.firstAccuracy = values->accuracy;
    shown.secondAccuracy = values->maxAccuracy;
    return shown;
}

void FighterCalAttributes::installFighterInfoSource() {
    UiHooks::setFighterInfoSource(&FighterCalAttributes::fighterInfoValues);
}
