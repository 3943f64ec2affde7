/*
 * Checks when a challenge row counts as active, by level range or by dates, and what countdown
 * comes back with the answer. The tests build a row and a moment with two small helpers, pass both
 * to isChallengeActive, then compare its result and the seconds it writes to its last argument.
 * Malformed rows are also checked through the log, which is shared state and so is emptied before
 * counting.
 */
#include <gtest/gtest.h>

#include <string>

#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "engine/log.h"

namespace {

// Every row gets id 7, which the log check searches for. A date left at "0" is unset.
DBChallenge row(const std::string& level, const std::string& start = "0", const std::string& end = "0") {
    DBChallenge c;
    c.challengeid = 7;
    c.level = level;
    c.time_start = start;
    c.time_end = end;
    return c;
}

// A local wall-clock moment as the restore compares it.
int64_t at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    // Zeroing matters because the fields not set below, such as tm_isdst, would otherwise hold
    // garbage.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return GameApplication::getTimeFromTm(&t);
}

TEST(ChallengeActivation, ALevelRangeIncludesBothBoundsAndHasNoCountdown) {
    const struct {
        int level;
        bool active;
    } cases[] = {{5, false}, {6, true}, {10, true}, {11, false}};
    for (const auto& c : cases) {
        // Starting at -5 shows that the call really writes 0, even when the level is out of range.
        int left = -5;
        EXPECT_EQ(Challenge::isChallengeActive(row("6,10"), c.level, at(2026, 3, 1), left), c.active)
            << c.level;
        EXPECT_EQ(left, 0);
    }
}

TEST(ChallengeActivation, DatesRunFromMidnightOfTheFirstDayToTheLastSecondOfTheLast) {
    // The countdown ends at 23:59:59 on the last day, so from the first midnight it is 31 * 86400
    // - 1 = 2678399.
    const DBChallenge march = row("0", "1-3-2026", "31-3-2026");
    const struct {
        int64_t now;
        bool active;
        int left;
    } cases[] = {
        {at(2026, 2, 28, 23, 59, 59), false, 0}, {at(2026, 3, 1, 0, 0, 0), true, 2678399},
        {at(2026, 3, 31, 23, 59, 0), true, 59},  {at(2026, 3, 31, 23, 59, 59), true, 0},
        {at(2026, 4, 1, 0, 0, 0), false, 0},
    };
    for (const auto& c : cases) {
        int left = -5;
        EXPECT_EQ(Challenge::isChallengeActive(march, 1, c.now, left), c.active) << c.now;
        EXPECT_EQ(left, c.left) << c.now;
    }
    // Across the end of a month and of a year, in calendar order; three numbers are not a range.
    int left = 0;
    // The end has a smaller day number than the start (5 against 25), so comparing days before
    // months would fail here.
    const DBChallenge winter = row("1,2,3", "25-1-2027", "5-2-2027");
    EXPECT_TRUE(Challenge::isChallengeActive(winter, 1, at(2027, 1, 31), left));
    EXPECT_TRUE(Challenge::isChallengeActive(winter, 1, at(2027, 2, 1), left));
    EXPECT_FALSE(Challenge::isChallengeActive(winter, 1, at(2027, 2, 6), left));
    EXPECT_TRUE(Challenge::isChallengeActive(row("0", "20-12-2037", "10-2-2038"), 1, at(2038, 2, 1), left));
    // Noon on 1 February to the end of the 10th is nine days plus 11:59:59, or 43199 seconds.
    EXPECT_EQ(left, 9 * 86400 + 43199);
}

TEST(ChallengeActivation, TextsThatAreNotDatesOrLevelsKeepTheChallengeHiddenAndAreToldOnce) {
    engine::Log::clear();
    const DBChallenge broken[] = {row("0", "1-1-2026", "31-13-2030"), row("0", "a-b-c", "1-1-2030"), row("0"),
                                  row("x,10"), row("0", "1-1", "1-1-2030")};
    for (const DBChallenge& c : broken) {
        int left = 0;
        EXPECT_FALSE(Challenge::isChallengeActive(c, 6, at(2026, 6, 1), left))
            << c.level << " " << c.time_end;
        // The repeated call must stay false without logging again.
        EXPECT_FALSE(Challenge::isChallengeActive(c, 6, at(2026, 6, 1), left));
    }
    size_t told = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find("Challenge: challenge 7") != std::string::npos) ++told;
    // Five rows share one id yet each is reported, so ten calls give five lines.
    EXPECT_EQ(told, 5u);
    EXPECT_FALSE(Challenge::getTmFromString("31-0-2030"));
    ASSERT_TRUE(Challenge::getTmFromString("5-2-2027"));
    // struct tm counts months from 0 and years from 1900, so February 2027 reads as 1 and 127.
    EXPECT_EQ(Challenge::getTmFromString("5-2-2027")->tm_mon, 1);
    EXPECT_EQ(Challenge::getTmFromString("5-2-2027")->tm_year, 127);
}

}  // namespace
