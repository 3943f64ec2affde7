// What the game computes from stored numbers stays in an int's range for every pair of 64-bit
// inputs, the extremes included, with the sign the exact result has.
#include "core/db/StoredNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The two ends are not mirror images: -kMin64 does not fit in int64_t, so the table uses -kMax64
// where a sum must cancel to 0, and kMax64 with kMin64 gives -1.
constexpr int64_t kMax64 = INT64_MAX;
constexpr int64_t kMin64 = INT64_MIN;

struct Case {
    int64_t a;
    int64_t b;
    int product;
    int sum;
};

// Products and sums clamp separately: INT32_MIN with itself multiplies to 2^62, clamped to
// INT32_MAX, but adds to -2^32, clamped to INT32_MIN. In the 2^32 rows the product's size is 2^64,
// which would wrap to 0 if multiplied in 64 bits before clamping.
constexpr Case kCases[] = {
    {0, 0, 0, 0},
    {100, 7, 700, 107},
    {-3, 5, -15, 2},
    {INT32_MAX, 1, INT32_MAX, INT32_MAX},
    {INT32_MIN, 1, INT32_MIN, INT32_MIN + 1},
    {INT32_MAX, 2, INT32_MAX, INT32_MAX},
    {INT32_MIN, 2, INT32_MIN, INT32_MIN + 2},
    {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN},
    {INT32_MIN, -1, INT32_MAX, INT32_MIN},
    {kMax64, 0, 0, INT32_MAX},
    {kMax64, 1, INT32_MAX, INT32_MAX},
    {kMax64, 2, INT32_MAX, INT32_MAX},
    {kMax64, -2, INT32_MIN, INT32_MAX},
    {kMax64, kMax64, INT32_MAX, INT32_MAX},
    {kMax64, kMin64, INT32_MIN, -1},
    {kMin64, 0, 0, INT32_MIN},
    {kMin64, 1, INT32_MIN, INT32_MIN},
    {kMin64, -1, INT32_MAX, INT32_MIN},
    {kMin64, -2, INT32_MAX, INT32_MIN},
    {kMin64, kMin64, INT32_MAX, INT32_MIN},
    {kMax64, -kMax64, INT32_MIN, 0},
    {int64_t{1} << 32, int64_t{1} << 32, INT32_MAX, INT32_MAX},
    {-(int64_t{1} << 32), int64_t{1} << 32, INT32_MIN, 0},
};

TEST(StoredNumbersTest, ProductsAndSumsOfAnyTwoNumbersClampToAnIntWithTheirSign) {
    // A row lists its pair once, so both argument orders are checked here.
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(db::clampedProduct(c.a, c.b), c.product);
        EXPECT_EQ(db::clampedProduct(c.b, c.a), c.product);
        EXPECT_EQ(db::clampedSum(c.a, c.b), c.sum);
        EXPECT_EQ(db::clampedSum(c.b, c.a), c.sum);
    }
}

}  // namespace
