#pragma once
// CustomDateTime: the world-time service's reply as the game reads it: the six integer fields
// year, month, day, hour, minute and seconds of the JSON reply (other fields are ignored).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CustomDateTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Seconds = 0;

    // Reads the six fields of a JSON reply. False (out unchanged, the reason in error) when the
    // text is not a JSON object or a field is missing or not a 32-bit integer.
    static bool FromJson(std::string_view text, CustomDateTime& out, std::string& error);

    // The fields as a date-time in ticks; nothing when they do not form a real date.
    std::optional<int64_t> ToTicks() const;
};
