// The daily login bonus's state and its calendar of 20 squares.
// - The state lives in the settings store only, every write flushed at once: "lastDayCollected"
//   (squares taken in the running cycle, 0 to 19), "lastTimeCollected" (the local date of the last
//   collection as year-month-day without leading zeros, such as "2025-3-7"), "rewardMultiplier"
//   (the later cycles' multiplier; below 2 it counts as 1) and "dailyBonusIteration" (cycles
//   completed; only written).
// - One square a calendar day: a collection is possible whenever the stored date differs from
//   today's, also after the clock was set back. Missed days change nothing.
// - After the 20th square the cycle starts again at square 1 and the multiplier becomes half the
//   player's level (whole numbers).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DBDailyBonus {
  public:
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const Date&) const = default;
    };

    virtual ~DBDailyBonus() = default;
    // The square of that day; its reward is empty for a day outside the calendar.
    static std::unique_ptr<DBDailyBonus> create(int day);
    virtual bool init(int day);

    // The 20 squares: day number (as text) and reward.
    static const std::vector<std::pair<std::string, std::string>>& DailyBonusTable();

    static int getLastDayCollected();
    // One square further; after the 20th the multiplier and the cycle count change and the cycle
    // starts again.
    static void updateLastDayCollected();
    // (0, 0, 0) unless the stored text has exactly three parts.
    static Date getLastTimeCollected();
    static void updateLastTimeCollected();
    static bool isCollectPossible();
    // The cycle's step, then today's date.
    static void updateCollectDailyBonus();
    static float getRewardMultiplier();
    static void updateRewardMultiplier();
    static void updateDailyBonusIteration();
    static int getDailyBonusIteration();
    // Today's local date.
    static Date getCurrentTime();
    // The stored form of a date: "Y-M-D", no leading zeros.
    static std::string dateText(const Date& date);

    int day = 0;
    std::string reward;
};
