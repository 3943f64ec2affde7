// The text formats of StorePanel: short amounts, durations and clocks, and duration texts read
// back into seconds.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GameApplication.h"
#include "ui/StorePanel.h"

namespace {

std::string twoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

// The leading number of a text as the standard string-to-integer reading takes it: blanks
// skipped, an optional sign, digits up to the first other character; 0 when there is none.
// Out-of-range numbers stop at the int limits instead of being undefined.
long long leadingNumber(const std::string& text) {
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return value;
}

}  // namespace

std::string StorePanel::getStringFromValue(long long value) {
    if (value < 10000) return std::to_string(value);
    if (value < 10000000) return std::to_string(value / 1000) + "K";
    if (value < 10000000000LL) return std::to_string(value / 1000000) + "M";
    return std::to_string(value / 1000000000) + "B";
}

std::string StorePanel::convertTimeToString(int seconds) {
    // A unit is written only above its threshold; what is left stays in the smaller units, and
    // every unit after days starts with a blank even when nothing precedes it.
    std::string text;
    if (seconds > 86400) {
        text = std::to_string(seconds / 86400) + "d";
        seconds %= 86400;
    }
    if (seconds > 3600) {
        text += " " + std::to_string(seconds / 3600) + "h";
        seconds %= 3600;
    }
    if (seconds > 60) {
        text += " " + std::to_string(seconds / 60) + "m";
        seconds %= 60;
    }
    if (seconds >= 0) text += " " + std::to_string(seconds) + "s";
    return text;
}

std::string StorePanel::convertTimeToStringSmall(int seconds) {
    if (seconds < 60) return std::to_string(seconds) + "s";
    if (seconds < 3600) return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
    if (seconds < 86400)
        return std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "m";
    return std::to_string(seconds / 86400) + "d " + std::to_string(seconds % 86400 / 3600) + "h";
}

std::string StorePanel::convertTimeToClockString(int seconds) {
    if (seconds < 0) return "00:00:00";
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
}

std::string StorePanel::convertTimeToClockStringSmall(int seconds) {
    if (seconds < 0) return "00:00";
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

int StorePanel::getStringTimeInSecond(const std::string& text) {
    // Unsigned, so that a text long enough to overflow wraps instead of being undefined.
    uint64_t total = 0;
    for (const std::string& token : GameApplication::componentSeparatedByString(text, " ")) {
        if (token.size() < 2) continue;
        const long long number = leadingNumber(token.substr(0, token.size() - 1));
        switch (token.back()) {
            case 'd':
                total += static_cast<uint64_t>(number * 86400);
                break;
            case 'h':
                total += static_cast<uint64_t>(number * 3600);
                break;
            case 'm':
                total += static_cast<uint64_t>(number * 60);
                break;
            case 's':
                total += static_cast<uint64_t>(number);
                break;
            default:
                break;
        }
    }
    // The sum is a 32-bit number.
    return static_cast<int32_t>(static_cast<uint32_t>(total));
}
