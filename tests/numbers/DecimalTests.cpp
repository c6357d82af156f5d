/*
 * Runs tables of cases, written mostly as text, through decimal arithmetic, comparison, rounding
 * and conversion. D parses the inputs, and arithmetic results are compared as text because that
 * shows the scale (the count of decimal places), which Decimal equality ignores. On overflow the
 * Try functions return false and log nothing, while the operators log an error and saturate. A
 * LogCapture collects such lines, so it has to exist before the call it watches.
 */
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using Platform::Decimal;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::MidpointRounding;

namespace {

// Keeps the scale as written, so "1.50" stays at two places. A bad literal is reported but does
// not stop the test: the default-constructed value is returned and the case goes on.
Decimal D(const char* text) {
    Decimal d;
    EXPECT_TRUE(Decimal::TryParse(text, d)) << text;
    return d;
}

TEST(Decimal, ArithmeticMatchesReferenceResults) {
    struct Case {
        const char* A;
        char Op;
        const char* B;
        const char* Expected; // exact text, so the scale is checked too
    };
    // Addition and subtraction keep the larger scale (1.50 + 1 = 2.50) and multiplication normally
    // adds the scales (2.5 * 2 = 5.0). Division aims at the difference of the scales and takes
    // more places when that is not exact: 1.00 / 2 stays at two as 0.50, while 1 / 8 needs three.
    // The digits must fit a 96-bit integer, at most 79228162514264337593543950335, so
    // 7922816251426433759354395033.5 + 0.05 cannot be held at one place as ...033.6 and is rounded
    // to ...034 instead.
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1.50", '+', "1", "2.50"},
        {"1", '-', "0.9", "0.1"},
        {"1.0", '-', "1", "0.0"},
        {"-1", '+', "1", "0"},
        {"2.5", '*', "2", "5.0"},
        {"1.5", '*', "1.5", "2.25"},
        {"0.1", '*', "0.1", "0.01"},
        {"0.3333333333333333333333333333", '*', "3", "0.9999999999999999999999999999"},
        {"79228162514264337593543950335", '*', "0.1", "7922816251426433759354395033.5"},
        // Past 28 places the product rounds; two 32-bit mantissas past scale 47 give a plain 0.
        {"0.0000000000000001", '*', "0.0000000000001", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000001", '*', "0.0000000000000000000000000001", "0"},
        {"1.2345678901234567890123456789", '*', "1.2345678901234567890123456789", "1.5241578753238836750495351563"},
        // Sums that outgrow 96 bits drop digits, halves to even.
        {"79228162514264337593543950335", '-', "0.5", "79228162514264337593543950334"},
        {"7922816251426433759354395032.5", '+', "0.05", "7922816251426433759354395032.6"},
        {"7922816251426433759354395033.5", '+', "0.05", "7922816251426433759354395034"}, // rounding carries
        {"79228162514264337593543950335", '+', "-0.0000000000000000000000000001", "79228162514264337593543950335"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"1", '/', "8", "0.125"},
        {"10", '/', "4", "2.5"},
        {"1.00", '/', "2", "0.50"}, // exact at the natural scale: zeros kept
        {"1", '/', "0.5", "2"},
        {"100", '/', "0.01", "10000"},
        {"-7", '/', "2", "-3.5"},
        {"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000001", '/', "2", "0"},
        {"79228162514264337593543950335", '/', "79228162514264337593543950335", "1"},
        {"1", '/', "79228162514264337593543950335", "0"}, // a rounded-away quotient drops its scale
        {"12345678901234567890", '/', "0.000000001", "12345678901234567890000000000"},
        {"-0.3", '/', "1.0000000000000000000000000000", "-0.3"}, // natural scale -27, inexact
        {"10", '/', "-0.0000000000000000003742088766", "-26723043266259066608.148974091"},
    };
    for (const Case& c : cases) {
        const Decimal a = D(c.A);
        const Decimal b = D(c.B);
        Decimal r;
        bool ok = false;
        switch (c.Op) {
        case '+': ok = Decimal::TryAdd(a, b, r); break;
        case '-': ok = Decimal::TrySubtract(a, b, r); break;
        case '*': ok = Decimal::TryMultiply(a, b, r); break;
        default: ok = Decimal::TryDivide(a, b, r); break;
        }
        EXPECT_TRUE(ok) << c.A << ' ' << c.Op << ' ' << c.B;
        EXPECT_EQ(r.ToString(), c.Expected) << c.A << ' ' << c.Op << ' ' << c.B;
    }
    EXPECT_EQ((D("1") / D("3")).ToString().size(), 30u); // "0." and 28 digits
}

TEST(Decimal, OverflowSaturatesAndLogs) {
    struct Case {
        const char* A;
        char Op;
        const char* B;
        bool Negative;
        const char* Line;
    };
    // The largest value is about 7.9e28, so 1e28 * 10 is out of range.
    // -79228162514264337593543950335 - 0.5 also overflows: the exact result ends in 335.5, and
    // rounding the half to even gives 336, one past the limit.
    const Case cases[] = {
        {"10000000000000000000000000000", '*', "10", false, "Decimal overflow in multiplication; result saturated"},
        {"-10000000000000000000000000000", '*', "10", true, "Decimal overflow in multiplication; result saturated"},
        {"79228162514264337593543950335", '+', "1", false, "Decimal overflow in addition; result saturated"},
        {"-79228162514264337593543950335", '-', "0.5", true, "Decimal overflow in subtraction; result saturated"},
        {"79228162514264337593543950335", '/', "0.1", false, "Decimal overflow in division; result saturated"},
        {"-1", '/', "0.0000000000000000000000000001", false, ""}, // fits: no overflow
    };
    for (const Case& c : cases) {
        LogCapture log;
        const Decimal a = D(c.A);
        const Decimal b = D(c.B);
        const Decimal r = c.Op == '*' ? a * b : c.Op == '+' ? a + b : c.Op == '-' ? a - b : a / b;
        if (*c.Line == 0) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.A;
            continue;
        }
        EXPECT_EQ(r, c.Negative ? Decimal::MinValue : Decimal::MaxValue) << c.A << c.Op << c.B;
        EXPECT_TRUE(log.Contains(c.Line, LogLevel::Error)) << c.A << c.Op << c.B;
        Decimal quiet;
        LogCapture tryLog;
        const bool ok = c.Op == '*'   ? Decimal::TryMultiply(a, b, quiet)
                        : c.Op == '+' ? Decimal::TryAdd(a, b, quiet)
                        : c.Op == '-' ? Decimal::TrySubtract(a, b, quiet)
                                      : Decimal::TryDivide(a, b, quiet);
        EXPECT_FALSE(ok);
        // The Try form still stores the saturated value when it returns false. TryParse differs:
        // there a failure leaves the output untouched.
        EXPECT_EQ(quiet, r);
        EXPECT_EQ(tryLog.Records().size(), 0u);
    }
    LogCapture log;
    EXPECT_EQ((D("5") / Decimal::Zero).ToString(), "0");
    EXPECT_TRUE(log.Contains("Decimal division by zero; result is 0", LogLevel::Error));
}

