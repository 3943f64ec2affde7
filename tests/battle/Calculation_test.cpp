// The fight calculation: a fighter's values at its level, the defaults of a fighter without a row,
// the stamina of a power and the damage of one hit.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "battle/FightCalculation.h"
#include "battle/FighterCalAttributes.h"
#include "core/db/DBProduct.h"
#include "ui/UiHooks.h"

class CalculationTest : public BattleFixture {
  protected:
    struct Values {
        int attack, defence, elemental, hp, accuracy, maxAccuracy, stamina;
        bool operator==(const Values&) const = default;
    };
    static Values valuesOf(const FighterCalAttributes& f) {
        return {f.attack, f.defence, f.elemental, f.hp, f.accuracy, f.maxAccuracy, f.stamina};
    }
    // A hitter with an attack at level 0 and an element, against a dragon of another element.
    int damage(int attack, int hitting, int hit) {
        DBFighterAttributes attributes;
        attributes.attack = attack;
        DBProduct hitter, target;
        hitter.element = hitting;
        target.element = hit;
        auto first = FighterCalAttributes::create(&attributes, &target, 0);
        auto second = FighterCalAttributes::create(&attributes, &hitter, 0);
        return FightCalculation::create(first.get(), second.get())->hpMinusForFight(2, nullptr);
    }
};

TEST_F(CalculationTest, AFighterWithoutARowFightsWithTheDefaults) {
    for (int id : {0, 404}) {
        auto values = FighterCalAttributes::create(id);
        EXPECT_EQ(valuesOf(*values), (Values{100, 70, 100, 90, 50, 100, 0})) << id;
        EXPECT_EQ(values->product, nullptr);
        EXPECT_EQ(values->attributes, nullptr);
    }
    DBMyFighter missing;
    EXPECT_EQ(valuesOf(*FighterCalAttributes::create(&missing, nullptr, nullptr)),
              (Values{100, 70, 100, 90, 50, 100, 0}));
}

TEST_F(CalculationTest, ValuesAreScaledInSinglePrecisionAndTruncated) {
    EXPECT_EQ(DBMyFighter::levelFactorForLevel(0), 1.0f);
    EXPECT_EQ(DBMyFighter::levelFactorForLevel(5), 2.5f);
    EXPECT_EQ(DBMyFighter::levelFactorForLevel(10), 4.0f);
    struct Case {
        int level, attack, defence, elemental, stamina;
        Values expected;
    } cases[] = {
        {0, 30, 20, 10, 40, {30, 20, 10, 20, 80, 80, 40}},
        {10, 25, 0, 0, 0, {100, 0, 0, 33, 80, 80, 0}},
        // 30 x 1.3f is 38.9999986, which single precision rounds to 39 (double would truncate to 38).
        {1, 38, 30, 16, 55, {49, 39, 20, 36, 80, 80, 71}},
    };
    for (const auto& c : cases) {
        DBFighterAttributes attributes;
        attributes.attack = c.attack;
        attributes.defence = c.defence;
        attributes.elemental = c.elemental;
        attributes.stamina = c.stamina;
        attributes.accuracy = 80;
        EXPECT_EQ(valuesOf(*FighterCalAttributes::create(&attributes, nullptr, c.level)), c.expected)
            << c.level;
        EXPECT_EQ(DBMyFighter::hpCalculation(c.level, &attributes), c.expected.hp) << c.level;
    }
}

TEST_F(CalculationTest, AStoredFighterIsScaledAtItsLevelFromItsDragonsRows) {
    addDragon(3001, 2);
    addAttributes(3001, 38, 30, 16, 55, 82);
    addPower(8001, 10);
    const int id = addFighter(3001, 1);
    auto values = FighterCalAttributes::create(id);
    EXPECT_EQ(valuesOf(*values), (Values{49, 39, 20, 36, 82, 82, 71}));
    ASSERT_NE(values->product, nullptr);
    EXPECT_EQ(values->product->productid, 3001);
    auto power = DBPowerInfo::create(8001);
    EXPECT_EQ(values->staminaMinusForFight(power.get()), 13);  // 10 x 1.3
    // Built from the caller's rows it refers to them.
    auto fighter = DBMyFighter::create(id);
    auto attributes = DBFighterAttributes::getFighterAttributes(3001);
    auto product = DBProduct::getProductInfo(3001);
    auto borrowed = FighterCalAttributes::create(fighter.get(), attributes.get(), product.get());
    EXPECT_EQ(borrowed->attributes, attributes.get());
    EXPECT_EQ(valuesOf(*borrowed), valuesOf(*values));
    // A dragon without an attribute row has nothing to fight with.
    addDragon(3002, 1);
    EXPECT_EQ(valuesOf(*FighterCalAttributes::create(addFighter(3002, 5))), (Values{0, 0, 0, 0, 0, 0, 0}));
    // Without a fighter row the stamina goes by the level the values were built at.
    auto preview = FighterCalAttributes::create(attributes.get(), product.get(), 10);
    EXPECT_EQ(preview->staminaMinusForFight(power.get()), 40);
    // The attribute box of a fighter shows these values once the source is installed.
    FighterCalAttributes::installFighterInfoSource();
    const auto shown = UiHooks::fighterInfoValues(id);
    EXPECT_EQ(shown.hitPoints, 36);
    EXPECT_EQ(shown.stamina, 71);
    EXPECT_EQ(shown.firstAccuracy, 82);
    EXPECT_EQ(shown.secondAccuracy, 82);
}

TEST_F(CalculationTest, DamageIsTheAttackTimesTheElementFactorAtLeastTenRoundedHalfUp) {
    addFactor(1, 5, 1.5);
    addFactor(5, 2, 0.5);
    addFactor(2, 4, 0.25);
    addFactor(4, 3, 0.0);
    struct Case {
        int attack, hitting, hit, damage;
    } cases[] = {
        {5, 1, 2, 10},                       // no factor row: 1.0, and at least 10
        {100, 1, 5, 150},                    // 1.5
        {100, 2, 4, 25},                     // 0.25
        {41, 5, 2, 21},                      // 20.5 rounds up
        {100, 4, 3, 10},                     // a stored 0 counts as 0.1
        {101, 4, 3, 10},                     // 10.1 rounds down
        {200, 4, 3, 20},  {100, 0, 5, 100},  // no element
    };
    for (const auto& c : cases)
        EXPECT_EQ(damage(c.attack, c.hitting, c.hit), c.damage)
            << c.attack << " " << c.hitting << "->" << c.hit;
}

TEST_F(CalculationTest, TheFirstFighterHitsWithItsPowersElement) {
    addFactor(1, 5, 1.5);  // 8003 is the power of element 1
    addFactor(2, 5, 0.5);
    DBFighterAttributes strong;
    strong.attack = 100;
    DBProduct forest, earth;
    forest.element = 5;
    earth.element = 2;
    auto first = FighterCalAttributes::create(&strong, &earth, 0);
    auto second = FighterCalAttributes::create(&strong, &forest, 0);
    auto calculation = FightCalculation::create(first.get(), second.get());
    DBPowerInfo fire;
    fire.powerid = 8003;
    EXPECT_EQ(calculation->hpMinusForFight(1, &fire), 150);
    // Side 2: the second (forest) hits the first (earth) with its own element; no row, 1.0.
    EXPECT_EQ(calculation->hpMinusForFight(2, &fire), 100);
    // Two fighters loaded by id: the defaults hit for their attack of 100.
    EXPECT_EQ(FightCalculation::create(0, 0)->hpMinusForFight(2, nullptr), 100);
}
