// The level factor stored for owned products, and the age stages of dragons.
#include <gtest/gtest.h>

#include "core/db/DBMyProduct.h"
#include "island/Objects.h"

// Reading back is an integer division by four: 7 gives 1, 3 gives 0 and -4 gives -1. A null row
// counts as level 0.
TEST(LevelAndAge, LevelFactorIsFourTimesTheLevelAndBack) {
    EXPECT_EQ(Objects::getLevelFactor(0), 0);
    EXPECT_EQ(Objects::getLevelFactor(1), 4);
    EXPECT_EQ(Objects::getLevelFactor(4), 16);
    DBMyProduct row;
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {16, 4}, {-4, -1}};
    for (const auto& [stored, level] : cases) {
        row.my_level = stored;
        EXPECT_EQ(Objects::getProductLevel(&row), level) << stored;
    }
    EXPECT_EQ(Objects::getProductLevel(nullptr), 0);
}

// Levels 1 to 3 are stage 0 and 4 to 6 stage 1; everything else, zero and below included, is stage
// 2.
TEST(LevelAndAge, AgeStagesAndTheirSuffixes) {
    const std::pair<int, int> ages[] = {{-1, 2}, {0, 2}, {1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {40, 2}};
    for (const auto& [level, age] : ages)
        EXPECT_EQ(Objects::getAgeValue(level), age) << level;
    DBMyProduct dragon;
    // Stored as 20, read back as level 5.
    dragon.my_level = Objects::getLevelFactor(5);
    EXPECT_EQ(Objects::getAgeValue(&dragon), 1);
    // 3 / 4 is level 0, which shares stage 2 with the grown dragons.
    dragon.my_level = 3;  // an egg
    EXPECT_EQ(Objects::getAgeValue(&dragon), 2);
    EXPECT_EQ(Objects::getAgeSuffix(0), "a");
    EXPECT_EQ(Objects::getAgeSuffix(1), "b");
    EXPECT_EQ(Objects::getAgeSuffix(2), "c");
    // A stage outside 0 to 2 falls back on "b".
    EXPECT_EQ(Objects::getAgeSuffix(3), "b");
    EXPECT_EQ(Objects::getAgeSuffix(-1), "b");
}
