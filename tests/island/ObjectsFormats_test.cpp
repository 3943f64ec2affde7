// The object layer's own texts for durations, clocks and finish-now prices, and its element and
// upgrade rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"
#include "island/Objects.h"
#include "ui/StorePanel.h"

namespace {

// Runs the static text helpers of Objects over tables of inputs and exact results, then checks the
// element match and the next-level lookup. The products and level rows are built by hand, so no
// island is launched. Durations written in the stored form are also read back, which ties the
// writer and the reader together: a change to one must keep the seconds the other gives.
TEST(ObjectsFormats, DurationsClocksAndPricesReadAndWriteTheirOwnWay) {
    // Units add up, so a repeated 1h counts twice (3600 + 3600 = 7200), and a double space does no
    // harm. A number with no unit or an unknown one gives 0.
    const struct {
        std::string text;
        int seconds;
    } reads[] = {{"1d 2h 30m 5s", 95405}, {"2h  5m", 7500}, {"5", 0}, {"10x", 0},
                 {"1h 1h", 7200},         {"45m", 2700},    {"", 0}};
    for (const auto& r : reads)
        EXPECT_EQ(Objects::getStringTimeInSecond(r.text), r.seconds) << r.text;

    using Format = std::function<std::string(int)>;
    // A larger unit takes over only above its boundary: 3600 stays 60 minutes, and 90000 is one
    // day plus 3600, hence 1d 60m 0s. The price is one per full 180 seconds and at least 1, so 359
    // gives 1 and 360 gives 2.
    const struct {
        const char* name;
        Format format;
        std::vector<std::pair<int, std::string>> cases;
    } writes[] = {
        {"convertTimeToString",
         Objects::convertTimeToString,
         {{45, " 45s"},
          {61, " 1m 1s"},
          {3600, " 60m 0s"},
          {86400, " 24h 0s"},
          {86401, "1d 1s"},
          {90000, "1d 60m 0s"},
          {2147483647, "24855d 3h 14m 7s"},
          {-5, ""}}},
        {"convertTimeToStringSmall",
         Objects::convertTimeToStringSmall,
         {{125, " 2m 5s"}, {3605, " 1h 5s"}, {3725, " 1h 2m"}, {86700, "1d 5m"}}},
        {"convertTimeToClockString",
         Objects::convertTimeToClockString,
         {{60, "00:00:60"},
          {61, "00:01:01"},
          {3600, "00:60:00"},
          {3601, "01:00:01"},
          {360000, "100:00:00"},
          {-1, "00:00:00"}}},
        {"convertTimeToClockMinString",
         Objects::convertTimeToClockMinString,
         {{75, "01:15"}, {60, "00:60"}, {7260, "121:00"}}},
        {"convertTimeToStringToInsert",
         Objects::convertTimeToStringToInsert,
         {{45, "45s"}, {3600, "60m"}, {3605, "1h 5s"}, {90061, "1d 1h 1m 1s"}, {0, ""}}},
        {"bucksValueOfTime",
         [](int t) { return std::to_string(Objects::bucksValueOfTime(t)); },
         {{-10, "1"}, {179, "1"}, {359, "1"}, {360, "2"}, {540, "3"}}},
    };
    for (const auto& w : writes)
        for (const auto& [t, text] : w.cases)
            EXPECT_EQ(w.format(t), text) << w.name << "(" << t << ")";
    // The stored form reads back to the same seconds.
    for (int t : {45, 3600, 3605, 90061, 0, 7200, 86400})
        EXPECT_EQ(Objects::getStringTimeInSecond(Objects::convertTimeToStringToInsert(t)), t) << t;
    // The panels' clock is not the objects' clock.
    EXPECT_EQ(StorePanel::convertTimeToClockString(3600), "01:00:00");
}

// The list must be as long as the product's own elements, and each entry must be one of them. So
// 2,2 matches a product of 2 and 4, though 4 is not listed. Extra elements of "0" count as none.
TEST(ObjectsFormats, ElementListsMatchByCountAndMembers) {
    DBProduct single;
    single.element = 2;
    single.extraElements = "0";
    DBProduct two;
    two.element = 2;
    two.extraElements = "4";
    const struct {
        const DBProduct* product;
        const char* list;
        bool matches;
    } cases[] = {{&single, "2", true}, {&single, "2,2", false}, {&single, "2,3", false},
                 {&two, "4,2", true},  {&two, "2,2", true},     {&two, "2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Objects::isProductElemntId(c.product, c.list), c.matches) << c.list;
}

TEST(ObjectsFormats, TheNextLevelGivesTheUpgradeTimeAndPrice) {
    // Made with new because the object is reference counted: the release at the end gives it up.
    auto* held = new Objects();
    Objects& object = *held;
    auto row = std::make_unique<DBProductsLevel>();
    row->levelid = 2;
    row->duration = "1h 30m";
    row->price = "1,700";
    object.levelRows.push_back(std::move(row));
    object.currentLevel = 1;
    EXPECT_EQ(object.getUpdateTime(), 5400);
    EXPECT_EQ(object.getUpdatePrice(), "1,700");
    // No row holds level 3, so time and price fall back to 300 seconds and "1,5", and no upgrade
    // is possible.
    object.currentLevel = 2;
    EXPECT_EQ(object.getUpdateTime(), 300);
    EXPECT_EQ(object.getUpdatePrice(), "1,5");
    EXPECT_FALSE(object.isUpdatePossible());
    held->release();
}

}  // namespace
