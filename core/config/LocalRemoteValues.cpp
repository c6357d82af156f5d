/*
 * Turns a JSON object into a map of plain texts and answers typed reads from it. LoadFromFile
 * hands the file's text to LoadFromText, which flattens each entry; Set can put single entries on
 * top afterwards. Types are decided only at the read: a getter looks the text up through Find,
 * parses it, and gives the caller's default when the key is absent or the text does not fit. An
 * absent key is silent, an unfitting text is logged.
 */
#include "core/config/LocalRemoteValues.h"

#include "core/config/ConfigFile.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

using Json = nlohmann::json;

// The text of a scalar JSON value; false for null, objects and arrays.
bool ScalarText(const Json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_boolean()) {
        out = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
        // The JSON form keeps whole and fractional numbers apart: 5 becomes "5", while 1e3 is held
        // as a double and becomes "1000.0", which is why ParseWhole also takes such texts.
        out = value.dump();
    } else {
        return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A whole number written as an integer, or as a number without fraction ("5.0", "1e3").
bool ParseWhole(std::string_view text, int64_t low, int64_t high, int64_t& out) {
    int64_t whole = 0;
    if (Platform::NumberText::ParseInt64(text, whole)) {
        // A whole number outside the range is refused, not clamped: 3000000000 read as an int
        // gives false and so the caller's default.
        if (whole < low || whole > high) return false;
        out = whole;
        return true;
    }
    double number = 0;
    // Infinity equals its own truncation, so the finite check is needed to keep it out; 5.5 fails
    // because it truncates to 5.
    if (!Platform::NumberText::ParseDouble(text, number) || !std::isfinite(number) || std::trunc(number) != number)
        return false;
    // Only values inside the int64 range are cast (2^63 is exact as a double).
    constexpr double limit = 9223372036854775808.0;
    // The upper bound is excluded because the largest int64 is 2^63 - 1, while -2^63 itself fits.
    // Casting a double outside this range would be undefined behaviour.
    if (number < -limit || number >= limit) return false;
    const int64_t converted = static_cast<int64_t>(number);
    if (converted < low || converted > high) return false;
    out = converted;
    return true;
}

} // namespace

LocalRemoteValues::LocalRemoteValues(const std::string& path) { LoadFromFile(path); }

bool LocalRemoteValues::LoadFromFile(const std::string& path) {
    // Cleared before the first check, so a failed load leaves no values from an earlier one.
    _values.clear();
    _sourceName = "Remote values \"" + path + "\"";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Platform::Log::Warning(_sourceName + ": no such file; no remote values");
        return false;
    }
    std::string text;
    if (!ConfigFile::ReadText(path, text)) {
        Platform::Log::Error(_sourceName + ": the file cannot be read; no remote values");
        return false;
    }
    return LoadFromText(text, _sourceName);
}

bool LocalRemoteValues::LoadFromText(std::string_view jsonText, std::string_view sourceName) {
    _values.clear();
    // The view may point into _sourceName itself, as in the call from LoadFromFile, so the text is
    // copied into a temporary before the assignment replaces it.
    _sourceName = std::string(sourceName);
    const Json parsed = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Platform::Log::Error(_sourceName + ": not valid JSON; no remote values");
        return false;
    }
    if (!parsed.is_object()) {
        Platform::Log::Error(_sourceName + ": holds " + parsed.type_name() +
                             ", not an object of values; no remote values");
        return false;
    }
    // Turns false once an entry is skipped. The readable entries stay stored, so a false result
    // does not mean that the map is empty.
    bool clean = true;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const Json& value = it.value();
        std::string text;
        bool readable = ScalarText(value, text);
        if (!readable && value.is_array()) {
            readable = true;
            // A list becomes one text joined by underscores: [1, true, "a"] gives "1_true_a" and
            // [] gives an empty text. The first null, object or nested list ends the loop and
            // drops the whole entry.
            for (std::size_t i = 0; i < value.size() && readable; ++i) {
                std::string element;
                readable = ScalarText(value[i], element);
                if (i > 0) text += '_';
                text += element;
            }
        }
        if (!readable) {
            Platform::Log::Error(_sourceName + ": the value of \"" + it.key() + "\" (" + value.type_name() +
                                 ") is neither a scalar, a text nor a list of scalars; skipped");
            clean = false;
            continue;
        }
        _values[it.key()] = std::move(text);
    }
    return clean;
}

void LocalRemoteValues::Set(std::string key, std::string value) { _values[std::move(key)] = std::move(value); }

// The pointer leads into _values, so a later load makes it invalid. An empty text is still found;
// only an absent key gives nullptr.
const std::string* LocalRemoteValues::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void LocalRemoteValues::ReportUnreadable(std::string_view key, const std::string& value, std::string_view kind) const {
    Platform::Log::Error(_sourceName + ": \"" + std::string(key) + "\" = \"" + value + "\" is not " +
                         std::string(kind) + "; keeping the default");
}

bool LocalRemoteValues::Has(std::string_view key) { return Find(key) != nullptr; }

bool LocalRemoteValues::GetBool(std::string_view key, bool defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    // The words ignore case, so "TRUE" counts, but a number must be exactly 1 or 0: "1.0" is
    // reported and gives the default.
    if (EqualsIgnoringCase(*value, "true") || *value == "1") return true;
    if (EqualsIgnoringCase(*value, "false") || *value == "0") return false;
    ReportUnreadable(key, *value, "a bool");
    return defaultValue;
}

int LocalRemoteValues::GetInt(std::string_view key, int defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    int64_t whole = 0;
    if (!ParseWhole(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole)) {
        ReportUnreadable(key, *value, "an int");
        return defaultValue;
    }
    // ParseWhole has already held the value to the int range, so the cast loses nothing.
    return static_cast<int>(whole);
}

int64_t LocalRemoteValues::GetLong(std::string_view key, int64_t defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    int64_t whole = 0;
    if (!ParseWhole(*value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), whole)) {
        ReportUnreadable(key, *value, "a long");
        return defaultValue;
    }
    return whole;
}

float LocalRemoteValues::GetFloat(std::string_view key, float defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    float number = 0;
    if (!Platform::NumberText::ParseFloat(*value, number) || !std::isfinite(number)) {
        ReportUnreadable(key, *value, "a finite float");
        return defaultValue;
    }
    return number;
}

double LocalRemoteValues::GetDouble(std::string_view key, double defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    double number = 0;
    if (!Platform::NumberText::ParseDouble(*value, number) || !std::isfinite(number)) {
        ReportUnreadable(key, *value, "a finite double");
        return defaultValue;
    }
    return number;
}

std::string LocalRemoteValues::GetText(std::string_view key, const std::string& defaultValue) {
    const std::string* value = Find(key);
    return value == nullptr ? defaultValue : *value;
}
