// Amounts and durations as the player reads them on screen, and duration texts of the catalogue
// read back into seconds.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "ui/StorePanel.h"

namespace {

struct TimeCase {
    int seconds;
    // A unit is written when the remainder is strictly above its size: 3660 gives 1h and leaves
    // 60, which is not above 60 and so stays " 60s". Seconds are written even at zero, and a
    // negative duration gives an empty text.
    const char* full;
    // At most two units, switching at the exact size: 60 is already "1m 0s", and 3601 loses its
    // odd second as "1h 0m". A negative value is printed as it is, in seconds.
    const char* small;
    // Days are folded into the hours, which run past 24 and may widen past two digits: 360000 /
    // 3600 = 100. Negative input reads as zero.
    const char* clock;
    // The minutes take everything above the seconds: 86399 / 60 = 1439 with 59 left, hence
    // "1439:59".
    const char* clockSmall;
};
// The test framework finds this through the argument's type, so it must stay in that type's
// namespace; without it a failing case is printed as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class TimeFormats : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeFormats, EveryFormOfADuration) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(StorePanel::convertTimeToString(c.seconds), c.full) << c.seconds;
    EXPECT_EQ(StorePanel::convertTimeToStringSmall(c.seconds), c.small) << c.seconds;
    EXPECT_EQ(StorePanel::convertTimeToClockString(c.seconds), c.clock) << c.seconds;
    EXPECT_EQ(StorePanel::convertTimeToClockStringSmall(c.seconds), c.clockSmall) << c.seconds;
}

// A unit is written only above its threshold, and every unit after days starts with a blank.
INSTANTIATE_TEST_SUITE_P(Table, TimeFormats,
                         ::testing::Values(TimeCase{-60, "", "-60s", "00:00:00", "00:00"},
                                           TimeCase{-5, "", "-5s", "00:00:00", "00:00"},
                                           TimeCase{0, " 0s", "0s", "00:00:00", "00:00"},
                                           TimeCase{9, " 9s", "9s", "00:00:09", "00:09"},
                                           TimeCase{59, " 59s", "59s", "00:00:59", "00:59"},
                                           TimeCase{60, " 60s", "1m 0s", "00:01:00", "01:00"},
                                           TimeCase{61, " 1m 1s", "1m 1s", "00:01:01", "01:01"},
                                           TimeCase{3599, " 59m 59s", "59m 59s", "00:59:59", "59:59"},
                                           TimeCase{3600, " 60m 0s", "1h 0m", "01:00:00", "60:00"},
                                           TimeCase{3601, " 1h 1s", "1h 0m", "01:00:01", "60:01"},
                                           TimeCase{3660, " 1h 60s", "1h 1m", "01:01:00", "61:00"},
                                           TimeCase{86399, " 23h 59m 59s", "23h 59m", "23:59:59", "1439:59"},
                                           TimeCase{86400, " 24h 0s", "1d 0h", "24:00:00", "1440:00"},
                                           TimeCase{86401, "1d 1s", "1d 0h", "24:00:01", "1440:01"},
                                           TimeCase{90061, "1d 1h 1m 1s", "1d 1h", "25:01:01", "1501:01"},
                                           TimeCase{360000, "4d 4h 0s", "4d 4h", "100:00:00", "6000:00"}));

struct ValueCase {
    // 64 bits wide, since the table goes up to the largest signed value, which divided by
    // 1000000000 leaves 9223372036 before the B.
    long long value;
    const char* text;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.value;
}

class ShortAmounts : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ShortAmounts, WholeThousandsMillionsAndBillions) {
    // A suffix starts once the value has five digits in the unit below, and division cuts off the
    // rest: 9999 stays whole, 10999 / 1000 gives "10K", and 9999999 is still "9999K" while
    // 10000000 becomes "10M".
    EXPECT_EQ(StorePanel::getStringFromValue(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, ShortAmounts,
                         ::testing::Values(ValueCase{-123456, "-123456"}, ValueCase{0, "0"},
                                           ValueCase{9999, "9999"}, ValueCase{10000, "10K"},
                                           ValueCase{10999, "10K"}, ValueCase{999999, "999K"},
                                           ValueCase{9999999, "9999K"}, ValueCase{10000000, "10M"},
                                           ValueCase{12345678, "12M"}, ValueCase{9999999999LL, "9999M"},
                                           ValueCase{10000000000LL, "10B"},
                                           ValueCase{9223372036854775807LL, "9223372036B"}));

struct DurationCase {
    const char* text;
    // A signed 32-bit count: 24856 * 86400 = 2147558400 lies above 2147483647, and less 4294967296
    // it becomes -2147408896.
    int seconds;
};
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class DurationTexts : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTexts, ReadIntoSeconds) {
    // Pieces between blanks are read as a number and a unit letter, then summed: 86400 + 7200 +
    // 1800 + 5 = 95405. A repeated unit adds again, while a piece that does not fit counts as 0
    // and raises no error.
    EXPECT_EQ(StorePanel::getStringTimeInSecond(GetParam().text), GetParam().seconds)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, DurationTexts,
                         ::testing::Values(DurationCase{"1d 2h 30m 5s", 95405}, DurationCase{"45m", 2700},
                                           DurationCase{"-5m", -300}, DurationCase{"", 0},
                                           DurationCase{"10", 0},  // its last character is no unit
                                           DurationCase{"2x", 0}, DurationCase{"5", 0},
                                           DurationCase{"1d  5s", 86405},  // two blanks
                                           DurationCase{"1h 1h", 7200}, DurationCase{"xm", 0},
                                           DurationCase{" +3s", 3}, DurationCase{"12abc m", 0},
                                           DurationCase{"7hx", 0},
                                           // A sum past the 32-bit range wraps instead of failing.
                                           DurationCase{"24856d", -2147408896}));

}  // namespace
