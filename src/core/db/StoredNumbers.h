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

// Products and sums of two ints cannot leave 64 bits.
inline int clampedProduct(int64_t a, int64_t b) {
    return clampToInt(a * b);
}

inline int clampedSum(int64_t a, int64_t b) {
    return clampToInt(a + b);
}

}  // namespace db
