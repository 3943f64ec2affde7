/*
 * Tracks how far the player is in the bonus calendar and whether today's square is still open. The
 * progress lives in the step settings, so the static methods share it and a DBDailyBonus object
 * holds just one square's day and reward. A collection first asks isCollectPossible, then calls
 * updateCollectDailyBonus, which moves the count and stamps the date.
 */
#include "goals/DBDailyBonus.h"

#include <ctime>

#include "core/GameApplication.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/StepSettings.h"
#include "engine/settings.h"

namespace {

const char* const kLastDay = "lastDayCollected";
const char* const kLastTime = "lastTimeCollected";
const char* const kMultiplier = "rewardMultiplier";
const char* const kIteration = "dailyBonusIteration";

// The cycle's keys are written by the collection's step: inside its transaction they are kept
// with the credit, and read back from it.
void storeInt(const char* key, int value) {
    db::StepSettings::setIntegerForKey(key, value);
}

// Half the player's level, whole numbers.
int halfLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid / 2 : 0;
}

}  // namespace

std::unique_ptr<DBDailyBonus> DBDailyBonus::create(int day) {
    auto bonus = std::make_unique<DBDailyBonus>();
    bonus->init(day);
    return bonus;
}

bool DBDailyBonus::init(int d) {
    day = d;
    // Cleared first, so a second init with a day outside 1 to 20 does not keep the old reward.
    reward.clear();
    for (const auto& [number, text] : DailyBonusTable())
        if (db::leadingInt(number) == d) {
            reward = text;
            break;
        }
    return true;
}

const std::vector<std::pair<std::string, std::string>>& DBDailyBonus::DailyBonusTable() {
    static const std::vector<std::pair<std::string, std::string>> table = [] {
        // Coins, experience, a free spin, food and a gem, four times over.
        const char* const rewards[] = {"1,100", "0,100", "-1,1", "3,50", "2,1"};
        std::vector<std::pair<std::string, std::string>> rows;
        for (int d = 1; d <= 20; ++d)
            rows.emplace_back(std::to_string(d), rewards[(d - 1) % 5]);
        return rows;
    }();
    return table;
}

int DBDailyBonus::getLastDayCollected() {
    return db::StepSettings::getIntegerForKey(kLastDay, 0);
}

void DBDailyBonus::updateLastDayCollected() {
    int n = getLastDayCollected();
    // A stored 19 means the 20th square is being taken now, so the count goes back to 0 and the
    // multiplier is fixed from the level at this moment. Otherwise 18 simply becomes 19.
    if (n == 19) {
        storeInt(kMultiplier, halfLevel());
        storeInt(kIteration, getDailyBonusIteration() + 1);
        n = 0;
    } else {
        n += 1;
    }
    storeInt(kLastDay, n);
}

DBDailyBonus::Date DBDailyBonus::getLastTimeCollected() {
    const std::string text = db::StepSettings::getStringForKey(kLastTime, "");
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find('-', from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    // A text never stored gives one empty part and so the zero date, which equals no real day; a
    // first collection is therefore possible.
    if (parts.size() != 3) return {};
    return {db::leadingInt(parts[0]), db::leadingInt(parts[1]), db::leadingInt(parts[2])};
}

void DBDailyBonus::updateLastTimeCollected() {
    db::StepSettings::setStringForKey(kLastTime, dateText(getCurrentTime()));
}

bool DBDailyBonus::isCollectPossible() {
    return !(getLastTimeCollected() == getCurrentTime());
}

void DBDailyBonus::updateCollectDailyBonus() {
    // Nothing here checks the date: a second call on the same day would take another square.
    updateLastDayCollected();
    updateLastTimeCollected();
}

float DBDailyBonus::getRewardMultiplier() {
    const int multiplier = db::StepSettings::getIntegerForKey(kMultiplier, 0);
    // Half of level 3 is 1 and counts as 1.0; half of level 11 gives 5.0.
    return multiplier >= 2 ? static_cast<float>(multiplier) : 1.0f;
}

void DBDailyBonus::updateRewardMultiplier() {
    storeInt(kMultiplier, halfLevel());
}

void DBDailyBonus::updateDailyBonusIteration() {
    // The end of a cycle already does this in updateLastDayCollected; calling both for one cycle
    // counts it twice.
    storeInt(kIteration, getDailyBonusIteration() + 1);
}

int DBDailyBonus::getDailyBonusIteration() {
    return db::StepSettings::getIntegerForKey(kIteration, 0);
}

DBDailyBonus::Date DBDailyBonus::getCurrentTime() {
    const struct tm* now = GameApplication::getCurrentDateAndTime();
    return {now->tm_year, now->tm_mon, now->tm_mday};
}

std::string DBDailyBonus::dateText(const Date& date) {
    // getLastTimeCollected splits this text at the dashes, so the separator and the order of the
    // parts must match there.
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}
