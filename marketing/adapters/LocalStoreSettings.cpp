#include "marketing/adapters/LocalStoreSettings.h"

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

using Json = nlohmann::json;

// A non-negative, finite number of seconds; the default (with an error line) otherwise.
float ReadSeconds(const Json& object, const char* key, float defaultValue, const std::string& source) {
    const auto it = object.find(key);
    if (it == object.end()) return defaultValue;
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
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) {
        Platform::Log::Error(source + ": \"" + key + "\" is not a text; ignored");
        return {};
    }
    return it->get<std::string>();
}

} // namespace

std::string LocalStoreSettings::DefaultPath() {
    if (const char* path = std::getenv(std::string(PathVariable).c_str()); path != nullptr && *path != '\0')
        return path;
    return Platform::SettingsStore::DataDirectory() + "/local_store.json";
}

std::optional<LocalStoreAnswer> LocalStoreSettings::ParseAnswer(std::string_view text) {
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
    if (loaded != nullptr) *loaded = false;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return {};
    const std::string source = "Local store settings \"" + path + "\"";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file) contents << file.rdbuf();
    if (!file || file.bad()) {
        Platform::Log::Error(source + ": the file cannot be read; the defaults are used");
        return {};
    }
    if (loaded != nullptr) *loaded = true;
    return LoadFromText(contents.str(), source);
}

LocalStoreSettings LocalStoreSettings::LoadFromText(std::string_view jsonText, std::string_view sourceName) {
    LocalStoreSettings settings;
    const std::string source(sourceName);
    const Json parsed = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Platform::Log::Error(source + ": not a JSON object; the defaults are used");
        return settings;
    }
    settings.InitializeDelay = ReadSeconds(parsed, "InitializeDelay", settings.InitializeDelay, source);
    settings.PendingDelay = ReadSeconds(parsed, "PendingDelay", settings.PendingDelay, source);
    settings.InitializeError = ReadText(parsed, "InitializeError", source);
    const std::string answer = ReadText(parsed, "Answer", source);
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
