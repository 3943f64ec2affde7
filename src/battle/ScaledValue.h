// Fighting values scaled by a level factor are single-precision products truncated toward zero.
#pragma once

#include <cmath>
#include <limits>

namespace battle {

// Truncated toward zero; values beyond the int range (from absurd shipped numbers) are held at its
// ends rather than left undefined.
inline int truncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// trunc(factor x base), both in single precision.
inline int scaled(float factor, int base) {
    return truncateToInt(factor * static_cast<float>(base));
}

}  // namespace battle
