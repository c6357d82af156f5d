/*
 * Checks conversions from floating point to integers, and integer arithmetic, at the points where
 * plain C++ would overflow or be undefined. Each test walks tables with the expected results
 * written out, then adds single checks for rounding modes or clamping. The loops stream the input
 * into the failure message, since a row has no name.
 */
#include "platform/numbers/NumberConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Platform::MidpointRounding;
using Platform::NumberConvert;

namespace {

constexpr int32_t I32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t I32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t I64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t I64Min = std::numeric_limits<int64_t>::min();

// Casting NaN or a double outside the target range to an integer is undefined behaviour in C++, so
// NaN, both infinities and the range ends have rows here.
TEST(NumberConvert, FloatingToIntegerIsDefinedEverywhere) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Value;
        int32_t Truncated32;
        int64_t Truncated64;
        int32_t Rounded32; // halves to even
    };
    // NaN gives 0 and a value out of range gives the nearer limit. 2147483646.5 ties to the even
    // 2147483646, while -1.9 truncates to -1 but rounds to -2. 9223372036854775808.0 is 2^63, one
    // past I64Max, whereas its negative is exactly I64Min.
    const Case cases[] = {
        {std::nan(""), 0, 0, 0},
        {inf, I32Max, I64Max, I32Max},
        {-inf, I32Min, I64Min, I32Min},
        {1e30, I32Max, I64Max, I32Max},
        {-1e30, I32Min, I64Min, I32Min},
        {2147483647.9, I32Max, 2147483647, I32Max},
        {2147483647.4, I32Max, 2147483647, I32Max},
        {2147483646.5, 2147483646, 2147483646, 2147483646},
        {2147483648.0, I32Max, 2147483648LL, I32Max},
        {-2147483648.9, I32Min, -2147483648LL, I32Min},
        {-2147483649.0, I32Min, -2147483649LL, I32Min},
        {9223372036854775808.0, I32Max, I64Max, I32Max},
        {-9223372036854775808.0, I32Min, I64Min, I32Min},
        {-1.9, -1, -1, -2},
        {2.5, 2, 2, 2},
        {3.5, 3, 3, 4},
        {-2.5, -2, -2, -2},
        {-0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberConvert::SaturatingToInt32(c.Value), c.Truncated32) << c.Value;
        EXPECT_EQ(NumberConvert::SaturatingToInt64(c.Value), c.Truncated64) << c.Value;
        EXPECT_EQ(NumberConvert::RoundToInt32Saturating(c.Value), c.Rounded32) << c.Value;
    }
    // 2^52 + 1, where neighbouring doubles are 1 apart: adding 0.5 and taking the floor would tie
    // to the even neighbour and return 4503599627370498.
    EXPECT_EQ(NumberConvert::RoundToInt64Saturating(4503599627370497.0), 4503599627370497LL); // beyond 2^52
    EXPECT_EQ(NumberConvert::RoundToInt64Saturating(9.3e18), I64Max);
    // Without a mode argument 2.5 gives 2, as in the table; the mode decides from here on.
    EXPECT_EQ(NumberConvert::RoundToInt32Saturating(2.5, MidpointRounding::AwayFromZero), 3);
    EXPECT_EQ(NumberConvert::RoundToInt32Saturating(-2.5, MidpointRounding::AwayFromZero), -3);
    EXPECT_EQ(NumberConvert::RoundToInt32Saturating(-2.1, MidpointRounding::ToNegativeInfinity), -3);
    EXPECT_EQ(NumberConvert::RoundToInt32Saturating(2.1, MidpointRounding::ToPositiveInfinity), 3);
    EXPECT_EQ(NumberConvert::RoundToInt32Saturating(-2.9, MidpointRounding::ToZero), -2);
}

TEST(NumberConvert, IntegerArithmeticSaturates) {
    struct Case32 {
        char Op;
        int32_t A;
        int32_t B;
        int32_t Expected;
    };
    // I32Min * -1 is 2^31, one above I32Max. 0 - I32Min has the same result, so subtraction cannot
    // negate B first.
    const Case32 cases32[] = {
        {'+', I32Max, 1, I32Max}, {'+', I32Min, -1, I32Min}, {'+', 2, 3, 5},
        {'-', I32Min, 1, I32Min}, {'-', I32Max, -1, I32Max}, {'-', 0, I32Min, I32Max},
        {'*', 65536, 65536, I32Max}, {'*', -65536, 65536, I32Min}, {'*', I32Min, -1, I32Max},
        {'*', -7, 6, -42},
    };
    for (const Case32& c : cases32) {
        // An operator other than + and - falls through to multiplication, so a new one needs its
        // own branch.
        const int32_t r = c.Op == '+'   ? NumberConvert::SaturatingAdd(c.A, c.B)
                          : c.Op == '-' ? NumberConvert::SaturatingSubtract(c.A, c.B)
                                        : NumberConvert::SaturatingMultiply(c.A, c.B);
        EXPECT_EQ(r, c.Expected) << c.A << c.Op << c.B;
    }
    struct Case64 {
        char Op;
        int64_t A;
        int64_t B;
        int64_t Expected;
    };
    // 2^32 * 2^32 is 2^64 and -(2^40) * 2^30 is -(2^70), both out of range; 9000000000 passes 32
    // bits but still fits.
    const Case64 cases64[] = {
        {'+', I64Max, 1, I64Max}, {'+', I64Min, -1, I64Min},
        {'-', I64Min, 1, I64Min}, {'-', 0, I64Min, I64Max},
        {'*', int64_t{1} << 32, int64_t{1} << 32, I64Max}, {'*', I64Min, -1, I64Max},
        {'*', -(int64_t{1} << 40), int64_t{1} << 30, I64Min}, {'*', 3000000000LL, 3, 9000000000LL},
    };
    for (const Case64& c : cases64) {
        const int64_t r = c.Op == '+'   ? NumberConvert::SaturatingAdd(c.A, c.B)
                          : c.Op == '-' ? NumberConvert::SaturatingSubtract(c.A, c.B)
                                        : NumberConvert::SaturatingMultiply(c.A, c.B);
        EXPECT_EQ(r, c.Expected) << c.A << c.Op << c.B;
    }
    EXPECT_EQ(NumberConvert::ClampToInt32(int64_t{1} << 40), I32Max);
    EXPECT_EQ(NumberConvert::ClampToInt32(-(int64_t{1} << 40)), I32Min);
    EXPECT_EQ(NumberConvert::ClampToInt32(-5), -5);
}

} // namespace
