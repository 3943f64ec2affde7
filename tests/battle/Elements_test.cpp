// Elements: weights and their averages, rarity names, and the three dragons a generated opponent
// team is made of.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "BattleFixture.h"
#include "battle/DBBattleInfo.h"
#include "battle/Elements.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

using ElementTriple = std::tuple<int, int, int>;

}  // namespace

class ElementsTest : public BattleFixture {
  protected:
    // One dragon per element, product 3000 + element, so a product list names its triple.
    void elementsWithDragons(const std::vector<double>& weights) {
        for (size_t i = 0; i < weights.size(); ++i) {
            addElement(static_cast<int>(i) + 1, weights[i]);
            addDragon(3001 + static_cast<int>(i), static_cast<int>(i) + 1);
        }
    }
    // Every triple that many draws for the battle produce.
    std::set<ElementTriple> drawnTriples(int battleId) {
        addBattle(battleId, 1, "0");
        auto battle = DBBattleInfo::create(battleId);
        std::set<ElementTriple> seen;
        engine::seedRandom(5);
        for (int draw = 0; draw < 400; ++draw) {
            const auto products = Elements::getProductList(nullptr, battle.get());
            if (products.size() != 3) {
                ADD_FAILURE() << "a team of " << products.size();
                break;
            }
            seen.insert({products[0] - 3000, products[1] - 3000, products[2] - 3000});
        }
        return seen;
    }
};

TEST_F(ElementsTest, WeightsAverageOverTheMainAndTheFurtherElements) {
    addElement(1, 0.5);
    addElement(2, 1.0);
    addElement(3, 1.5);
    addElement(5, 2.0);
    Elements* elements = Elements::sharedManager();
    EXPECT_EQ(elements->factorForElement(3), 1.5);
    // No element, or one not in the list, weighs 1.0.
    for (int id : {0, -1, 4, 99})
        EXPECT_EQ(elements->factorForElement(id), 1.0) << id;
    EXPECT_EQ(elements->elementForElementId(0), nullptr);
    EXPECT_EQ(elements->elementForElementId(4), nullptr);
    ASSERT_NE(elements->elementForElementId(5), nullptr);
    EXPECT_EQ(elements->elementForElementId(5)->element_name, "Element 5");

    EXPECT_DOUBLE_EQ(elements->factorForElement(3, "0"), (1.5 + 1.0) / 2);
    EXPECT_DOUBLE_EQ(elements->factorForElement(3, "2,5"), (1.5 + 1.0 + 2.0) / 3);
    EXPECT_DOUBLE_EQ(elements->factorForElement(0, "1"), (1.0 + 0.5) / 2);
    // A part that is no number reads 0 (weight 1.0) and still counts; it is logged once.
    EXPECT_DOUBLE_EQ(elements->factorForElement(3, "x,1"), (1.5 + 1.0 + 0.5) / 3);
    EXPECT_DOUBLE_EQ(elements->factorForElement(3, ""), (1.5 + 1.0) / 2);
    EXPECT_EQ(engine::Log::count("in a list of elements is no number, read as 0"), 1u);

    // The list is the shared one until it is ended; a new one reads the table again.
    addElement(4, 3.0);
    EXPECT_EQ(Elements::sharedManager()->factorForElement(4), 1.0);
    EXPECT_EQ(Elements::create()->factorForElement(4), 3.0);
    Elements::removeElements();
    EXPECT_EQ(Elements::sharedManager()->factorForElement(4), 3.0);
}

TEST_F(ElementsTest, AnEmptyTableWeighsEveryElementOneAndMakesNoTeam) {
    addDragon(3001, 2);
    addBattle(11, 1, "0");
    auto battle = DBBattleInfo::create(11);
    EXPECT_TRUE(Elements::getProductList(nullptr, battle.get()).empty());
    EXPECT_EQ(Elements::sharedManager()->factorForElement(2), 1.0);
    EXPECT_EQ(Elements::sharedManager()->factorForElement(2, "3"), 1.0);
    EXPECT_EQ(Elements::sharedManager()->elementForElementId(2), nullptr);
    EXPECT_EQ(engine::Log::count("Elements: no elements"), 1u);
}

