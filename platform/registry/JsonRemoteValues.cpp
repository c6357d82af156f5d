/*
 * Answers remote configuration queries from a JSON object read from a file or a text. Loading
 * flattens each value to text in _values, and the Get methods parse that text as the type asked
 * for, so a number may be given as 5 or as "5". Each load first clears _values, so a failed one
 * leaves nothing from before. A missing key silently gives the caller's default, and an unreadable
 * value gives it with a logged error.
 */
#include "platform/registry/JsonRemoteValues.h"

#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>
#include <system_error>

namespace Platform {

namespace {

using Json = nlohmann::json;

// The text of a scalar JSON value; false for null, objects and arrays.
bool ScalarText(const Json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_boolean()) {
        out = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
        // The number is kept as its JSON text, and the Get method called later decides whether it
        // is read as a whole number or a floating-point one.
        out = value.dump();
    } else {
        return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only the letters A to Z, so the result does not depend on the locale.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A whole number written as an integer, or as a number without fraction ("5.0", "1e3").
bool ParseWhole(std::string_view text, int64_t low, int64_t high, int64_t& out) {
    int64_t whole = 0;
    // The integer reading comes first because a double cannot hold every int64: 9007199254740993
    // would lose its last digit. An integer outside low to high is refused at once, without trying
    // the double.
    if (NumberText::ParseInt64(text, whole)) {
        if (whole < low || whole > high) return false;
        out = whole;
        return true;
    }
    double number = 0;
    // trunc changes any number that has a fraction, so 5.5 is refused while 5.0 goes on.
    if (!NumberText::ParseDouble(text, number) || !std::isfinite(number) || std::trunc(number) != number)
        return false;
    // Only values inside the int64 range are cast (2^63 is exact as a double).
    constexpr double limit = 9223372036854775808.0;
    // Casting a double outside the int64 range is undefined. The two tests differ because -2^63 is
    // itself an int64 and 2^63 is not.
    if (number < -limit || number >= limit) return false;
    const int64_t converted = static_cast<int64_t>(number);
    if (converted < low || converted > high) return false;
    out = converted;
    return true;
}

} // namespace

bool JsonRemoteValues::LoadFromFile(const std::string& path) {
    _values.clear();
    _sourceName = _label + " \"" + path + "\"";
    std::error_code error;
    // With an error_code, exists does not throw; a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(path, error)) {
        Log::Warning(_sourceName + ": no such file; no remote values");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file) contents << file.rdbuf();
    const std::string text = contents.str();
    if (!file || file.bad()) {
        Log::Error(_sourceName + ": the file cannot be read; no remote values");
        return false;
    }
    return LoadFromText(text, _sourceName);
}

bool JsonRemoteValues::LoadFromText(std::string_view jsonText, std::string_view sourceName) {
    _values.clear();
    // The copy is complete before the assignment, so sourceName may be a view of _sourceName
    // itself, as it is when LoadFromFile calls this.
    _sourceName = std::string(sourceName);
    // The last argument turns exceptions off, so malformed text, including an empty one, comes
    // back as a discarded value that is tested next.
    const Json parsed = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error(_sourceName + ": not valid JSON; no remote values");
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error(_sourceName + ": holds " + parsed.type_name() +
                             ", not an object of values; no remote values");
        return false;
    }
    bool clean = true;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const Json& value = it.value();
        std::string text;
        bool readable = ScalarText(value, text);
        // A list becomes its elements joined with '_': [1, 2, 3] is stored as "1_2_3" and an empty
        // list as an empty text. One element that is null, an object or an array makes the whole
        // list unreadable.
        if (!readable && value.is_array()) {
            readable = true;
            for (std::size_t i = 0; i < value.size() && readable; ++i) {
                std::string element;
                readable = ScalarText(value[i], element);
                if (i > 0) text += '_';
                text += element;
            }
        }
        if (!readable) {
            Log::Error(_sourceName + ": the value of \"" + it.key() + "\" (" + value.type_name() +
                                 ") is neither a scalar, a text nor a list of scalars; skipped");
            // The remaining values are still loaded, so a false result does not mean that there
            // are none.
            clean = false;
            continue;
        }
        _values[it.key()] = std::move(text);
    }
    return clean;
}

// The pointer leads into _values and holds until the next load clears it.
const std::string* JsonRemoteValues::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void JsonRemoteValues::ReportUnreadable(std::string_view key, const std::string& value, std::string_view kind) const {
    Log::Error(_sourceName + ": \"" + std::string(key) + "\" = \"" + value + "\" is not " +
                         std::string(kind) + "; keeping the default");
}

bool JsonRemoteValues::Has(std::string_view key) { return Find(key) != nullptr; }

// Accepts true and false in either case as well as 1 and 0. Other texts, such as "yes", are
// reported and give the default.
bool JsonRemoteValues::GetBool(std::string_view key, bool defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (EqualsIgnoringCase(*value, "true") || *value == "1") return true;
    if (EqualsIgnoringCase(*value, "false") || *value == "0") return false;
    ReportUnreadable(key, *value, "a bool");
    return defaultValue;
}

int JsonRemoteValues::GetInt(std::string_view key, int defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    int64_t whole = 0;
    // The limits handed to ParseWhole are those of int, so the cast at the end cannot lose
    // anything.
    if (!ParseWhole(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole)) {
        ReportUnreadable(key, *value, "an int");
        return defaultValue;
    }
    return static_cast<int>(whole);
}

int64_t JsonRemoteValues::GetLong(std::string_view key, int64_t defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    int64_t whole = 0;
    if (!ParseWhole(*value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), whole)) {
        ReportUnreadable(key, *value, "a long");
        return defaultValue;
    }
    return whole;
}

float JsonRemoteValues::GetFloat(std::string_view key, float defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    float number = 0;
    // Text that parses to an infinity or a NaN is refused like unreadable text, so neither comes
    // from the JSON, though defaultValue is returned unchecked.
    if (!NumberText::ParseFloat(*value, number) || !std::isfinite(number)) {
        ReportUnreadable(key, *value, "a finite float");
        return defaultValue;
    }
    return number;
}

double JsonRemoteValues::GetDouble(std::string_view key, double defaultValue) {
    const std::string* value = Find(key);
    if (value == nullptr) return defaultValue;
    double number = 0;
    if (!NumberText::ParseDouble(*value, number) || !std::isfinite(number)) {
        ReportUnreadable(key, *value, "a finite double");
        return defaultValue;
    }
    return number;
}

// Returns the stored text whatever its JSON type was, so there is no unreadable case.
// ApplyRemoteErased gets its lists this way, in their joined form.
std::string JsonRemoteValues::GetText(std::string_view key, const std::string& defaultValue) {
    const std::string* value = Find(key);
    return value == nullptr ? defaultValue : *value;
}

} // namespace Platform