TEST(Decimal, ComparesValuesNotRepresentations) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0"), D("0.000"));
    EXPECT_LT(D("0.1"), D("0.1000000000000000000000000001"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_LT(D("-0.0000000000000000000000000001"), Decimal::Zero);
    EXPECT_GT(Decimal::MaxValue, D("0.0000000000000000000000000001"));
    // Both sides hold the same 96-bit integer and differ only in scale, 0 against 1, so comparing
    // the integers alone would call them equal. Bringing them to one scale needs ten times the
    // left integer, which no longer fits in 96 bits.
    EXPECT_GT(Decimal::MaxValue, D("7922816251426433759354395033.5"));
    EXPECT_LT(Decimal::MinValue, D("-7922816251426433759354395033.5"));
    EXPECT_EQ(-D("2.5"), D("-2.50"));
}

TEST(Decimal, RoundingModes) {
    using F = Decimal (*)(const Decimal&);
    struct Case {
        const char* Value;
        int Decimals; // -1: whole-number helper below
        MidpointRounding Mode;
        const char* Expected;
    };
    // ToEven matters only at an exact half: 2.345 goes to 2.34, but 2.3451 is past the half and
    // goes to 2.35. Asking for more places than the value has adds no zeros, and -0.4 rounds to a
    // 0 without a sign. In the last row the half follows a 9, so the carry runs through all the
    // nines up to 2 and leaves 27 zeros.
    const Case rounds[] = {
        {"2.5", 0, MidpointRounding::ToEven, "2"},
        {"3.5", 0, MidpointRounding::ToEven, "4"},
        {"-2.5", 0, MidpointRounding::ToEven, "-2"},
        {"1.50", 0, MidpointRounding::ToEven, "2"},
        {"-0.4", 0, MidpointRounding::ToEven, "0"},
        {"2.345", 2, MidpointRounding::ToEven, "2.34"},
        {"2.3451", 2, MidpointRounding::ToEven, "2.35"},
        {"2.345", 2, MidpointRounding::AwayFromZero, "2.35"},
        {"-2.345", 2, MidpointRounding::AwayFromZero, "-2.35"},
        {"1.5", 3, MidpointRounding::ToEven, "1.5"},
        {"2.9", 0, MidpointRounding::ToZero, "2"},
        {"-2.1", 0, MidpointRounding::ToNegativeInfinity, "-3"},
        {"2.1", 0, MidpointRounding::ToPositiveInfinity, "3"},
        {"1.9999999999999999999999999995", 27, MidpointRounding::ToEven, "2.000000000000000000000000000"},
    };
    for (const Case& c : rounds) {
        EXPECT_EQ(Decimal::Round(D(c.Value), c.Decimals, c.Mode).ToString(), c.Expected) << c.Value;
    }
    EXPECT_EQ(Decimal::Round(D("2.5")).ToString(), "2");
    EXPECT_EQ(Decimal::Round(D("2.345"), 2).ToString(), "2.34");
    EXPECT_EQ(Decimal::Round(D("2.5"), MidpointRounding::AwayFromZero).ToString(), "3");

    struct Whole {
        F Fn;
        const char* Value;
        const char* Expected;
    };
    // Floor and Truncate part ways below zero: -12.9 goes down to -13 with Floor and towards zero
    // to -12 with Truncate. The scale is dropped even when nothing is cut off, so 7.000 becomes 7.
    const Whole wholes[] = {
        {&Decimal::Floor, "-12.9", "-13"},  {&Decimal::Floor, "12.9", "12"},     {&Decimal::Floor, "-12", "-12"},
        {&Decimal::Ceiling, "12.1", "13"},  {&Decimal::Ceiling, "-12.9", "-12"}, {&Decimal::Truncate, "12.9", "12"},
        {&Decimal::Truncate, "-12.9", "-12"}, {&Decimal::Truncate, "7.000", "7"},
    };
    for (const Whole& w : wholes) {
        EXPECT_EQ(w.Fn(D(w.Value)).ToString(), w.Expected) << w.Value;
    }

    LogCapture log;
    EXPECT_EQ(Decimal::Round(D("1.25"), 40).ToString(), "1.25");
    EXPECT_EQ(Decimal::Round(D("1.25"), -3).ToString(), "1");
    // One error for each place count outside the valid range. Both calls still return a value: 40
    // leaves 1.25 as it is, and -3 acts like 0 places.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(Decimal, FromBinaryKeepsSevenOrFifteenDigits) {
    struct FloatCase {
        float Value;
        const char* Expected;
    };
    // Seven significant digits are kept, counted from the first nonzero one: 16777216 has eight
    // and becomes 16777220. A magnitude too small for 28 decimal places becomes 0 and still counts
    // as a success.
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {12.34f, "12.34"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {16777216.0f, "16777220"},
        {123456789.0f, "123456800"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1e-30f, "0"},
        {1e-45f, "0"},
    };
    for (const FloatCase& c : floats) {
        bool ok = false;
        const Decimal d = Decimal::FromFloat(c.Value, &ok);
        EXPECT_TRUE(ok) << c.Value;
        EXPECT_EQ(d.ToString(), c.Expected) << c.Value;
    }
    EXPECT_EQ(Decimal::FromFloat(0.1f), D("0.1"));
    EXPECT_EQ(Decimal::FromFloat(12.34f), D("12.34"));

    struct DoubleCase {
        double Value;
        const char* Expected;
    };
    const DoubleCase doubles[] = {
        {0.1, "0.1"},
        {2147483647.9, "2147483647.9"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {1e-5, "0.00001"},
        {-1234.5, "-1234.5"},
        {7.9e28, "79000000000000000000000000000"},
    };
    for (const DoubleCase& c : doubles) {
        bool ok = false;
        const Decimal d = Decimal::FromDouble(c.Value, &ok);
        EXPECT_TRUE(ok) << c.Value;
        EXPECT_EQ(d.ToString(), c.Expected) << c.Value;
    }
    EXPECT_EQ(Decimal::FromDouble(2147483647.9), D("2147483647.9"));
    EXPECT_EQ(Decimal::FromDouble(2147483647.9).ToInt32Saturating(), 2147483647);
}

TEST(Decimal, UnrepresentableBinaryValuesSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Value;
        Decimal Expected;
    };
    // The last value is 2 to the power 96, one more than the largest Decimal. As a power of two it
    // is exact in double and in float, so the cast below does not move it back into range. NaN has
    // no nearest limit and becomes zero.
    const Case cases[] = {
        {1e30, Decimal::MaxValue},  {-1e30, Decimal::MinValue}, {inf, Decimal::MaxValue},
        {-inf, Decimal::MinValue},  {std::nan(""), Decimal::Zero}, {79228162514264337593543950336.0, Decimal::MaxValue},
    };
    for (const Case& c : cases) {
        // Starts as true, and is set to true again before the float call, so a flag the conversion
        // left alone would fail the check.
        bool ok = true;
        EXPECT_EQ(Decimal::FromDouble(c.Value, &ok), c.Expected) << c.Value;
        EXPECT_FALSE(ok) << c.Value;
        ok = true;
        EXPECT_EQ(Decimal::FromFloat(static_cast<float>(c.Value), &ok), c.Expected) << c.Value;
        EXPECT_FALSE(ok) << c.Value;
    }
    LogCapture log;
    EXPECT_EQ(Decimal::FromDouble(1e30), Decimal::MaxValue);
    EXPECT_TRUE(log.Contains("Decimal conversion of 1E+30 is out of range", LogLevel::Error));
}

TEST(Decimal, ConversionsOut) {
    struct Case {
        const char* Value;
        int32_t Int32;
        int64_t Int64;
    };
    // The fraction is cut off, so -2147483648.9 still fits as -2147483648. 3000000000 is past the
    // int32 limit and is pinned there, while int64 holds it. The int32 minimum is written as
    // -2147483647 - 1 because 2147483648 is not an int before the minus sign is applied.
    const Case cases[] = {
        {"12.9", 12, 12},
        {"-12.9", -12, -12},
        {"-2147483648.9", -2147483647 - 1, -2147483648LL},
        {"3000000000", 2147483647, 3000000000LL},
        {"-3000000000", -2147483647 - 1, -3000000000LL},
        {"9223372036854775807.9", 2147483647, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808.7", -2147483647 - 1, std::numeric_limits<int64_t>::min()},
        {"79228162514264337593543950335", 2147483647, std::numeric_limits<int64_t>::max()},
        {"-79228162514264337593543950335", -2147483647 - 1, std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D(c.Value).ToInt32Saturating(), c.Int32) << c.Value;
        EXPECT_EQ(D(c.Value).ToInt64Saturating(), c.Int64) << c.Value;
    }
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-1.5").ToDouble(), -1.5);
    EXPECT_EQ(D("0.1").ToFloat(), 0.1f);
    EXPECT_EQ(Decimal::MaxValue.ToDouble(), 7.922816251426434e28);

    EXPECT_EQ(Decimal(std::numeric_limits<int32_t>::min()).ToString(), "-2147483648");
    EXPECT_EQ(Decimal(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal(7u).ToString(), "7");
}

TEST(Decimal, TextKeepsScaleAndParsesInvariant) {
    EXPECT_EQ(D("1.50").ToString(), "1.50");
    EXPECT_EQ(Decimal::FromParts(1, 0, true, 3).ToString(), "-0.001");
    EXPECT_EQ(Decimal::FromParts(0, 0, true, 2).ToString(), "0.00");
    EXPECT_EQ(Decimal::MaxValue.ToString(), "79228162514264337593543950335");
    EXPECT_EQ(Decimal::MinValue.ToString(), "-79228162514264337593543950335");
    char buffer[Decimal::MaxTextLength];
    const Decimal smallest = Decimal::FromParts(1, 0, true, 28);
    // ToChars returns the number of characters written, and the string is built from that count
    // and not from a terminator. This text is a sign, "0." and 28 digits, 31 characters.
    EXPECT_EQ(std::string(buffer, smallest.ToChars(buffer)), "-0.0000000000000000000000000001");

    struct Case {
        const char* Text;
        const char* Expected; // nullptr: must fail
    };
    // Digits past the 28th place are rounded on all that follows them: ...15 gives 2, ...25 is an
    // exact half and stays at the even 2, but ...25 with a 1 far to its right is above the half
    // and gives 3. Text ending in 334.5 rounds down to an even value that fits, while 335.5 would
    // round to 336, past the limit, and fails. Commas between digits are skipped, but a leading
    // one is refused.
    const Case cases[] = {
        {"1.50", "1.50"},
        {"  -12.5 ", "-12.5"},
        {"+3", "3"},
        {"1,234.5", "1234.5"},
        {".5", "0.5"},
        {"5.", "5"},
        {"000.000", "0.000"},
        {"1.23456789012345678901234567890", "1.2345678901234567890123456789"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"79228162514264337593543950334.5", "79228162514264337593543950334"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250000000000000000000000000001", "0.0000000000000000000000000003"},
        {"0.00000000000000000000000000000000000000000000000000001", "0.0000000000000000000000000000"},
        {"79228162514264337593543950335.5", nullptr},
        {"79228162514264337593543950336", nullptr},
        {"100000000000000000000000000000", nullptr},
        {"", nullptr},
        {"  ", nullptr},
        {"abc", nullptr},
        {"1e5", nullptr},
        {"1.2.3", nullptr},
        {"--1", nullptr},
        {",5", nullptr},
        {"1 2", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        // A known value goes in first, so a failed parse can be shown to leave the output as it
        // was.
        Decimal d = D("42");
        const bool ok = Decimal::TryParse(c.Text, d);
        if (c.Expected == nullptr) {
            EXPECT_FALSE(ok) << '"' << c.Text << '"';
            EXPECT_EQ(d.ToString(), "42");
        } else {
            EXPECT_TRUE(ok) << '"' << c.Text << '"';
            EXPECT_EQ(d.ToString(), c.Expected) << '"' << c.Text << '"';
        }
    }
}

} // namespace