TEST_F(ElementsTest, RarityNames) {
    const std::pair<int, const char*> cases[] = {{2, "uncommon"},  {3, "rare"},   {4, "epic"},
                                                 {5, "legendary"}, {0, "common"}, {1, "common"},
                                                 {6, "common"},    {-3, "common"}};
    for (const auto& [rarity, name] : cases)
        EXPECT_EQ(Elements::getNameForRarity(rarity), name) << rarity;
    DBProduct product;
    product.rarity = "4";
    EXPECT_EQ(Elements::getNameForRarity(&product), "epic");
    product.rarity = "0";
    EXPECT_EQ(Elements::getNameForRarity(&product), "common");
}

TEST_F(ElementsTest, TheTargetAtBattleElevenTakesTheSevenTriplesOfWeightThree) {
    elementsWithDragons({0.5, 1.0, 1.5});
    EXPECT_EQ(drawnTriples(11),
              (std::set<ElementTriple>{
                  {1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {2, 2, 2}}));
}

TEST_F(ElementsTest, TheLastElementCapsTheTarget) {
    // At battle 61 the target would be 4.0, but three times the last weight is 3.0: every triple.
    elementsWithDragons({1.0, 1.0, 1.0});
    EXPECT_EQ(drawnTriples(61).size(), 27u);
}

TEST_F(ElementsTest, ThreeEmptyPassesStartTheTargetAgainAt3_6) {
    // 3.0, 2.9 and 2.8 find nothing; at 3.6 the triples of 3.55 qualify, and only they.
    elementsWithDragons({1.1, 1.225});
    EXPECT_EQ(drawnTriples(11), (std::set<ElementTriple>{{1, 2, 2}, {2, 1, 2}, {2, 2, 1}}));
}

TEST_F(ElementsTest, WeightsNoTargetReachesEndInTheLightestTriples) {
    elementsWithDragons({5.0, 5.0, 6.0});
    const auto seen = drawnTriples(11);
    EXPECT_EQ(seen.size(), 8u);
    for (const auto& [a, b, c] : seen)
        EXPECT_TRUE(a != 3 && b != 3 && c != 3);
    EXPECT_EQ(engine::Log::count("Elements: no three elements weigh 3.60 or less"), 1u);
}

TEST_F(ElementsTest, AnElementWithoutDragonsTakesOneOfElementTwo) {
    addElement(1, 1.0);
    addElement(2, 1.0);
    addElement(3, 1.0);
    addDragon(3002, 2);
    addBattle(11, 1, "0");
    auto battle = DBBattleInfo::create(11);
    EXPECT_EQ(Elements::getProductList(nullptr, battle.get()), (std::vector<int>{3002, 3002, 3002}));
}

TEST_F(ElementsTest, WithoutADragonOfElementTwoTheSlotIsLeftOut) {
    addElement(1, 1.0);
    addElement(2, 1.0);
    addBattle(11, 1, "0");
    addDragon(3001, 1);
    auto battle = DBBattleInfo::create(11);
    engine::seedRandom(3);
    bool shorter = false;
    for (int draw = 0; draw < 50; ++draw) {
        const auto products = Elements::getProductList(nullptr, battle.get());
        for (int id : products)
            EXPECT_EQ(id, 3001);
        shorter = shorter || products.size() < 3;
    }
    EXPECT_TRUE(shorter);
    EXPECT_TRUE(engine::Log::contains("Elements: no dragon of element 2 nor of element 2"));
}

TEST_F(ElementsTest, FactorRowsOfAPairAndAMissingOne) {
    addFactor(1, 5, 1.5);
    auto row = DBElementFactor::create(1, 5);
    EXPECT_NE(row->element_factorid, 0);
    EXPECT_EQ(row->factor, 1.5);
    // The pair is ordered: the other way round has no row.
    auto missing = DBElementFactor::create(5, 1);
    EXPECT_EQ(missing->element_factorid, 0);
    EXPECT_EQ(missing->factor, 0.0);
    EXPECT_EQ(missing->ext9, "0");
}
