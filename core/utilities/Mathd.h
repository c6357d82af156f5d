#pragma once
// Mathd: rounding and safe conversion of the decimal numbers money is computed in.
// Conversions saturate one below the integer maximum (the game treats the maximum itself
// as "too much") and drop the fraction toward zero.
#include <cstdint>

#include "platform/numbers/Decimal.h"

class Mathd {
public:
    // Toward minus infinity, as a whole decimal.
    static Platform::Decimal Floor(const Platform::Decimal& value);
    // To a whole decimal, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static Platform::Decimal Round(const Platform::Decimal& value);
    // a when a < b, else b.
    static Platform::Decimal Min(const Platform::Decimal& a, const Platform::Decimal& b);
    // 2147483646 for any value from 2147483647 up; else truncated toward zero (values below
    // the 32-bit minimum clamp to it).
    static int32_t ConvertToIntSafe(const Platform::Decimal& value);
    // The same with 9223372036854775807 -> 9223372036854775806.
    static int64_t ConvertToLongSafe(const Platform::Decimal& value);
};
