/*
 * Keeps device time as one atomic count of ticks since 1970 in UTC, which moves only when a caller
 * sets or advances it, and converts seconds to calendar fields and back by arithmetic alone. The
 * zone offset is held apart: localTime adds it, while now and utcTime leave it out.
 */
#include "engine/clock.h"

#include <atomic>

namespace engine {
namespace {
// 2026-01-01 00:00:00 UTC: a fixed start, so that runs are repeatable unless a test sets the clock.
constexpr int64_t kDefaultEpoch = 1767225600;
std::atomic<int64_t> gTicks{kDefaultEpoch * kTicksPerSecond};
std::atomic<int64_t> gZone{0};
struct tm gShared;

// Years run from March, which puts the leap day last, so January and February count with the year
// before. For 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
// 719468 = 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out so that dividing by 365 gives the year: 135080 - 92 + 3 - 0 =
    // 134991, year 369 of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += (m <= 2);
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Plain division rounds toward zero; this rounds down, so second -1 belongs to day -1 and
    // reads 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

int64_t DeviceClock::now() {
    return floorDiv(gTicks.load(), kTicksPerSecond);
}
int64_t DeviceClock::nowMillis() {
    return floorDiv(gTicks.load() * 1000, kTicksPerSecond);
}
void DeviceClock::set(int64_t epochSeconds) {
    gTicks = epochSeconds * kTicksPerSecond;
}
void DeviceClock::move(int64_t seconds) {
    gTicks += seconds * kTicksPerSecond;
}
void DeviceClock::advanceTicks(int64_t ticks) {
    gTicks += ticks;
}
void DeviceClock::setTimeZoneOffset(int64_t seconds) {
    gZone = seconds;
}
int64_t DeviceClock::timeZoneOffset() {
    return gZone.load();
}

struct tm DeviceClock::utcTime(int64_t t) {
    struct tm r {};
    int64_t days = floorDiv(t, 86400);
    int64_t secs = t - days * 86400;
    int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    r.tm_year = static_cast<int>(y - 1900);
    r.tm_mon = static_cast<int>(m) - 1;
    r.tm_mday = static_cast<int>(d);
    r.tm_hour = static_cast<int>(secs / 3600);
    r.tm_min = static_cast<int>((secs % 3600) / 60);
    r.tm_sec = static_cast<int>(secs % 60);
    // Adding 11 keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, Wednesday.
    r.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    r.tm_yday = static_cast<int>(days - daysFromCivil(y, 1, 1));
    r.tm_isdst = 0;
    return r;
}

struct tm* DeviceClock::localTime(int64_t t) {
    // One struct serves every call, so a caller must copy the result before the next one
    // overwrites it.
    gShared = utcTime(t + gZone.load());
    gShared.tm_gmtoff = static_cast<long>(gZone.load());
    return &gShared;
}

int64_t DeviceClock::fromUtc(const struct tm& t) {
    int64_t year = static_cast<int64_t>(t.tm_year) + 1900;
    int64_t mon = t.tm_mon;
    // Months outside 0 to 11 carry into the year: -1 becomes December of the year before. Days and
    // smaller fields are simply added, so they may overflow their range too.
    year += floorDiv(mon, 12);
    mon -= floorDiv(mon, 12) * 12;
    int64_t days = daysFromCivil(year, static_cast<unsigned>(mon + 1), 1) + (t.tm_mday - 1);
    return days * 86400 + static_cast<int64_t>(t.tm_hour) * 3600 + static_cast<int64_t>(t.tm_min) * 60 +
           t.tm_sec;
}

}  // namespace engine
