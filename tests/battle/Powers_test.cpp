// Powers: the fixed table between elements and powers, and the powers a dragon's elements give.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/DBPowerInfo.h"
#include "engine/log.h"

class PowersTest : public BattleFixture {
  protected:
    std::vector<int> powerIds(int productId) {
        std::vector<int> ids;
        for (const auto& power : DBPowerInfo::powerListForProduct(productId))
            ids.push_back(power->powerid);
        return ids;
    }
};

TEST_F(PowersTest, EveryElementHasOnePowerAndBack) {
    for (int element = 1; element <= 12; ++element)
        EXPECT_EQ(DBPowerInfo::getElementIdFoPowerId(DBPowerInfo::getPowerIdFoElementId(element)), element);
    EXPECT_EQ(DBPowerInfo::getPowerIdFoElementId(3), 8005);
    EXPECT_EQ(DBPowerInfo::getPowerIdFoElementId(6), 8002);
    for (int element : {0, 13, -1})
        EXPECT_EQ(DBPowerInfo::getPowerIdFoElementId(element), 8001) << element;
    for (int power : {8000, 8013, 0})
        EXPECT_EQ(DBPowerInfo::getElementIdFoPowerId(power), 1) << power;
}

TEST_F(PowersTest, ADragonsPowersFollowItsMainThenItsFurtherElements) {
    for (int id : {8001, 8003, 8005, 8012})
        addPower(id, 10);
    addDragon(3001, 3, "1,12");
    addDragon(3002, 3);
    addDragon(3003, 0, "x");
    EXPECT_EQ(powerIds(3001), (std::vector<int>{8005, 8003, 8012}));
    EXPECT_EQ(powerIds(3002), (std::vector<int>{8005}));
    // No element and a part that is no number both fall back on 8001; the part is logged.
    EXPECT_EQ(powerIds(3003), (std::vector<int>{8001, 8001}));
    EXPECT_TRUE(engine::Log::contains("Battle data: 'x' in a list of elements is no number, read as 0"));
    // A product without a catalogue row has element 0.
    EXPECT_EQ(powerIds(4040), (std::vector<int>{8001}));
    // A power without a row reads as zeros.
    auto missing = DBPowerInfo::create(8007);
    EXPECT_EQ(missing->powerid, 0);
    EXPECT_EQ(missing->power_name, "0");
}
