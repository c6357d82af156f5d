/*
 * Checks lookups in short tables that must also answer past their last entry: number tables go on
 * by their last step, text tables wrap round, and the reverse searches turn a value back into an
 * index by the same rule. The price lookup gives the continued value only where it is a real
 * price, and a marker that nobody can pay otherwise. The last tests cover neighbouring helpers for
 * mapping, rotations, ranges and text. No data is shared between the tests. Where log lines count,
 * a LogCapture is opened before the calls it is to see.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Quaternion;

namespace {

TEST(GetContinousData, IntTablesContinueTheirLastStep) {
    const std::vector<int> prices{10, 20, 35};
    struct Case {
        int Index;
        int Expected;
    };
    // Past the end the result is the last entry plus the last step for each index beyond it: the
    // step is 35 - 20 = 15, so index 5 gives 35 + 3 * 15 = 80. The earlier step of 10 plays no
    // part. Below 0 there is no continuation, and the first entry is read.
    const Case cases[] = {{0, 10}, {2, 35}, {3, 50}, {5, 80}, {-1, 10}, {INT_MIN, 10}};
    for (const Case& c : cases) EXPECT_EQ(GenericUtilities::GetContinousData(prices, c.Index), c.Expected) << c.Index;

    // Two entries are the fewest that have a step: here 2, so index 4 gives 6 + 3 * 2 = 12.
    const std::vector<int> pair{4, 6};
    EXPECT_EQ(GenericUtilities::GetContinousData(pair, -3), 4);
    EXPECT_EQ(GenericUtilities::GetContinousData(pair, 4), 12);

    // One entry has no step to repeat, so it answers for every index asked here, even the largest.
    const std::vector<int> single{7};
    EXPECT_EQ(GenericUtilities::GetContinousData(single, 9), 7);
    EXPECT_EQ(GenericUtilities::GetContinousData(single, INT_MAX), 7);

    // A falling table goes on falling through zero: 50 + 4 * -50 = -150. The plain lookup does not
    // hold the result at 0; refusing a negative price is left to PriceFromTable.
    const std::vector<int> falling{100, 50};
    EXPECT_EQ(GenericUtilities::GetContinousData(falling, 5), -150);
}

TEST(PriceFromTable, ATableThatGivesNoRealPriceMakesNothingFree) {
    constexpr int Unbuyable = GenericUtilities::UnbuyablePrice;
    struct Case {
        const char* Name;
        std::vector<int> Table;
        int Index;
        int Expected;
    };
    // A stored 0 is a price and stays 0, while an empty table or a negative result must give the
    // marker, since 0 would hand the item out free. NearTop runs out of the int range and has to
    // end one below the marker, so a huge price is still told apart from no price.
    const Case cases[] = {
        {"PricesA", {10, 20, 35}, 3, 50},
        {"PricesB", {0, 5}, 0, 0},                             // free by design
        {"Empty", {}, 0, Unbuyable},
        {"Negative", {100, INT_MIN, 300}, 1, Unbuyable},
        {"Falling", {100, 50}, 5, Unbuyable},                  // continued below 0
        {"NearTop", {INT_MAX - 10, INT_MAX}, 5, Unbuyable - 1}, // a real price stays payable
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Asked every frame: one line per table, not per call.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(GenericUtilities::PriceFromTable(c.Table, c.Index, c.Name), c.Expected) << c.Name;
    }
    // Empty, Negative and Falling are each asked three times and say one line each. The other
    // three tables stay silent.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Price table Empty is empty", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Price table Negative gives a negative price", LogLevel::Error));
}

TEST(GetContinousData, IntContinuationSaturatesInsteadOfWrapping) {
    // Index 5 lies four steps past the last entry, which is already INT_MAX, so adding 4 * 10 in
    // 32 bits would wrap to a negative number. The table below does the same at the bottom with a
    // step of -5.
    const std::vector<int> nearTop{INT_MAX - 10, INT_MAX};
    EXPECT_EQ(GenericUtilities::GetContinousData(nearTop, 5), INT_MAX);
    const std::vector<int> nearBottom{INT_MIN + 5, INT_MIN};
    EXPECT_EQ(GenericUtilities::GetContinousData(nearBottom, 10), INT_MIN);
    // The step itself does not fit in 32 bits.
    const std::vector<int> wide{-2000000000, 2000000000};
    // The step is 4000000000, so even the subtraction of the two entries needs a wider type. The
    // sum of 6000000000 is then held at INT_MAX.
    EXPECT_EQ(GenericUtilities::GetContinousData(wide, 2), INT_MAX);
    const std::vector<int> steep{0, 2};
    EXPECT_EQ(GenericUtilities::GetContinousData(steep, INT_MAX), INT_MAX);
    // These two pin the edge of the clamp. With a step of 1 the value equals the index, so INT_MAX
    // is reached exactly and INT_MAX - 1 must come out unchanged, not rounded or clamped early.
    const std::vector<int> exact{0, 1};
    EXPECT_EQ(GenericUtilities::GetContinousData(exact, INT_MAX), INT_MAX);
    EXPECT_EQ(GenericUtilities::GetContinousData(exact, INT_MAX - 1), INT_MAX - 1);
}

TEST(GetContinousData, FloatTablesContinueInSinglePrecision) {
    const std::vector<float> rates{1.f, 1.5f, 2.f};
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(rates, 1), 1.5f);
    // Three steps of 0.5 past the last entry: 2 + 1.5 = 3.5.
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(rates, 5), 3.5f);
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(rates, -4), 1.f);
    const std::vector<float> single{2.5f};
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(single, 3), 2.5f);
}

TEST(GetContinousData, TextTablesWrap) {
    const std::vector<std::string> names{"a", "b", "c"};
    EXPECT_EQ(GenericUtilities::GetContinousData(names, 2), "c");
    // Texts have no step, so the index is taken modulo the size: 4 % 3 = 1 gives "b" and 300 % 3 =
    // 0 gives "a".
    EXPECT_EQ(GenericUtilities::GetContinousData(names, 4), "b");
    EXPECT_EQ(GenericUtilities::GetContinousData(names, 300), "a");
    LogCapture log;
    // A negative index does not wrap backwards to "c". It reads the first text and logs one error.
    EXPECT_EQ(GenericUtilities::GetContinousData(names, -1), "a");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(GetContinousData, EmptyTablesAreAnErrorAndReadAsNothing) {
    LogCapture log;
    // Each element type has its own nothing: 0, 0.f and an empty string. The three calls log one
    // error each, and the line names the element type.
    EXPECT_EQ(GenericUtilities::GetContinousData(std::vector<int>{}, 3), 0);
    EXPECT_EQ(GenericUtilities::GetContinousData(std::vector<float>{}, 0), 0.f);
    EXPECT_EQ(GenericUtilities::GetContinousData(std::vector<std::string>{}, 5), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("GetContinousData: the int table is empty", LogLevel::Error));
    // A table with entries logs nothing, also past its end.
    log.Clear();
    GenericUtilities::GetContinousData(std::vector<int>{1, 2}, 100);
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST(FindIndexFromContinousData, FirstEntryAboveTheValueThenContinued) {
    const std::vector<int> times{10, 20, 30};
    struct Case {
        int Value;
        int Expected;
    };
    // The answer is the first index whose entry is strictly above the value, so 10 gives 1, not 0.
    // When no entry is above it, whole last steps are added to the last index: 39 gives 2 + 9 / 10
    // = 2, and 55 gives 2 + 25 / 10 = 4.
    const Case cases[] = {{5, 0}, {10, 1}, {25, 2}, {30, 2}, {39, 2}, {40, 3}, {55, 4}, {-1, 0}, {INT_MIN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GenericUtilities::FindIndexFromContinousData(times, c.Value), c.Expected) << c.Value;
    }
    // With one entry there is no step to count, and with none nothing to compare, so both answer
    // 0.
    EXPECT_EQ(GenericUtilities::FindIndexFromContinousData(std::vector<int>{10}, 50), 0);
    EXPECT_EQ(GenericUtilities::FindIndexFromContinousData(std::vector<int>{}, 50), 0);
    // A flat end adds no steps instead of dividing by zero.
    EXPECT_EQ(GenericUtilities::FindIndexFromContinousData(std::vector<int>{10, 20, 20}, 100), 2);
    // Differences beyond 32 bits do not wrap.
    EXPECT_EQ(GenericUtilities::FindIndexFromContinousData(std::vector<int>{INT_MIN, INT_MIN + 1}, INT_MAX), INT_MAX);
}

TEST(TryFindIndexOfContinuesData, WithinDeviationElseContinued) {
    const std::vector<float> table{1.f, 2.f, 4.f};
    // An entry within the deviation wins: 1.9 is 0.1 away from 2, which gives index 1. Without
    // such an entry the distance from the last entry is divided by the last step, here 4 - 2 = 2,
    // and rounded down. That is why 3 gives 1: cutting -0.5 towards zero would give 2.
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(table, 1.9f, 0.2f), 1);
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(table, 1.f, 0.f), 0);
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(table, 3.f, 0.5f), 1); // 2 + floor(-0.5)
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(table, 9.f, 0.f), 4);  // 2 + floor(2.5)
    // A single entry that does not match has no step to continue with and is reported as -1, while
    // a flat end answers with its last index.
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(std::vector<float>{5.f}, 9.f, 0.f), -1);
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(std::vector<float>{1.f, 1.f}, 5.f, 0.f), 1);
    EXPECT_EQ(GenericUtilities::TryFindIndexOfContinuesData(table, 1e30f, 0.f), INT_MAX);
}

TEST(Remap, ClampedLinearMap) {
    EXPECT_FLOAT_EQ(GenericUtilities::Remap(0.f, 10.f, 0.f, 100.f, 5.f), 50.f);
    EXPECT_FLOAT_EQ(GenericUtilities::Remap(0.f, 10.f, 0.f, 100.f, 20.f), 100.f);
    EXPECT_FLOAT_EQ(GenericUtilities::Remap(0.f, 10.f, 0.f, 100.f, -5.f), 0.f);
    // The output range may run downwards: a quarter of the way from 10 to 0 is 7.5.
    EXPECT_FLOAT_EQ(GenericUtilities::Remap(0.f, 1.f, 10.f, 0.f, 0.25f), 7.5f);
    EXPECT_FLOAT_EQ(GenericUtilities::Remap(3.f, 3.f, 4.f, 8.f, 100.f), 4.f); // empty input range
}

TEST(InverseLerp, PositionOnTheArcBetweenTwoRotations) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0.f, 90.f, 0.f);
    // Positions inside the arc are compared with a tolerance because the angles pass through Euler
    // conversion. The two ends are held to float equality.
    EXPECT_NEAR(GenericUtilities::InverseLerp(a, b, Quaternion::Euler(0.f, 45.f, 0.f)), 0.5f, 1e-3f);
    EXPECT_NEAR(GenericUtilities::InverseLerp(a, b, Quaternion::Euler(0.f, 30.f, 0.f)), 1.f / 3.f, 1e-3f);
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, b, a), 0.f);
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, b, b), 1.f);
    // Outside the arc: the nearer end.
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, b, Quaternion::Euler(0.f, -30.f, 0.f)), 0.f);
    // 120 degrees is 30 past b but 120 from a, so b is the nearer end. At 180 the distances are 90
    // and 180, so b wins again.
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, b, Quaternion::Euler(0.f, 120.f, 0.f)), 1.f);
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, b, Quaternion::Euler(0.f, 180.f, 0.f)), 1.f);
    // No arc at all: an end, never a division by zero.
    EXPECT_FLOAT_EQ(GenericUtilities::InverseLerp(a, a, b), 0.f);
}

TEST(Ranges, BothEndsInclusive) {
    EXPECT_TRUE(GenericUtilities::IsFloatBetween(1.f, 1.f, 2.f));
    EXPECT_TRUE(GenericUtilities::IsFloatBetween(2.f, 1.f, 2.f));
    EXPECT_FALSE(GenericUtilities::IsFloatBetween(2.01f, 1.f, 2.f));
    EXPECT_TRUE(GenericUtilities::IsIntBetween(5, 5, 5));
    EXPECT_FALSE(GenericUtilities::IsIntBetween(4, 5, 9));
    EXPECT_FALSE(GenericUtilities::IsIntBetween(5, 9, 5)); // an empty range holds nothing
}

TEST(RemoveWhitespace, DropsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(GenericUtilities::RemoveWhitespace(" 1 _ 2\t_\r\n3 "), "1_2_3");
    EXPECT_EQ(GenericUtilities::RemoveWhitespace("a\u00A0b\u3000c\u2028d\u2009e\u0085f"), "abcdef");
    EXPECT_EQ(GenericUtilities::RemoveWhitespace("€ 5 ¥"), "€5¥");
    // 0xFF cannot start a UTF-8 character and E2 82 is a three-byte character cut short, so both
    // must pass through byte for byte. The literal is split because a hex escape would otherwise
    // take the following "a" as another digit.
    EXPECT_EQ(GenericUtilities::RemoveWhitespace("\xFF a\xE2\x82"), "\xFF" "a\xE2\x82"); // bad UTF-8 kept
    EXPECT_EQ(GenericUtilities::RemoveWhitespace(""), "");
}

} // namespace
