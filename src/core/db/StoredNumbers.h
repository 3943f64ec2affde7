// Numbers the player's files hold (a level, an experience, an amount) may be as large as a damaged
// or edited file makes them: they are read clamped to an int's range, and what the game computes
// from them stays in that range too, so that the largest stored level pays the largest prize there
// is, never a negative one.
#pragma once

#include <algorithm>
#include <cstdint>

namespace db {

inline int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Any two 64-bit numbers: a result past 64 bits has its sign, so it clamps to the same end.
inline int clampedProduct(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? INT32_MAX : INT32_MIN;
    return clampToInt(product);
}

inline int clampedSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return a < 0 ? INT32_MIN : INT32_MAX;
    return clampToInt(sum);
}

}  // namespace db
