#pragma once
// TickTime: date-times and time spans as 64-bit tick counts (100 ns units, 10,000,000 per
// second) counted from 0001-01-01 00:00:00 of the proleptic Gregorian calendar. All arithmetic
// saturates at the 64-bit limits instead of wrapping; dates are checked before conversion.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TickTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    // The last tick of 9999-12-31: the latest date-time.
    static constexpr int64_t MaxDateTicks = 3'155'378'975'999'999'999;

    // 29 for February of a leap year etc.; 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    // Year 1..9999, month 1..12, day within the month, hour 0..23, minute and second 0..59.
    static bool IsValidDate(int year, int month, int day, int hour, int minute, int second);
    // The date-time's ticks; nothing for a date that does not exist.
    static std::optional<int64_t> FromDate(int year, int month, int day, int hour, int minute, int second);

    static int64_t Add(int64_t a, int64_t b);      // saturating a + b
    static int64_t Subtract(int64_t a, int64_t b); // saturating a - b
    // Seconds to ticks, rounded to the nearest tick; saturating; NaN gives 0.
    static int64_t FromSeconds(double seconds);
    // Into the date-time range 0 .. MaxDateTicks.
    static int64_t ClampDate(int64_t ticks);

    // Invariant decimal text ("-" for negatives) and back; nothing for text that is not a
    // 64-bit integer.
    static std::string ToText(int64_t ticks);
    static std::optional<int64_t> ParseText(std::string_view text);
};
