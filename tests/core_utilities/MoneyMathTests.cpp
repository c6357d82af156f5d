/*
 * Pins the edge behaviour of money and upgrade arithmetic: Decimal to integer conversion that
 * saturates, half-to-even rounding, and the split of a percentage factor into whole levels and one
 * leftover chance. Table values go through D as text, so they reach the Decimal functions without
 * binary floating-point error. The level tests first pass a fixed draw, which makes each outcome
 * exact, and then switch to a seeded stream, where just the frequency of wins can be checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/utilities/GameUtilities.h"
#include "core/utilities/Mathd.h"
#include "platform/numbers/Decimal.h"
#include "platform/random/RandomStream.h"

using Platform::Decimal;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A bad literal
// therefore marks the test as failed, prints the text and still hands a value back to the caller.
Decimal D(const char* text) {
    Decimal value;
    EXPECT_TRUE(Decimal::TryParse(text, value)) << text;
    return value;
}

// The two ends differ: too large a value gives 2147483646, one below INT_MAX, while too small a
// value gives INT_MIN itself. In between the fraction is cut towards zero, so -12.9 becomes -12
// and not -13.
TEST(Mathd, ConvertToIntSafeSaturatesOneBelowTheMaximumAndTruncates) {
    struct Case {
        const char* Value;
        int32_t Expected;
    };
    const Case cases[] = {
        {"2147483647.9", 2147483646},
        {"1000000000000", 2147483646},
        {"2147483647", 2147483646}, // the maximum itself is "too much"
        {"2147483646.9", 2147483646},
        {"2147483646", 2147483646},
        {"2147483645.5", 2147483645},
        {"12.9", 12},
        {"-12.9", -12},
        {"0.5", 0},
        {"-0.5", 0},
        {"-2147483648", INT_MIN},
        {"-1000000000000", INT_MIN}, // below the range: clamped, never undefined
    };
    for (const Case& c : cases) EXPECT_EQ(Mathd::ConvertToIntSafe(D(c.Value)), c.Expected) << c.Value;
    EXPECT_EQ(Mathd::ConvertToIntSafe(Decimal::MaxValue), 2147483646);
    EXPECT_EQ(Mathd::ConvertToIntSafe(Decimal::FromDouble(2147483647.9)), 2147483646);
}

// The limits have to be written as text, since a double near 2^63 cannot tell 9223372036854775807
// from its neighbours. 9223372036854775805.99 is cut to ...805, which is INT64_MAX - 2 and so lies
// just under the saturated result.
TEST(Mathd, ConvertToLongSafeSaturatesOneBelowTheMaximum) {
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("9223372036854775807")), INT64_MAX - 1);
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("9223372036854775806.5")), INT64_MAX - 1);
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("100000000000000000000")), INT64_MAX - 1);
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("9223372036854775805.99")), INT64_MAX - 2);
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("-5.5")), -5);
    EXPECT_EQ(Mathd::ConvertToLongSafe(Decimal::MinValue), INT64_MIN);
    EXPECT_EQ(Mathd::ConvertToLongSafe(D("3000000000")), 3000000000LL);
}

// Ties go to the even neighbour (2.5 to 2, 3.5 to 4), but 2.51 is no tie and becomes 3. Floor goes
// towards negative infinity, so -2.5 gives -3 where cutting the fraction would give -2.
TEST(Mathd, RoundHalfToEvenFloorAndMin) {
    struct Case {
        const char* Value;
        const char* Rounded;
        const char* Floored;
    };
    const Case cases[] = {
        {"2.5", "2", "2"},   {"3.5", "4", "3"},   {"-2.5", "-2", "-3"}, {"2.51", "3", "2"},
        {"0.5", "0", "0"},   {"1.5", "2", "1"},   {"-1.5", "-2", "-2"}, {"7", "7", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathd::Round(D(c.Value)), D(c.Rounded)) << c.Value;
        EXPECT_EQ(Mathd::Floor(D(c.Value)), D(c.Floored)) << c.Value;
    }
    EXPECT_EQ(Mathd::Min(D("1.5"), D("2")), D("1.5"));
    EXPECT_EQ(Mathd::Min(D("3"), D("-2")), D("-2"));
    // Equal values: the second one (keeps its scale).
    EXPECT_EQ(Mathd::Min(D("1.0"), D("1.00")).ToString(), "1.00");
}

TEST(CalculateUpgradableLevelChance, WholeStepsAndALeftoverChance) {
    struct Case {
        float Factor;
        int Start;
        float Draw;
        int PreLevel;
        float Post;
        int Result;
    };
    // Every full 100 in the factor is one certain level and the rest is the chance of one more.
    // 250 from level 1 gives PreLevel 3 and Post 50; a draw of 50 wins level 4, a draw of 50.01
    // stays at 3.
    const Case cases[] = {
        {250.f, 1, 50.f, 3, 50.f, 4},      // a draw at the leftover chance still wins
        {250.f, 1, 50.01f, 3, 50.f, 3},
        {0.f, 5, 0.f, 5, 0.f, 6},          // a draw of exactly 0 wins even a zero chance
        {0.f, 5, 0.0001f, 5, 0.f, 5},
        {-40.f, 2, 0.f, 2, -40.f, 2},      // negative factors always give the starting level
        {-250.f, 2, 0.f, 2, -250.f, 2},
        {100.f, 0, 0.f, 1, 0.f, 2},
        {99.9f, 0, 100.f, 0, 99.9f, 0},
        {100.f, 0, 100.f, 1, 0.f, 1},
    };
    for (const Case& c : cases) {
        // No case expects -99, so an output the call forgot to write shows up as a failure.
        int pre = -99;
        float post = -99.f;
        const int level = GameUtilities::CalculateUpgradableLevelChanceWithDraw(c.Factor, c.Start, pre, post, c.Draw);
        EXPECT_EQ(pre, c.PreLevel) << c.Factor << " draw " << c.Draw;
        EXPECT_FLOAT_EQ(post, c.Post) << c.Factor;
        EXPECT_EQ(level, c.Result) << c.Factor << " draw " << c.Draw;
    }
}

TEST(CalculateUpgradableLevelChance, BrokenFactorsStayDefined) {
    int pre = 0;
    float post = 0.f;
    EXPECT_EQ(GameUtilities::CalculateUpgradableLevelChanceWithDraw(std::numeric_limits<float>::quiet_NaN(), 3, pre,
                                                                    post, 0.f),
              3);
    EXPECT_EQ(pre, 3);
    // 1e30 / 100 is far beyond an int, so the level saturates. The winning draw of 0 must not add
    // one more level on top of INT_MAX, as signed overflow is undefined.
    EXPECT_EQ(GameUtilities::CalculateUpgradableLevelChanceWithDraw(1e30f, 5, pre, post, 0.f), INT_MAX);
    EXPECT_EQ(pre, INT_MAX);
    EXPECT_EQ(GameUtilities::CalculateUpgradableLevelChanceWithDraw(250.f, INT_MAX - 1, pre, post, 0.f), INT_MAX);
}

TEST(CalculateUpgradableLevelChance, DrawsTheLeftoverChanceFromTheStream) {
    // The fixed seed makes the run repeatable. With 20000 trials at 50% the standard deviation is
    // about 0.0035, so the tolerance of 0.02 is more than five deviations wide.
    Platform::RandomStream random(1234);
    int higher = 0;
    const int trials = 20000;
    for (int i = 0; i < trials; ++i) {
        int pre = 0;
        float post = 0.f;
        const int level = GameUtilities::CalculateUpgradableLevelChance(250.f, 1, pre, post, random);
        ASSERT_TRUE(level == 3 || level == 4) << level;
        if (level == 4) ++higher;
    }
    EXPECT_NEAR(static_cast<double>(higher) / trials, 0.5, 0.02);

    int pre = 0;
    float post = 0.f;
    // This overload takes no stream, so its draw is not under the test's control and both outcomes
    // are accepted. The whole-level part and the leftover chance do not depend on the draw and are
    // checked exactly.
    const int shared = GameUtilities::CalculateUpgradableLevelChance(30.f, 2, pre, post);
    EXPECT_TRUE(shared == 2 || shared == 3);
    EXPECT_EQ(pre, 2);
    EXPECT_FLOAT_EQ(post, 30.f);
}

} // namespace
