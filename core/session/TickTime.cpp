/*
 * Converts dates, seconds and text to ticks and does arithmetic on them without wrapping. FromDate
 * rejects impossible dates, while Add, Subtract and FromSeconds stop at the 64-bit limits. Those
 * limits are wider than the date range, so a sum meant as a date still has to go through
 * ClampDate.
 */
#include "core/session/TickTime.h"

#include "platform/numbers/NumberText.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t MinTicks = std::numeric_limits<int64_t>::min();
constexpr int64_t MaxTicks = std::numeric_limits<int64_t>::max();

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days before the first of each month in a common year.
constexpr int DaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

int TickTime::DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return Days[month - 1];
}

bool TickTime::IsValidDate(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999) return false;
    if (month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23) return false;
    if (minute < 0 || minute > 59) return false;
    return second >= 0 && second <= 59;
}

std::optional<int64_t> TickTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidDate(year, month, day, hour, minute, second)) return std::nullopt;
    const int64_t y = year - 1;
    // Days in the full years before this one, with leap days by the 4, 100 and 400 rules, then the
    // days within this year. For 2024-03-01: 738,395 + 505 - 20 + 5 + 59 + 0 = 738,944, and the
    // leap day below makes it 738,945.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[month - 1] + (day - 1);
    if (month > 2 && IsLeapYear(year)) ++days;
    // At most 3,652,059 days: far below the 64-bit limit in ticks.
    return days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
}

int64_t TickTime::Add(int64_t a, int64_t b) {
    int64_t result = 0;
    // Only two values of the same sign can overflow, so the sign of b tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? MaxTicks : MinTicks;
    return result;
}

int64_t TickTime::Subtract(int64_t a, int64_t b) {
    int64_t result = 0;
    // Taking away a negative b can only pass the top, a positive b only the bottom.
    if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? MaxTicks : MinTicks;
    return result;
}

int64_t TickTime::FromSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double ticks = std::nearbyint(seconds * static_cast<double>(TicksPerSecond));
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double Limit = 9223372036854775808.0;
    // Casting a double outside the 64-bit range is undefined, so both ends, infinities included,
    // are caught first.
    if (ticks >= Limit) return MaxTicks;
    if (ticks <= -Limit) return MinTicks;
    return static_cast<int64_t>(ticks);
}

int64_t TickTime::ClampDate(int64_t ticks) {
    if (ticks < 0) return 0;
    return ticks > MaxDateTicks ? MaxDateTicks : ticks;
}

std::string TickTime::ToText(int64_t ticks) { return Platform::NumberText::Int(ticks); }

std::optional<int64_t> TickTime::ParseText(std::string_view text) {
    int64_t value = 0;
    if (!Platform::NumberText::ParseInt64(text, value)) return std::nullopt;
    return value;
}
