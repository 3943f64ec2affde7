/*
 * Parses the leading integer of a text digit by digit in 64-bit arithmetic, so that a value too
 * large for int is noticed before it is narrowed.
 */
#include "bridges/DecimalText.h"

#include <climits>
#include <cstdint>

std::optional<int> readLeadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    int64_t value = 0;
    // Negative numbers reach one further than positive ones: "-2147483648" is accepted,
    // "2147483648" is not.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after every digit, so even a very long run of digits cannot overflow the 64-bit
        // value.
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}
