/*
 * Pins the text that numbers turn into and the numbers that text turns into: shortest round-trip
 * text, fixed decimals, format patterns and parsing. Most tests walk tables of literal inputs and
 * outputs; one feeds random bit patterns through writing and parsing and expects the same bits
 * back. Rounding differs by route and by type, so the tables hold halves for each of them. Where a
 * bad format is passed on purpose, a log capture counts the error records.
 */
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using Platform::Decimal;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::NumberText;

namespace {

constexpr float FInf = std::numeric_limits<float>::infinity();
constexpr double DInf = std::numeric_limits<double>::infinity();

TEST(NumberText, ShortestRoundTripText) {
    struct FloatCase {
        float Value;
        const char* Expected;
    };
    // The text has just enough digits to identify the float: 123456789.0f is stored as 123456792,
    // and eight digits suffice, hence 123456790. Plain notation still holds at 1e8 and 0.0001; 1e9
    // and 1e-5 switch to an exponent of at least two digits.
    const FloatCase floats[] = {
        {1.5f, "1.5"},       {0.1f, "0.1"},          {1e20f, "1E+20"},        {1e9f, "1E+09"},
        {1e8f, "100000000"}, {16777216.0f, "16777216"}, {123456789.0f, "123456790"}, {-0.0f, "-0"},
        {0.0f, "0"},         {1.0f / 3.0f, "0.33333334"}, {3.4028235e38f, "3.4028235E+38"}, {1e-5f, "1E-05"},
        {0.0001f, "0.0001"}, {-60.0f, "-60"},         {std::nanf(""), "NaN"},   {FInf, "Infinity"},
        {-FInf, "-Infinity"},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(NumberText::Float(c.Value), c.Expected);
    }
    struct DoubleCase {
        double Value;
        const char* Expected;
    };
    // Doubles stay in plain notation longer than floats: 1e16 is written out and 1e17 is not.
    // 1.23e22 and the next double above it must give different texts, which takes 17 digits for
    // the neighbour.
    const DoubleCase doubles[] = {
        {1.5e-5, "1.5E-05"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {std::bit_cast<double>(uint64_t{0x4484D64651FE74C7}), "1.2300000000000003E+22"}, // next above 1.23e22
        {1.23e22, "1.23E+22"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.00101000000001, "100.00101000000001"},
        {-60.0, "-60"},
        {5e-324, "5E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {-DInf, "-Infinity"},
    };
    for (const DoubleCase& c : doubles) {
        EXPECT_EQ(NumberText::Double(c.Value), c.Expected);
    }
    // The minimum is written as a subtraction because 9223372036854775808 without its sign does
    // not fit a signed 64-bit literal.
    EXPECT_EQ(NumberText::Int(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(NumberText::UInt(18446744073709551615ULL), "18446744073709551615");
}

TEST(NumberText, RandomValuesRoundTripBitExactly) {
    // The fixed seed makes a failure repeatable. Random bits, unlike random values, spread over
    // the whole exponent range, including subnormals.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(random());
        // NaN is left out because its text has no room for the payload bits, so a bit comparison
        // could fail on a correct result.
        if (!std::isnan(d)) {
            double back = 0;
            const std::string text = NumberText::Double(d);
            ASSERT_TRUE(NumberText::ParseDouble(text, back)) << text;
            // Bits are compared instead of values because 0.0 == -0.0 would hide a lost sign.
            ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d)) << text;
        }
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isnan(f)) {
            float back = 0;
            const std::string text = NumberText::Float(f);
            ASSERT_TRUE(NumberText::ParseFloat(text, back)) << text;
            ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
        }
    }
}

TEST(NumberText, FixedCutsToFifteenDigitsThenRoundsHalfUp) {
    struct Case {
        double Value;
        int Decimals;
        const char* Expected;
    };
    // Decimals is an upper limit: trailing zeros are dropped, so 12.0 with 2 gives "12" and 999.96
    // with 1 rounds up to "1000". 0.1 + 0.2 is 0.30000000000000004, and the cut to 15 digits
    // leaves 0.3 although 20 decimals are asked for.
    const Case cases[] = {
        {999.96, 1, "1000"},
        {12.34, 1, "12.3"},
        {-0.04, 1, "-0"}, // a negative that rounds to zero keeps its sign, as the reference does
        {-0.0, 2, "-0"},
        {0.04, 1, "0"},
        {0.05, 1, "0.1"},
        {1.005, 2, "1.01"}, // 1.00499999999999989... is 1.00500000000000 at 15 digits
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {12.0, 2, "12"},
        {-1234567.891, 2, "-1234567.89"},
        {1e20, 1, "100000000000000000000"},
        {0.1 + 0.2, 20, "0.3"},
        {std::nan(""), 2, "NaN"},
        {DInf, 2, "Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::Fixed(c.Value, c.Decimals), c.Expected) << c.Value;
    }
    EXPECT_EQ(NumberText::Fixed(0.1f, 3), "0.1");
    // Seven digits of 16777216 are 1677722 after rounding, and the last place is filled with a
    // zero.
    EXPECT_EQ(NumberText::Fixed(16777216.0f, 0), "16777220"); // floats keep 7 digits
}

TEST(NumberText, FormatPatterns) {
    struct Case {
        double Value;
        const char* Format;
        const char* Expected;
    };
    // Custom patterns round halves away from zero (-0.5 with "0" gives -1), unlike the letter
    // formats further down. A percent sign multiplies by 100, so 0.256 becomes 25.6. Sections
    // split by semicolons are for positive, negative and zero; the negative section writes its own
    // sign, hence "(5)". A zero under "#" places leaves no digits at all.
    const Case cases[] = {
        {1234567.891, "#,0", "1,234,568"},
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-0.5, "0", "-1"},
        {0.0, "#.##", ""},
        {0.5, "#.##", ".5"},
        {-0.0, "0.00", "-0.00"},
        {0.5, "0", "1"},
        {-1234.5, "#,0.0", "-1,234.5"},
        {0.0, "0.00", "0.00"},
        {5.0, "00", "05"},
        {0.256, "0.#%", "25.6%"},
        {-5.0, "0;(0)", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"}, // rounds to zero: the zero section
        {1234.5, "0.0E+00", "1.2E+03"},
        {0.00012, "0.0e0", "1.2e-4"},
        {1234.5, "'#'0", "#1235"},
        {1234.5678, "F2", "1234.57"},
        {0.125, "F2", "0.12"}, // standard formats round the exact value, halves to even
        {2.5, "F0", "2"},
        {-0.0, "F2", "-0.00"},
        {1234.5678, "N2", "1,234.57"},
        {1234.5678, "N", "1,234.57"},
        {1234.5678, "E2", "1.23E+003"},
        {0.5, "P0", "50 %"},
        {1234.5678, "G5", "1234.6"},
        {123456789.0, "G5", "1.2346E+08"},
        {0.1, "R", "0.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::Format(c.Value, c.Format), c.Expected) << c.Value << " " << c.Format;
    }
    struct IntCase {
        int64_t Value;
        const char* Format;
        const char* Expected;
    };
    // The precision of D and X is a minimum number of digits and leaves out the sign, so -42 with
    // D5 has six characters. The comma at the end of "#,##0," divides by 1000: 1234567 becomes
    // 1234.567 and rounds to 1,235.
    const IntCase ints[] = {
        {42, "D5", "00042"}, {-42, "D5", "-00042"},   {255, "X", "FF"},         {255, "x4", "00ff"},
        {1234567, "N0", "1,234,567"}, {125, "G2", "1.3E+02"}, {1234567, "#,##0,", "1,235"}, {-7, "0.00", "-7.00"},
        {0, "#", ""},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(NumberText::Format(c.Value, c.Format), c.Expected) << c.Value << " " << c.Format;
    }
    // The argument's type sets the width of a negative hexadecimal number: 32 bits give eight
    // digits.
    EXPECT_EQ(NumberText::Format(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberText::Format(uint64_t{18446744073709551615ULL}, "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(NumberText::Format(1.5f, "0.00"), "1.50");

    struct DecimalCase {
        const char* Value;
        const char* Format;
        const char* Expected;
    };
    // Unlike the double -0.0, a decimal that rounds to zero loses its minus sign. "G" keeps the
    // trailing zero of 1.50.
    const DecimalCase decimals[] = {
        {"2.345", "F2", "2.35"}, // decimal digits are exact, so halves round away from zero
        {"1.50", "0.##", "1.5"},
        {"-0.001", "0.00", "0.00"},
        {"1234.5", "N", "1,234.50"},
        {"1.50", "G", "1.50"},
    };
    for (const DecimalCase& c : decimals) {
        Decimal d;
        ASSERT_TRUE(Decimal::TryParse(c.Value, d));
        EXPECT_EQ(NumberText::Format(d, c.Format), c.Expected) << c.Value << " " << c.Format;
    }

    // Captured only from here, so the count of 2 belongs to the next two calls: an unknown letter,
    // and "R" on an integer. Both fall back to the default text and write one error each.
    LogCapture log;
    EXPECT_EQ(NumberText::Format(1.5, "Q"), "1.5");
    EXPECT_EQ(NumberText::Format(7, "R"), "7");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A precision of any length is cut to 99, never read into an overflowing int (the sanitizer
// build stops on the overflow; the plain build checks the text).
TEST(NumberText, PrecisionsOfManyDigitsAreCutTo99) {
    Decimal money;
    ASSERT_TRUE(Decimal::TryParse("1234.5", money));
    // These exceed 32 bits, exceed the int maximum by one, and exceed 64 bits. The last is only
    // 100 behind its zeros, so the value counts and not the length.
    for (const char* digits : {"9999999999", "2147483648", "99999999999999999999999999", "00000000000000000100"}) {
        SCOPED_TRACE(digits);
        for (const char* letter : {"N", "F", "E", "G", "P", "D", "X"}) {
            const std::string format = std::string(letter) + digits;
            const std::string cut = std::string(letter) + "99";
            SCOPED_TRACE(format);
            // D and X are integer formats, so the floating and decimal values skip them.
            if (*letter != 'D' && *letter != 'X') {
                EXPECT_EQ(NumberText::Format(1234.5678, format), NumberText::Format(1234.5678, cut));
                EXPECT_EQ(NumberText::Format(0.1f, format), NumberText::Format(0.1f, cut));
                EXPECT_EQ(NumberText::Format(money, format), NumberText::Format(money, cut));
            }
            EXPECT_EQ(NumberText::Format(int64_t{-42}, format), NumberText::Format(int64_t{-42}, cut));
            EXPECT_EQ(NumberText::Format(uint32_t{42}, format), NumberText::Format(uint32_t{42}, cut));
        }
    }
    // The loop compares two results of the same formatter; this pins an absolute length, 99 digits
    // without a sign.
    EXPECT_EQ(NumberText::Format(int64_t{7}, "D9999999999").size(), 99u);
}

TEST(NumberText, ParseInvariant) {
    struct Case {
        const char* Text;
        bool Ok;
        double Expected;
    };
    // Overflow and underflow are successes that give infinity and 0. Spaces are accepted around
    // the number but not inside it, and a comma is accepted after a digit but not before the
    // first.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {"  -2.25\t", true, -2.25},
        {"+3", true, 3},
        {"1,234.5", true, 1234.5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1.5E-05", true, 1.5e-5},
        {"1e400", true, DInf},
        {"-1e400", true, -DInf},
        {"1e-400", true, 0},
        {"Infinity", true, DInf},
        {"-infinity", true, -DInf},
        {"1e", false, 0},
        {"1.2.3", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1 2", false, 0},
        {",5", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // 42 is a marker: a failed parse must leave the caller's variable as it was, so writing 0
        // on failure would be caught.
        double d = 42;
        EXPECT_EQ(NumberText::ParseDouble(c.Text, d), c.Ok) << c.Text;
        EXPECT_EQ(d, c.Ok ? c.Expected : 42) << c.Text;
    }
    // NaN has its own check because it compares unequal to itself and would fail in the table.
    double nan = 0;
    EXPECT_TRUE(NumberText::ParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    float f = 0;
    EXPECT_TRUE(NumberText::ParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the float range
    // decides.
    EXPECT_TRUE(NumberText::ParseFloat("1e39", f));
    EXPECT_EQ(f, FInf);

    struct IntCase {
        const char* Text;
        bool Ok;
        int64_t Expected;
    };
    // Both ends of the 32-bit range have a neighbour one step outside, which fails instead of
    // saturating. "1.0" fails although its value is whole.
    const IntCase ints[] = {
        {" 42 ", true, 42},         {"-2147483648", true, -2147483647LL - 1}, {"+7", true, 7},
        {"2147483648", false, 0},  {"-2147483649", false, 0},               {"1.0", false, 0},
        {"", false, 0},            {"-", false, 0},                          {"12a", false, 0},
    };
    for (const IntCase& c : ints) {
        int32_t v = 42;
        EXPECT_EQ(NumberText::ParseInt32(c.Text, v), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Ok ? c.Expected : 42) << c.Text;
    }
    int64_t big = 0;
    // The minimum has no positive counterpart in 64 bits, so its digits cannot be read as a
    // positive int64_t and then negated.
    EXPECT_TRUE(NumberText::ParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(NumberText::ParseInt64("9223372036854775808", big));
}

} // namespace
