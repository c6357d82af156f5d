#pragma once
// Json: the JSON value type used across the game, plus helpers that read untrusted text
// (web replies, saved data) without throwing. Every helper reports failure by its return
// value and leaves its output untouched, so callers can log and fall back to a default.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

using Json = nlohmann::json;

// Parses text as one JSON document (no trailing data, no comments). Never throws.
// On failure returns false, leaves out unchanged and, if error is given, stores a
// readable reason there.
bool JsonParse(std::string_view text, Json& out, std::string* error = nullptr);

// Reads obj[key] as an integer within [min, max]. False (out unchanged) when obj is not
// an object, the key is missing, the value is not an integer number (floats, booleans
// and strings are refused) or it lies outside the range.
bool JsonGetInt(const Json& obj, const char* key, int min, int max, int& out);

// Same for a 64-bit integer.
bool JsonGetInt64(const Json& obj, const char* key, int64_t min, int64_t max, int64_t& out);

// Reads obj[key] as a string. False (out unchanged) when missing or not a string.
bool JsonGetString(const Json& obj, const char* key, std::string& out);

// Reads obj[key] as a boolean. False (out unchanged) when missing or not a boolean.
bool JsonGetBool(const Json& obj, const char* key, bool& out);

} // namespace Platform
