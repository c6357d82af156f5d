/*
 * Turns doubles into integers and does integer arithmetic so that an out-of-range result becomes
 * the nearest limit of its type. The rounding entry points first make a whole double with
 * RoundToWhole, then hand it to the truncating conversions. The 32-bit operations compute in 64
 * bits and pass through ClampToInt32, while the 64-bit ones detect overflow with compiler builtins
 * and pick the limit from the operand signs.
 */
#include "platform/numbers/NumberConvert.h"

#include <cmath>
#include <limits>

namespace Platform {

int32_t NumberConvert::SaturatingToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483647.9 passes this test and truncates to the maximum; 2^31 itself does not fit.
    if (!(value < 2147483648.0)) {
        return std::numeric_limits<int32_t>::max();
    }
    // The bound lies one below the minimum because -2147483648.9 still truncates to -2147483648.
    if (!(value > -2147483649.0)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value); // in range: truncation is defined
}

int64_t NumberConvert::SaturatingToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double; every double below it and >= -2^63 converts exactly.
    if (!(value < 9223372036854775808.0)) {
        return std::numeric_limits<int64_t>::max();
    }
    // Unlike the 32-bit test this compares with the minimum itself, since -2^63 - 1 has no double
    // of its own.
    if (!(value >= -9223372036854775808.0)) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

double NumberConvert::RoundToWhole(double value, MidpointRounding mode) {
    switch (mode) {
    case MidpointRounding::ToEven: {
        const double floor = std::floor(value);
        // For -2.5 the floor is -3 and the difference 0.5; -3 is odd, so the result is -2. An
        // infinity gives NaN here, fails both comparisons and comes back unchanged.
        const double diff = value - floor; // exact for finite doubles
        if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
            return floor + 1.0;
        }
        return floor;
    }
    case MidpointRounding::AwayFromZero: return std::round(value);
    case MidpointRounding::ToZero: return std::trunc(value);
    case MidpointRounding::ToNegativeInfinity: return std::floor(value);
    case MidpointRounding::ToPositiveInfinity: return std::ceil(value);
    }
    return value;
}

int32_t NumberConvert::RoundToInt32Saturating(double value, MidpointRounding mode) {
    return SaturatingToInt32(RoundToWhole(value, mode));
}

int64_t NumberConvert::RoundToInt64Saturating(double value, MidpointRounding mode) {
    return SaturatingToInt64(RoundToWhole(value, mode));
}

int32_t NumberConvert::ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t NumberConvert::SaturatingAdd(int32_t a, int32_t b) {
    // Widening one operand first makes the sum 64-bit, so it cannot overflow before the clamp.
    return ClampToInt32(static_cast<int64_t>(a) + b);
}

int32_t NumberConvert::SaturatingSubtract(int32_t a, int32_t b) {
    return ClampToInt32(static_cast<int64_t>(a) - b);
}

int32_t NumberConvert::SaturatingMultiply(int32_t a, int32_t b) {
    return ClampToInt32(static_cast<int64_t>(a) * b);
}

int64_t NumberConvert::SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        // A sum overflows only when both operands share a sign, so b alone tells the direction.
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

int64_t NumberConvert::SaturatingSubtract(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) {
        // A difference overflows only when the signs differ; a negative b means the result was too
        // large.
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

int64_t NumberConvert::SaturatingMultiply(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return r;
}

} // namespace Platform
