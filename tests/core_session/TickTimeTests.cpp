// Tick arithmetic: calendar dates to ticks with range checks, saturating sums and
// differences, seconds to ticks and the stored text form.
#include <gtest/gtest.h>

#include "core/session/TickTime.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

TEST(TickTimeTest, DatesConvertToTicksFromYearOne) {
    struct Case {
        int Y, Mo, D, H, Mi, S;
        int64_t Ticks;
    };
    // The 1970 row is 719,162 days of 864,000,000,000 ticks. The last row is the last whole second
    // of year 9999: MaxDateTicks lies 9,999,999 ticks later, and FromDate takes no fraction of a
    // second.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 1, TickTime::TicksPerDay + TickTime::TicksPerSecond},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {2000, 3, 1, 0, 0, 0, 630'822'816'000'000'000 + 60 * TickTime::TicksPerDay}, // 2000 is a leap year
        {2024, 3, 1, 12, 34, 56, 638'448'932'960'000'000},
        {9999, 12, 31, 23, 59, 59, TickTime::MaxDateTicks - (TickTime::TicksPerSecond - 1)},
    };
    for (const Case& c : cases) {
        const std::optional<int64_t> ticks = TickTime::FromDate(c.Y, c.Mo, c.D, c.H, c.Mi, c.S);
        // Ends the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(ticks) << c.Y << "-" << c.Mo << "-" << c.D;
        EXPECT_EQ(*ticks, c.Ticks) << c.Y << "-" << c.Mo << "-" << c.D;
    }
}

TEST(TickTimeTest, ImpossibleDatesAreRefused) {
    struct Case {
        int Y, Mo, D, H, Mi, S;
    };
    // Each row breaks a single field and keeps the others valid, so a refusal can only come from
    // that field. 1900 divides by 100 but not by 400, so it has no 29 February. The int limits in
    // the last row could overflow in date arithmetic done ahead of the range checks.
    const Case invalid[] = {
        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 2, 30, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 32, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, -1, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, 0, 0, -1}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {-2024, 1, 1, 0, 0, 0},
        {std::numeric_limits<int>::max(), 1, 1, 0, 0, 0}, {2024, std::numeric_limits<int>::min(), 1, 0, 0, 0},
    };
    for (const Case& c : invalid)
        EXPECT_FALSE(TickTime::FromDate(c.Y, c.Mo, c.D, c.H, c.Mi, c.S))
            << c.Y << "-" << c.Mo << "-" << c.D << " " << c.H << ":" << c.Mi << ":" << c.S;
    // The leap-year counterparts of the refused 2023 and 1900 rows; 2000 divides by 400 and keeps
    // its 29 February.
    EXPECT_TRUE(TickTime::FromDate(2024, 2, 29, 0, 0, 0));
    EXPECT_TRUE(TickTime::FromDate(2000, 2, 29, 0, 0, 0));
    EXPECT_EQ(TickTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(TickTime::DaysInMonth(2024, 13), 0);
}

TEST(TickTimeTest, ArithmeticSaturates) {
    EXPECT_EQ(TickTime::Add(Max, 1), Max);
    EXPECT_EQ(TickTime::Add(Min, -1), Min);
    // Operands of opposite sign cannot overflow, so this is the exact sum and not a limit.
    EXPECT_EQ(TickTime::Add(Max, Min), -1);
    EXPECT_EQ(TickTime::Subtract(Min, 1), Min);
    EXPECT_EQ(TickTime::Subtract(Max, -1), Max);
    // The true result, 2^63, is one above Max. Negating Min to turn this into an addition would
    // itself overflow.
    EXPECT_EQ(TickTime::Subtract(0, Min), Max);
    EXPECT_EQ(TickTime::Subtract(5, 7), -2);

    EXPECT_EQ(TickTime::FromSeconds(1.5), 15'000'000);
    EXPECT_EQ(TickTime::FromSeconds(-2.0), -20'000'000);
    // NaN fails every ordered comparison, so range checks alone could let it reach an undefined
    // integer conversion.
    EXPECT_EQ(TickTime::FromSeconds(std::nan("")), 0);
    EXPECT_EQ(TickTime::FromSeconds(1e300), Max);
    EXPECT_EQ(TickTime::FromSeconds(-1e300), Min);
    EXPECT_EQ(TickTime::FromSeconds(std::numeric_limits<double>::infinity()), Max);
    // A double cannot hold 2^63 - 1: Max converted to double becomes 2^63, so a check for "greater
    // than Max" would miss this value.
    EXPECT_EQ(TickTime::FromSeconds(922337203685.4775807), Max); // exactly 2^63 ticks after rounding

    EXPECT_EQ(TickTime::ClampDate(-1), 0);
    EXPECT_EQ(TickTime::ClampDate(Max), TickTime::MaxDateTicks);
    EXPECT_EQ(TickTime::ClampDate(12345), 12345);
}

TEST(TickTimeTest, TextFormRoundTrips) {
    EXPECT_EQ(TickTime::ToText(638'448'932'960'000'000), "638448932960000000");
    // Min has no positive counterpart in int64_t, so its digits cannot be had by negating it
    // first.
    EXPECT_EQ(TickTime::ToText(Min), "-9223372036854775808");
    EXPECT_EQ(TickTime::ParseText("638448932960000000"), 638'448'932'960'000'000);
    EXPECT_EQ(TickTime::ParseText("-9223372036854775808"), Min);
    EXPECT_FALSE(TickTime::ParseText(""));
    // One above Max: text out of range is refused, while the sums above saturate.
    EXPECT_FALSE(TickTime::ParseText("9223372036854775808"));
    EXPECT_FALSE(TickTime::ParseText("12a"));
    EXPECT_FALSE(TickTime::ParseText("1.5"));
}

} // namespace
