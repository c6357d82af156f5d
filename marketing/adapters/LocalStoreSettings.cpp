/*
 * Builds a LocalStoreSettings value from JSON, one key at a time, so that a bad value costs only
 * its own setting. LoadFromFile fetches the text and passes it to LoadFromText, which starts from
 * the defaults and overwrites them with what the readers and parsers accept. Unusable values are
 * logged under the source name and loading goes on.
 */
#include "marketing/adapters/LocalStoreSettings.h"

#include "marketing/adapters/SettingsFile.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

using Json = nlohmann::json;

// A non-negative, finite number of seconds; the default (with an error line) otherwise.
float ReadSeconds(const Json& object, const char* key, float defaultValue, const std::string& source) {
    const auto it = object.find(key);
    if (it == object.end()) return defaultValue;
    // The type test must come first: get<double>() throws on a value that is not a number, and ||
    // stops before reaching it. Both ends are accepted, so 0 and 1000000 pass while -0.5 and
    // 1000001 give the default. An explicit null is reported here, unlike in ReadText.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > 1.0e6) {
        Platform::Log::Error(source + ": \"" + key + "\" is not a number of seconds from 0 to 1000000; " +
                             std::to_string(defaultValue) + " is used");
        return defaultValue;
    }
    return static_cast<float>(it->get<double>());
}

std::string ReadText(const Json& object, const char* key, const std::string& source) {
    const auto it = object.find(key);
    // A missing key and an explicit null are silent. A value of another type, such as 5, also ends
    // as empty text but leaves an error line.
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) {
        Platform::Log::Error(source + ": \"" + key + "\" is not a text; ignored");
        return {};
    }
    return it->get<std::string>();
}

} // namespace

std::string LocalStoreSettings::DefaultPath() {
    return Marketing::SettingsFile::PathFor(PathVariable, "local_store.json");
}

std::optional<LocalStoreAnswer> LocalStoreSettings::ParseAnswer(std::string_view text) {
    // Empty text is a valid answer, kept apart from nullopt, which means unknown text. Matching is
    // exact: "buy" gives nullopt.
    if (text.empty()) return LocalStoreAnswer::None;
    if (text == "Buy") return LocalStoreAnswer::Buy;
    if (text == "Cancel") return LocalStoreAnswer::Cancel;
    if (text == "Fail") return LocalStoreAnswer::Fail;
    if (text == "Pending") return LocalStoreAnswer::Pending;
    return std::nullopt;
}

std::optional<LocalStorePendingAnswer> LocalStoreSettings::ParsePendingAnswer(std::string_view text) {
    if (text.empty()) return LocalStorePendingAnswer::None;
    if (text == "Approve") return LocalStorePendingAnswer::Approve;
    if (text == "Decline") return LocalStorePendingAnswer::Decline;
    return std::nullopt;
}

// The inverse of ParseAnswer, so the two lists of names must change together. The views point at
// string literals and stay valid after the call.
std::string_view LocalStoreSettings::AnswerName(LocalStoreAnswer answer) {
    switch (answer) {
    case LocalStoreAnswer::Buy: return "Buy";
    case LocalStoreAnswer::Cancel: return "Cancel";
    case LocalStoreAnswer::Fail: return "Fail";
    case LocalStoreAnswer::Pending: return "Pending";
    case LocalStoreAnswer::None: break;
    }
    return "";
}

LocalStoreSettings LocalStoreSettings::LoadFromFile(const std::string& path, bool* loaded) {
    const std::string source = "Local store settings \"" + path + "\"";
    const auto text = Marketing::SettingsFile::ReadText(path, source, loaded);
    return text ? LoadFromText(*text, source) : LocalStoreSettings();
}

LocalStoreSettings LocalStoreSettings::LoadFromText(std::string_view jsonText, std::string_view sourceName) {
    LocalStoreSettings settings;
    const std::string source(sourceName);
    Json parsed;
    if (!Marketing::SettingsFile::ParseObject(jsonText, source, parsed)) return settings;
    // The field's present value serves as the default, so the numbers live only in the struct:
    // without the key, InitializeDelay stays 1 second.
    settings.InitializeDelay = ReadSeconds(parsed, "InitializeDelay", settings.InitializeDelay, source);
    settings.PendingDelay = ReadSeconds(parsed, "PendingDelay", settings.PendingDelay, source);
    settings.InitializeError = ReadText(parsed, "InitializeError", source);
    const std::string answer = ReadText(parsed, "Answer", source);
    // The test asks whether the optional holds a value, not whether that value is nonzero, so None
    // from empty text is stored without an error. An "Answer" of 3 has already become empty text
    // in ReadText and is therefore reported once, not twice.
    if (const auto value = ParseAnswer(answer)) {
        settings.Answer = *value;
    } else {
        Platform::Log::Error(source + ": \"Answer\" is \"" + answer +
                             "\", not one of \"\", \"Buy\", \"Cancel\", \"Fail\", \"Pending\"; the sheet is shown");
    }
    const std::string pending = ReadText(parsed, "PendingAnswer", source);
    if (const auto value = ParsePendingAnswer(pending)) {
        settings.PendingAnswer = *value;
    } else {
        Platform::Log::Error(source + ": \"PendingAnswer\" is \"" + pending +
                             "\", not one of \"\", \"Approve\", \"Decline\"; the sheet answers");
    }
    return settings;
}

} // namespace KaltroGames::Marketing::InAppPurchase
