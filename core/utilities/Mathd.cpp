/*
 * Passes rounding on to Decimal and caps integer conversions before the saturating call, which
 * could otherwise return the maximum itself.
 */
#include "core/utilities/Mathd.h"

using Platform::Decimal;

Decimal Mathd::Floor(const Decimal& value) { return Decimal::Floor(value); }

Decimal Mathd::Round(const Decimal& value) { return Decimal::Round(value); }

Decimal Mathd::Min(const Decimal& a, const Decimal& b) { return a < b ? a : b; }

int32_t Mathd::ConvertToIntSafe(const Decimal& value) {
    constexpr int32_t ceiling = INT32_MAX - 1;
    // 2147483646.9 is below this limit and truncates to 2147483646, the same result as the cap.
    if (value >= Decimal(INT32_MAX)) return ceiling;
    return value.ToInt32Saturating();
}

int64_t Mathd::ConvertToLongSafe(const Decimal& value) {
    constexpr int64_t ceiling = INT64_MAX - 1;
    if (value >= Decimal(INT64_MAX)) return ceiling;
    return value.ToInt64Saturating();
}
