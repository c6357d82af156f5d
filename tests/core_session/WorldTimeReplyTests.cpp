// Reading a world-time reply: only dates inside the plausible window around this build's date
// are taken; a date past either edge is one error line and leaves the caller's value alone.
#include <gtest/gtest.h>

#include "core/session/TickTime.h"
#include "core/session/WorldTimeService.h"
#include "platform/http/HttpResult.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace Platform;

namespace {

// The calendar fields of a date-time (proleptic Gregorian, whole seconds), worked out apart
// from TickTime so the edges below do not lean on the code they check.
CustomDateTime FieldsOf(int64_t ticks) {
    // Ticks must not be negative, since the divisions and remainders here truncate toward zero. A
    // fraction of a second is dropped.
    const int64_t seconds = ticks / TickTime::TicksPerSecond;
    // Counting from 1 March puts the leap day at the very end of a year. March to December of year
    // 0 have 306 days, so tick 0 (1 January of year 1) becomes day 306.
    const int64_t z = seconds / 86400 + 306; // days since 0000-03-01 (proleptic year 0)
    const int64_t secondOfDay = seconds % 86400;
    // The calendar repeats every 400 years, which are 146,097 days; doe is the day within that
    // cycle, 0 to 146,096.
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: one per four years off, one per century
    // back, and one off for the last day of the cycle, which would otherwise open a year 400. For
    // 29 February 2024, doe is 8765 and (8765 - 6) / 365 gives year 23 of the cycle.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March on repeat in groups of five with 153 days, so mp runs from 0 for March to
    // 11 for February. For 29 February doy is 365: mp is 1827 / 153 = 11, and the day is 365 - 337
    // + 1 = 29.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began the calendar year before,
    // hence the added 1.
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60)};
}

// Builds a successful reply whose fields are unpadded numbers, since JSON allows no leading zeros.
HttpResult Reply(const CustomDateTime& d) {
    HttpResult r;
    r.Code = 200;
    r.Body = "{\"year\":" + std::to_string(d.Year) + ",\"month\":" + std::to_string(d.Month) +
             ",\"day\":" + std::to_string(d.Day) + ",\"hour\":" + std::to_string(d.Hour) +
             ",\"minute\":" + std::to_string(d.Minute) + ",\"seconds\":" + std::to_string(d.Seconds) + "}";
    return r;
}

} // namespace

TEST(WorldTimeReply, FieldsOfMatchesKnownDates) { // the helper itself, on dates fixed elsewhere
    // A leap day is the last day of a March-based year, where a slip in the year or month formula
    // would show first.
    const CustomDateTime d = FieldsOf(*TickTime::FromDate(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(std::to_string(d.Year) + "-" + std::to_string(d.Month) + "-" + std::to_string(d.Day) + " " +
                  std::to_string(d.Hour) + ":" + std::to_string(d.Minute) + ":" + std::to_string(d.Seconds),
              "2024-2-29 23:59:58");
    EXPECT_EQ(FieldsOf(0).Year, 1);
    // 1 March 2000 is the other extreme, the first day of a 400-year cycle, with doe, doy and mp
    // all 0.
    EXPECT_EQ(FieldsOf(*TickTime::FromDate(2000, 3, 1, 0, 0, 0)).Month, 3);
}

TEST(WorldTimeReply, OnlyDatesInsideThePlausibleWindowAreTaken) {
    const CustomDateTime build = WorldTimeService::BuildDate();
    const std::optional<int64_t> buildTicks = TickTime::FromDate(build.Year, build.Month, build.Day, 0, 0, 0);
    ASSERT_TRUE(buildTicks) << "the build date is not a real date";
    // Compiled no later than today (a day's leeway for the build machine's time zone).
    const int64_t unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t today = *TickTime::FromDate(1970, 1, 1, 0, 0, 0) + unixSeconds * TickTime::TicksPerSecond;
    EXPECT_LE(*buildTicks, today + TickTime::TicksPerDay);

    const int64_t earliest = *buildTicks - TickTime::TicksPerDay;
    // The day is cut to the length of the target month: a build on 29 February has no such date
    // five years on, and FromDate would return an empty optional to dereference. The day added at
    // the end matches the leeway at the early edge.
    const int64_t latestDay = *TickTime::FromDate(build.Year + WorldTimeService::MaxYearsAhead, build.Month,
                                                  std::min(build.Day, TickTime::DaysInMonth(
                                                                          build.Year + WorldTimeService::MaxYearsAhead,
                                                                          build.Month)),
                                                  0, 0, 0) +
                              TickTime::TicksPerDay;
    EXPECT_EQ(WorldTimeService::EarliestPlausibleTicks(), earliest);
    // The upper bound is inclusive and is the final tick of latestDay, hence the minus 1.
    EXPECT_EQ(WorldTimeService::LatestPlausibleTicks(), latestDay + TickTime::TicksPerDay - 1);

    const int64_t second = TickTime::TicksPerSecond;
    constexpr const char* Taken = nullptr;
    constexpr const char* Early = "(before this build's date, ";
    // The 5 is spelled out here and does not follow MaxYearsAhead.
    constexpr const char* Late = "(more than 5 years after this build's date, ";
    const struct {
        const char* Name;
        int64_t Ticks;
        const char* Refusal; // what the error line says, or Taken
    } cases[] = {
        {"the build date", *buildTicks, Taken},
        {"the day before the build date", earliest, Taken},
        {"a second earlier", earliest - second, Early},
        {"a year before the build", *buildTicks - 365 * TickTime::TicksPerDay, Early},
        {"two years after the build", *buildTicks + 730 * TickTime::TicksPerDay, Taken},
        {"the last second of the window", latestDay + TickTime::TicksPerDay - second, Taken},
        {"a second later", latestDay + TickTime::TicksPerDay, Late},
        {"the end of the calendar", *TickTime::FromDate(9999, 12, 31, 23, 59, 59), Late},
        {"year 1", 0, Early},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Created anew for each case, so the record counts below cover one reply only.
        LogCapture log;
        // A marker that no case uses as its ticks, so a refused reply that still wrote to it would
        // show.
        int64_t dateTime = -7;
        const CustomDateTime fields = FieldsOf(c.Ticks);
        const bool taken = WorldTimeService::ReadReply(Reply(fields), dateTime, "Tester");
        // Compares pointers, not text: Taken is null and the two refusal strings are not.
        EXPECT_EQ(taken, c.Refusal == Taken);
        if (taken) {
            EXPECT_EQ(dateTime, c.Ticks);
            EXPECT_TRUE(log.Records().empty());
        } else {
            EXPECT_EQ(dateTime, -7);
            // Must hold before the first record is read below.
            ASSERT_EQ(log.Records().size(), 1u);
            const std::string& line = log.Records()[0].Message;
            EXPECT_EQ(log.Records()[0].Level, LogLevel::Error);
            char day[32];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", fields.Year, fields.Month, fields.Day);
            EXPECT_NE(line.find(std::string("Tester: world time reply ") + day), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("outside the plausible window ") + c.Refusal), std::string::npos) << line;
        }
    }
}
