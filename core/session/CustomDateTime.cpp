/*
 * Turns the world-time reply into a tick count in two steps: FromJson copies six integers without
 * judging them as a date, and ToTicks leaves that judgement to TickTime.
 */
#include "core/session/CustomDateTime.h"

#include "core/session/TickTime.h"
#include "platform/http/Json.h"

#include <limits>

bool CustomDateTime::FromJson(std::string_view text, CustomDateTime& out, std::string& error) {
    Platform::Json json;
    std::string parseError;
    if (!Platform::JsonParse(text, json, &parseError)) {
        error = "not JSON: " + parseError;
        return false;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    CustomDateTime read;
    const struct {
        const char* Name;
        int* Field;
    } fields[] = {{"year", &read.Year},     {"month", &read.Month},   {"day", &read.Day},
                  {"hour", &read.Hour},     {"minute", &read.Minute}, {"seconds", &read.Seconds}};
    // Any int passes here, even month 13; such a reply reads successfully and only ToTicks then
    // gives nothing.
    for (const auto& f : fields) {
        if (!Platform::JsonGetInt(json, f.Name, Min, Max, *f.Field)) {
            error = std::string("field \"") + f.Name + "\" missing or not an integer";
            return false;
        }
    }
    // Filling a local first keeps the caller's value intact when a later field fails after earlier
    // ones were read.
    out = read;
    return true;
}

std::optional<int64_t> CustomDateTime::ToTicks() const {
    return TickTime::FromDate(Year, Month, Day, Hour, Minute, Seconds);
}
