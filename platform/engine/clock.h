// The device clock and local time. The clock counts virtual time: it moves with the frames and
// can be moved alone (time that passes while the game is closed).
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class DeviceClock {
  public:
    // Whole seconds since the epoch.
    static int64_t now();
    // Milliseconds since the epoch.
    static int64_t nowMillis();
    static void set(int64_t epochSeconds);
    static void move(int64_t seconds);
    // Ticks are 1/60000 s, the unit of virtual time (so 1/60 s frames and 0.01 s delays are exact).
    static void advanceTicks(int64_t ticks);

    // Offset of local time from UTC, in seconds (east positive). Defaults to 0.
    static void setTimeZoneOffset(int64_t seconds);
    static int64_t timeZoneOffset();

    // Broken-down local time in one shared structure that the next call overwrites, as the
    // platform's own call does.
    static struct tm* localTime(int64_t epochSeconds);
    static struct tm* localNow() { return localTime(now()); }
    // Broken-down UTC.
    static struct tm utcTime(int64_t epochSeconds);
    // timegm: broken-down UTC to epoch seconds, in 64-bit arithmetic (months may be out of range).
    static int64_t fromUtc(const struct tm& t);
};

constexpr int64_t kTicksPerSecond = 60000;
inline int64_t secondsToTicks(double s) {
    return static_cast<int64_t>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline double ticksToSeconds(int64_t t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

}  // namespace engine
