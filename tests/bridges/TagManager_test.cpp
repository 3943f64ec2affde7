/*
 * Pins how remote configuration text becomes ints, strings and ad search orders, and which
 * built-in value stands in when the text cannot be used. A test plants text under a key with
 * remote(), calls the static getter and compares the result. The getters hold no copy of what they
 * read, so a value planted later shows at the next call. The piggy bank getters stand apart,
 * because they return constants without calling the Java side.
 */
#include "bridges/config/TagManager.h"

#include <climits>

#include "BridgeFixture.h"

namespace {

// Vectors compare by position, so moving an id in this list fails the tests even when the set of
// ids stays the same.
const std::vector<int> kDefaultOrder = {1108, 1109, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1110, 1100};

struct IntCase {
    std::string remote;
    int expected;
};

}  // namespace

TEST_F(BridgeTest, InterstitialPercentageReadsTheLeadingNumberOrTheDefault) {
    // Parsing takes an optional sign and the leading digits, then stops: "40%" gives 40, while
    // "%40" has no leading number and gives 75. The result is not clamped to 0..100, as "-3" and
    // the two int limits show.
    const IntCase cases[] = {
        {"", 75},
        {"0", 0},
        {"100", 100},
        {"  40", 40},
        {"40%", 40},
        {"+7", 7},
        {"-3", -3},
        {"abc", 75},
        {"%40", 75},
        {"-", 75},
        {" ", 75},
        {"12abc", 12},
        {"99999999999", 75},  // does not fit an int
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        remote("InterstitialPercentage", c.remote);
        EXPECT_EQ(TagManager::getInterstitialPercentage(), c.expected) << '"' << c.remote << '"';
    }
}

TEST_F(BridgeTest, IntAccessorsAskTheirKeyEveryTime) {
    EXPECT_EQ(TagManager::getAnalyticsService(), 0);
    remote("AnalyticsService", "2");
    EXPECT_EQ(TagManager::getAnalyticsService(), 2);
    EXPECT_EQ(TagManager::getAppTrackingTransparencyPopUpType(), 0);
    remote("AppTrackingTransparencyPopUpType", "1");
    EXPECT_EQ(TagManager::getAppTrackingTransparencyPopUpType(), 1);
    EXPECT_EQ(TagManager::getIntValeForKey("anything", -4), -4);

    // Calls made earlier in the test are already recorded, so only the difference counts: two
    // reads must add two bridge calls, which a cached value would not.
    size_t asked = java::Bridge::callsOf(java::kFirebaseManager, "getRemoteConfigValue").size();
    TagManager::getAnalyticsService();
    TagManager::getAnalyticsService();
    EXPECT_EQ(java::Bridge::callsOf(java::kFirebaseManager, "getRemoteConfigValue").size(), asked + 2);
}

TEST_F(BridgeTest, TextAccessorsFallBackOnlyWhenEmpty) {
    EXPECT_EQ(TagManager::getAppTrackingTransparencyPopUpLevels(), "1,5");
    EXPECT_EQ(TagManager::getMoreAppsEnableList(), "1,2,3");
    const std::string text = TagManager::getAppTrackingTransparencyPopUpText();
    // The size and the two fragments together pin the long built-in text. 31 is the length of the
    // opening words with their trailing space.
    EXPECT_EQ(text.size(), 199u);
    EXPECT_EQ(text.substr(0, 31), "Because of privacy regulations ");
    EXPECT_NE(text.find("to you.\nThank You."), std::string::npos);

    remote("AppTrackingTransparencyPopUpLevels", "3");
    remote("MoreAppsList", "2");
    remote("AppTrackingTransparencyPopUpText", "Please?");
    EXPECT_EQ(TagManager::getAppTrackingTransparencyPopUpLevels(), "3");
    EXPECT_EQ(TagManager::getMoreAppsEnableList(), "2");
    EXPECT_EQ(TagManager::getAppTrackingTransparencyPopUpText(), "Please?");
    EXPECT_EQ(TagManager::getStringValeForKey("none", "fallback"), "fallback");
}

TEST_F(BridgeTest, AdSearchOrderFromRemoteListOrBuiltIn) {
    // Parts are split at commas and may have spaces around them. When no part is a number, as in
    // "x,y", the built-in order is returned instead of an empty list.
    const struct {
        std::string remote;
        std::vector<int> expected;
    } cases[] = {
        {"7,8", {7, 8}},        {"", kDefaultOrder},
        {"1101", {1101}},       {" 5, 6 ,x,9", {5, 6, 9}},  // a part that is no number is left out
        {"x,y", kDefaultOrder}, {",", kDefaultOrder},
    };
    for (const auto& c : cases) {
        remote("adSearchOrder", c.remote);
        EXPECT_EQ(TagManager::getAdSearchOrder(), c.expected) << '"' << c.remote << '"';
    }
    EXPECT_EQ(TagManager::getDefaultAdsSearchOrder(), kDefaultOrder);
    EXPECT_EQ(TagManager::getInterstitialAdsSearchOrder(), (std::vector<int>{2102, 2103, 2104}));
}

TEST_F(BridgeTest, PiggyBankValuesAreBuiltIn) {
    // Whatever the remote configuration holds, nothing is asked.
    java::Bridge::answer(java::kFirebaseManager, "getRemoteConfigValue", "1");
    // Cleared right before the getters, so that the final check covers these four calls alone.
    java::Bridge::clearCalls();
    EXPECT_EQ(TagManager::getPiggyBankEnableType(), 0);
    EXPECT_EQ(TagManager::getPiggyBankShowFromLevel(), 6);
    EXPECT_EQ(TagManager::getPiggyBankMinGemsValue(), 300);
    EXPECT_EQ(TagManager::getPiggyBankMaxGemsValue(), 400);
    EXPECT_TRUE(java::Bridge::calls().empty());
}
