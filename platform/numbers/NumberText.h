#pragma once
// NumberText: numbers as invariant-culture text and back, matching the runtime the game's text
// rules were written against (its modern "shortest round-trip" formatting):
//  - Float / Double: the shortest text that parses back to the same bits, "1.5", "0.1", "-0",
//    "1E+20", "1.5E-05"; scientific when the decimal exponent is >= max(digits, 9) for floats /
//    max(digits, 17) for doubles, or below -4 (0.0001 stays fixed); "NaN", "Infinity",
//    "-Infinity" (the invariant culture's symbols).
//  - Fixed(value, n): the custom pattern "0.#..#" with n '#': the double is first cut to 15
//    significant digits (a float to 7), then rounded half away from zero to n places, trailing
//    zeros dropped: Fixed(999.96, 1) = "1000", Fixed(12.34, 1) = "12.3". A negative value that
//    rounds to zero keeps its sign, as the reference runtime does: Fixed(-0.04, 1) = "-0".
//  - Format(value, pattern): the reference runtime's numeric formats. Custom patterns with
//    0 # . , % ‰ E+0 E-0 ; 'literal' "literal" \c (e.g. "0", "0.#", "0.##", "#,0", "0.00",
//    "#,##0.00;(#,##0.00);zero"), and the standard formats F[n], N[n], E[n], G[n], P[n], R, and
//    D[n] / X[n] for integers. Precisions above 99 are cut to 99. An unsupported standard format
//    logs an error and gives the default text.
//  - Parse*: invariant, white space (space, \t \n \v \f \r) allowed around the number, trailing
//    junk rejected. Floats/doubles take [+|-]digits[,digits][.digits][(e|E)[+|-]digits], "NaN",
//    "Infinity", "-Infinity" (any case), round to nearest and give +-infinity past the range;
//    integers take [+|-]digits and fail on overflow. On failure the output is untouched.
#include "platform/numbers/Decimal.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class NumberText {
public:
    static std::string Float(float value);
    static std::string Double(double value);
    static std::string Int(int64_t value);
    static std::string UInt(uint64_t value);

    // maxDecimals is clamped to 0..99.
    static std::string Fixed(double value, int maxDecimals);
    static std::string Fixed(float value, int maxDecimals);

    static std::string Format(double value, std::string_view format);
    static std::string Format(float value, std::string_view format);
    static std::string Format(const Decimal& value, std::string_view format);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static std::string Format(T value, std::string_view format) {
        if constexpr (std::is_signed_v<T>) {
            return FormatSigned(static_cast<int64_t>(value), format, static_cast<int>(sizeof(T)));
        } else {
            return FormatUnsigned(static_cast<uint64_t>(value), format);
        }
    }

    static bool ParseFloat(std::string_view text, float& value);
    static bool ParseDouble(std::string_view text, double& value);
    static bool ParseInt32(std::string_view text, int32_t& value);
    static bool ParseInt64(std::string_view text, int64_t& value);

private:
    // byteSize: the width of the caller's type, for hexadecimal text of negative values.
    static std::string FormatSigned(int64_t value, std::string_view format, int byteSize);
    static std::string FormatUnsigned(uint64_t value, std::string_view format);
};

} // namespace Platform
