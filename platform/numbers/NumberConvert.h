#pragma once
// NumberConvert: conversions and integer arithmetic that can never be undefined. Floating values
// become integers by truncation (or the chosen rounding) and clamp to the integer's range; NaN
// gives 0. Integer add / subtract / multiply clamp to the range instead of wrapping.
#include "platform/numbers/MidpointRounding.h"

#include <cstdint>

namespace Platform {

class NumberConvert {
public:
    // Toward zero: 2147483647.9 -> 2147483647, -1.9 -> -1; +-infinity and 1e30 clamp; NaN -> 0.
    static int32_t SaturatingToInt32(double value);
    static int64_t SaturatingToInt64(double value);
    // Rounded first (halves to even by default: 2.5 -> 2, 3.5 -> 4), then clamped; NaN -> 0.
    static int32_t RoundToInt32Saturating(double value, MidpointRounding mode = MidpointRounding::ToEven);
    static int64_t RoundToInt64Saturating(double value, MidpointRounding mode = MidpointRounding::ToEven);
    // The value rounded to a whole double (no clamping); NaN and infinities pass through.
    static double RoundToWhole(double value, MidpointRounding mode);

    static int32_t ClampToInt32(int64_t value);

    static int32_t SaturatingAdd(int32_t a, int32_t b);
    static int32_t SaturatingSubtract(int32_t a, int32_t b);
    static int32_t SaturatingMultiply(int32_t a, int32_t b);
    static int64_t SaturatingAdd(int64_t a, int64_t b);
    static int64_t SaturatingSubtract(int64_t a, int64_t b);
    static int64_t SaturatingMultiply(int64_t a, int64_t b);
};

} // namespace Platform
