#pragma once
// Decimal: the base-10 number the game's money is computed in. A 96-bit unsigned mantissa,
// a sign and a scale 0..28 (value = mantissa / 10^scale). Arithmetic, rounding, conversions
// and text behave exactly like the classic 128-bit decimal type the money rules were written
// against: results are exact when they fit, otherwise rounded half to even at the largest
// scale that fits in 96 bits; the scale is kept (1.50 stays "1.50"; 1.0 == 1.00).
//
// Nothing here is undefined or throws:
//  - an overflowing +, -, * or / saturates to MaxValue / MinValue and logs an error line
//    ("Decimal overflow in <op>; result saturated"); the Try forms return false instead of logging;
//  - division by zero logs "Decimal division by zero; result is 0" and gives 0;
//  - FromFloat / FromDouble of NaN give 0, of +-infinity or magnitudes >= 2^96 (about 7.9228e28)
//    give MaxValue / MinValue; they set *ok = false, or log an error line when ok is null.
#include "platform/numbers/MidpointRounding.h"

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

class Decimal {
public:
    static constexpr int MaxScale = 28;
    // Longest text ToChars writes: "-0.0000000000000000000000000001" is 31 characters.
    static constexpr std::size_t MaxTextLength = 32;

    static const Decimal Zero;
    static const Decimal One;
    static const Decimal MinusOne;
    static const Decimal MaxValue; //  79228162514264337593543950335
    static const Decimal MinValue; // -79228162514264337593543950335

    constexpr Decimal() = default;

    // Exact from any integer type (int32, uint32, int64, uint64, ...); bool and char are excluded.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    constexpr Decimal(T value) {
        if constexpr (std::is_signed_v<T>) {
            const int64_t v = static_cast<int64_t>(value);
            _negative = v < 0;
            _low = _negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        } else {
            _low = static_cast<uint64_t>(value);
        }
    }

    // The explicit float conversion: the float rounded (half to even) to 7 significant digits,
    // trailing zeros dropped, so FromFloat(0.1f) == 0.1 and FromFloat(12.34f) prints "12.34".
    // Magnitudes below about 1e-28 give 0.
    static Decimal FromFloat(float value, bool* ok = nullptr);
    // The same with 15 significant digits: FromDouble(2147483647.9) prints "2147483647.9".
    static Decimal FromDouble(double value, bool* ok = nullptr);
    // Builds a value from its parts; a scale outside 0..28 logs an error and gives 0.
    static Decimal FromParts(uint64_t low64, uint32_t high32, bool negative, int scale);

    uint64_t Low64() const { return _low; }
    uint32_t High32() const { return _high; }
    int Scale() const { return _scale; }
    // The sign bit; a zero may carry it (as in the reference type) but it never shows in text
    // or comparisons.
    bool IsNegative() const { return _negative; }
    bool IsZero() const { return _low == 0 && _high == 0; }

    // Exact or correctly rounded results; false on overflow (result = MaxValue / MinValue) or
    // division by zero (result = 0). These never log.
    static bool TryAdd(const Decimal& a, const Decimal& b, Decimal& result);
    static bool TrySubtract(const Decimal& a, const Decimal& b, Decimal& result);
    static bool TryMultiply(const Decimal& a, const Decimal& b, Decimal& result);
    static bool TryDivide(const Decimal& a, const Decimal& b, Decimal& result);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const;
    Decimal operator+() const { return *this; }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    // Compares values: 1.0 == 1.00 and 0 == -0.
    static int Compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
        const int c = Compare(a, b);
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }

    static Decimal Abs(const Decimal& value);
    // To a whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static Decimal Round(const Decimal& value);
    static Decimal Round(const Decimal& value, MidpointRounding mode);
    // To `decimals` places (0..28; outside that range it is clamped and an error is logged).
    // A value with no more places than that is returned unchanged (Round(1.5, 3) is 1.5).
    static Decimal Round(const Decimal& value, int decimals);
    static Decimal Round(const Decimal& value, int decimals, MidpointRounding mode);
    static Decimal Floor(const Decimal& value);    // toward -infinity, scale 0
    static Decimal Ceiling(const Decimal& value);  // toward +infinity, scale 0
    static Decimal Truncate(const Decimal& value); // toward zero, scale 0

    // Same arithmetic as the reference type (not always the nearest double).
    double ToDouble() const;
    float ToFloat() const;
    // Truncate toward zero, then clamp to the integer range.
    int32_t ToInt32Saturating() const;
    int64_t ToInt64Saturating() const;

    // Invariant text with the scale kept: "12.5", "-0.001", "1.50", "0.00"; a negative zero prints
    // without its sign.
    std::string ToString() const;
    // Writes the same text without allocating; returns its length (at most MaxTextLength).
    std::size_t ToChars(char* out) const;
    // Invariant parse: [white space][+|-]digits[,digits...][.digits][white space] (',' groups
    // are accepted in the whole part, no exponent). Extra digits are rounded half to even; the
    // scale is kept ("1.50" has scale 2). False, with `value` untouched, for junk or overflow.
    static bool TryParse(std::string_view text, Decimal& value);

private:
    constexpr Decimal(uint64_t low, uint32_t high, int scale, bool negative)
        : _low(low), _high(high), _scale(static_cast<uint8_t>(scale)), _negative(negative) {}

    friend class DecimalMath;

    uint64_t _low = 0;
    uint32_t _high = 0;
    uint8_t _scale = 0;
    bool _negative = false;
};

inline constexpr Decimal Decimal::Zero{};
inline constexpr Decimal Decimal::One{1};
inline constexpr Decimal Decimal::MinusOne{-1};
inline constexpr Decimal Decimal::MaxValue{~uint64_t{0}, ~uint32_t{0}, 0, false};
inline constexpr Decimal Decimal::MinValue{~uint64_t{0}, ~uint32_t{0}, 0, true};

} // namespace Platform
