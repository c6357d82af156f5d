/*
 * Fixes the exact texts for abbreviated amounts, their long form and currency signs. An amount
 * comes with a count of extra figures, the powers of ten it already stands for; its own magnitude
 * plus that count selects a step of three figures, and the step selects the symbol or word.
 * ExtraFiguresForLevel turns a map index into such a count, and the symbol shift test chains it
 * with the formatters the way a balance display would use them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/utilities/GenericUtilities.h"

namespace {

// The number's type selects the KiloFormatNumber overload, which is why integer and float cases
// have separate structs: an int32_t stored in a float field would test the other formatter.
struct IntCase {
    int32_t Number;
    int Extra;
    const char* Expected;
};

TEST(KiloFormatNumber, IntegerAmounts) {
    // Trailing zeros are dropped, small quotients keep two decimals (1.25k, 16.78M) and those
    // above a hundred keep one (123.5k). Magnitude alone stops at M, so INT_MAX reads 2147.5M and
    // higher symbols need extra figures. 2500000 with 21 extra has 6 + 21 = 27 figures, step 9,
    // "o"; with 30 extra it would be step 12 and is held at step 10, "n".
    const IntCase cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1k"},
        {1005, 0, "1.01k"}, // 1.00499999... is 1.005 at 15 figures, then half away from zero
        {1250, 0, "1.25k"},
        {1255, 0, "1.26k"},
        {99999, 0, "100k"},
        {100000, 0, "100k"},
        {123456, 0, "123.5k"},
        {999999, 0, "1000k"}, // the thousands range never moves up to M by rounding
        {1000000, 0, "1M"},
        {1234567, 0, "1.23M"},
        {16777217, 0, "16.78M"}, // through the float grid: 16777216
        {99999999, 0, "100M"},
        {123456789, 0, "123.5M"},
        {INT_MAX, 0, "2147.5M"},
        {-1500, 0, "-1500"}, // negatives are never abbreviated
        {-1, 0, "-1"},
        {INT_MIN, 0, "-2147483648"},
        // extra figures: the number already stands for thousands, millions, ...
        {500, 3, "500k"},
        {1500, 3, "1.5M"},
        {2500000, 21, "2.5o"},
        {2500000, 30, "2.5n"}, // a step beyond the last symbol stays at "n"
        {1000, -3, "1"},
        {1000, -6, "1"},       // -3 figures: step -1, raised to 0
        {1000, INT_MAX, "1n"}, // the raised figure count saturates
        {5, INT_MIN, "5"},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(GenericUtilities::KiloFormatNumber(c.Number, c.Extra), c.Expected)
            << c.Number << " with " << c.Extra << " extra figures";
    }
}

struct FloatCase {
    float Number;
    int Extra;
    const char* Expected;
};

TEST(KiloFormatNumber, FloatAmounts) {
    // Below a thousand a float keeps one decimal. The range is chosen before rounding, so 999.96
    // becomes "1000" and not "1k". Negative amounts stay unabbreviated here too, but keep their
    // decimal, as in -1500.5.
    const FloatCase cases[] = {
        {0.f, 0, "0"},
        {12.34f, 0, "12.3"},
        {999.96f, 0, "1000"},
        {999.94f, 0, "999.9"},
        {-12.25f, 0, "-12.3"}, // half away from zero
        {0.5f, 0, "0.5"},
        {1234.5f, 0, "1.23k"},
        {1000.f, 0, "1k"},
        {99999.f, 0, "100k"},
        {123456.f, 0, "123.5k"},
        {1000000.f, 0, "1M"},
        {2500000.f, 21, "2.5o"},
        {100000000.f, 0, "100M"},
        {3e9f, 0, "3000M"},
        {-1500.5f, 0, "-1500.5"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(GenericUtilities::KiloFormatNumber(c.Number, c.Extra), c.Expected) << c.Number;
    }
    // Anything is accepted.
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(std::numeric_limits<float>::quiet_NaN(), 0), "NaN");
    // The text for infinity is left open; the call just has to return something printable.
    EXPECT_FALSE(GenericUtilities::KiloFormatNumber(std::numeric_limits<float>::infinity(), 0).empty());
}

TEST(KiloFormatNumber, IntAndFloatDifferOnlyBelowAThousand) {
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(12, 0), "12");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(12.5f, 0), "12.5");
    // From a thousand up both overloads must agree. 123456789 has no exact float, the cast gives
    // 123456792, but one decimal hides the difference. The 3 extra figures lift each symbol one
    // step, so 1000 reads "1M" both ways.
    for (int n : {1000, 1005, 99999, 123456, 999999, 1234567, 123456789}) {
        EXPECT_EQ(GenericUtilities::KiloFormatNumber(n, 3),
                  GenericUtilities::KiloFormatNumber(static_cast<float>(n), 3))
            << n;
    }
}

TEST(LongFormatNumber, ValueWordAndSymbol) {
    EXPECT_EQ(GenericUtilities::LongFormatNumber(2500000.f, 0), "2.5 Million (M)");
    // Step 0 has an empty word and an empty symbol, while the spaces and brackets around them
    // stay. That explains the double space and the "()".
    EXPECT_EQ(GenericUtilities::LongFormatNumber(750.f, 0), "750  ()");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(1234.5f, 0), "1.23 Thousand (k)");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(123456789.f, 0), "123.5 Million (M)");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(250000.f, 0), "250 Thousand (k)");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(750.f, 3), "750 Thousand (k)");
    // The decimals follow the number's own size, not the lifted unit: 12.25 is below a thousand,
    // so it gets one decimal and rounds half away from zero to 12.3, although the word is Million.
    EXPECT_EQ(GenericUtilities::LongFormatNumber(12.25f, 6), "12.3 Million (M)");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(2500000.f, 60), "2.5 Nonillion (n)");
}

TEST(KiloFormatInfo, ReportsTheFloatFormattersChoice) {
    struct Case {
        float Number;
        int Extra;
        int Figures;
        int Decimals;
        double Divided;
    };
    // Figures include the extra count, but the division uses the number's own magnitude alone.
    // 250000 with 3 extra reports 3 + 3 = 6 figures and is still divided by 1000, giving 250.
    const Case cases[] = {
        {500.f, 0, 0, 0, 500.0},         {1234.5f, 0, 3, 2, 1.2345},      {250000.f, 3, 6, 1, 250.0},
        {2500000.f, 0, 6, 2, 2.5},       {200000000.f, 3, 9, 1, 200.0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, a value no case expects, so one that is left unwritten fails
        // the comparison.
        int figures = -1, decimals = -1;
        double divided = -1.0;
        GenericUtilities::GetKiloFormatInfo(c.Number, c.Extra, figures, decimals, divided);
        EXPECT_EQ(figures, c.Figures) << c.Number;
        EXPECT_EQ(decimals, c.Decimals) << c.Number;
        EXPECT_NEAR(divided, c.Divided, 1e-6) << c.Number;
    }
}

// The step is the figure count divided by 3 and held within 0 to 10: 29 gives step 9 and "o", 30
// gives step 10 and "n", and everything higher stays there. Negative counts end at step 0, down to
// INT_MIN.
TEST(NumberSymbols, StepOfAFigureCount) {
    EXPECT_EQ(GenericUtilities::SymbolMaxCount, 11);
    EXPECT_EQ(GenericUtilities::MaxStartingSymbolIndex, 7);
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(0), "");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(2), "");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(3), "k");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(-2), "");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(-3), "");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(INT_MIN), "");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(29), "o");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(30), "n");
    EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(INT_MAX), "n");
    EXPECT_EQ(GenericUtilities::GetTextForLongFormat(9), "Billion");
    EXPECT_EQ(GenericUtilities::GetTextForLongFormat(99), "Nonillion");
    // Case carries meaning in this list: "q" and "Q" are steps 5 and 6, "s" and "S" steps 7 and 8.
    // Its length has to match SymbolMaxCount.
    const char* symbols[] = {"", "k", "M", "B", "t", "q", "Q", "s", "S", "o", "n"};
    for (int step = 0; step < 11; ++step) {
        // step * 3 + 1 is the middle of the three figure counts that share a symbol, for example 4
        // out of 3, 4 and 5 for "k".
        EXPECT_EQ(GenericUtilities::GetSymbolForKiloFormat(step * 3 + 1), symbols[step]);
    }
}

// The shift is three figures per level, held at index 7 and so at 21. Since magnitude alone adds
// at most two steps (M), a shifted amount reaches step 7 + 2 = 9, "o", and stays inside the symbol
// list.
TEST(SymbolShift, LaterMapsCountInLargerUnits) {
    // Off, discarded or a negative index: no shift.
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(5, false), 0);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(5, true, true), 0);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(-1, true), 0);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(0, true), 0);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(1, true), 3);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(7, true), 21);
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(40, true), 21); // capped at the highest starting symbol
    EXPECT_EQ(GenericUtilities::ExtraFiguresForLevel(INT_MAX, true), 21);

    EXPECT_EQ(GenericUtilities::StartingSymbolIndexForLevel(4, false), 0);
    EXPECT_EQ(GenericUtilities::StartingSymbolIndexForLevel(-3, true), 0);
    EXPECT_EQ(GenericUtilities::StartingSymbolIndexForLevel(4, true), 4);
    EXPECT_EQ(GenericUtilities::StartingSymbolIndexForLevel(12, true), 7);

    // The same balance reads one symbol higher per map.
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(1500, GenericUtilities::ExtraFiguresForLevel(0, true)), "1.5k");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(1500, GenericUtilities::ExtraFiguresForLevel(1, true)), "1.5M");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(1500, GenericUtilities::ExtraFiguresForLevel(2, true)), "1.5B");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(123, GenericUtilities::ExtraFiguresForLevel(4, true)), "123t");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(2500000, GenericUtilities::ExtraFiguresForLevel(9, true)), "2.5o");
    EXPECT_EQ(GenericUtilities::KiloFormatNumber(12.5f, GenericUtilities::ExtraFiguresForLevel(3, true)), "12.5B");
    EXPECT_EQ(GenericUtilities::LongFormatNumber(5000.f, GenericUtilities::ExtraFiguresForLevel(1, true)),
              "5 Million (M)");
}

// A scoped enum does not convert to int by itself, so the calls below compile just because
// CurrencyType accepts enum types directly. The numeric values must match the integer codes tested
// first.
enum class TestMoneyType { None = 0, Dollar = 1, Euro = 2, Pound = 3, Yen = 4 };

TEST(CurrencyType, SignsOfEachMoneyType) {
    EXPECT_EQ(GenericUtilities::CurrencyType(0), "");
    EXPECT_EQ(GenericUtilities::CurrencyType(1), "$");
    // The escaped and the literal euro sign must give the same bytes, which also shows that the
    // compiler reads this source with the right encoding.
    EXPECT_EQ(GenericUtilities::CurrencyType(2), "\u20AC");
    EXPECT_EQ(GenericUtilities::CurrencyType(2), "€");
    EXPECT_EQ(GenericUtilities::CurrencyType(3), "£");
    EXPECT_EQ(GenericUtilities::CurrencyType(4), "¥");
    // Codes outside 0 to 4 fall back to the dollar sign, whereas 0 is a valid code that means no
    // sign.
    EXPECT_EQ(GenericUtilities::CurrencyType(5), "$");
    EXPECT_EQ(GenericUtilities::CurrencyType(-1), "$");
    // The configuration's enumeration is taken as it is.
    EXPECT_EQ(GenericUtilities::CurrencyType(TestMoneyType::Euro), "€");
    EXPECT_EQ(GenericUtilities::CurrencyType(TestMoneyType::None), "");
    EXPECT_EQ(std::string(GenericUtilities::CurrencyType(TestMoneyType::Pound)) +
                  GenericUtilities::KiloFormatNumber(1250, 0),
              "£1.25k");
}

} // namespace
