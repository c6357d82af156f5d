/*
 * Turns the text of the ad service's JSON settings into a SimulatedAdServiceSettings. LoadFromFile
 * fetches the text and hands it to LoadFromText, which starts from the struct's defaults and
 * overwrites one field at a time. A value that is absent or fails its check therefore leaves its
 * own default in place and does not disturb the other fields.
 */
#include "marketing/adapters/SimulatedAdServiceSettings.h"

#include "marketing/adapters/SettingsFile.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace KaltroGames::AdMediation {

namespace {

using Json = nlohmann::json;

// The stream's six significant digits keep the error lines short: a float default of 0.1 widened
// to double prints as 0.1, and the upper limit of a million as 1e+06.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A finite number from min to max; the default (with an error line) otherwise.
float ReadNumber(const Json& object, const char* key, float defaultValue, double min, double max,
                 const std::string& source) {
    // An absent key is normal and gives the default without an error line.
    const auto it = object.find(key);
    if (it == object.end()) return defaultValue;
    // The type test must come first, because get<double>() throws on a string, boolean or null.
    // Both limits are accepted, so a rate of exactly 0 or 1 passes, while 1.5 logs an error and
    // yields the default.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
        Platform::Log::Error(source + ": \"" + key + "\" is not a number from " + Number(min) + " to " + Number(max) +
                             "; " + Number(defaultValue) + " is used");
        return defaultValue;
    }
    return static_cast<float>(it->get<double>());
}

} // namespace

std::string SimulatedAdServiceSettings::DefaultPath() {
    return Marketing::SettingsFile::PathFor(PathVariable, "ad_service.json");
}

SimulatedAdServiceSettings SimulatedAdServiceSettings::LoadFromFile(const std::string& path, bool* loaded) {
    const std::string source = "Ad service settings \"" + path + "\"";
    // ReadText alone receives loaded, so text that was read but then fails to parse does not
    // change what it reports.
    const auto text = Marketing::SettingsFile::ReadText(path, source, loaded);
    return text ? LoadFromText(*text, source) : SimulatedAdServiceSettings();
}

SimulatedAdServiceSettings SimulatedAdServiceSettings::LoadFromText(std::string_view jsonText,
                                                                    std::string_view sourceName) {
    SimulatedAdServiceSettings settings;
    const std::string source(sourceName);
    Json parsed;
    if (!Marketing::SettingsFile::ParseObject(jsonText, source, parsed)) return settings;
    constexpr double MaxSeconds = 1.0e6;
    settings.InitializeDelay = ReadNumber(parsed, "InitializeDelay", settings.InitializeDelay, 0.0, MaxSeconds, source);
    settings.LoadDelay = ReadNumber(parsed, "LoadDelay", settings.LoadDelay, 0.0, MaxSeconds, source);
    settings.LoadFailureRate = ReadNumber(parsed, "LoadFailureRate", settings.LoadFailureRate, 0.0, 1.0, source);
    settings.RetryDelay = ReadNumber(parsed, "RetryDelay", settings.RetryDelay, 0.0, MaxSeconds, source);
    settings.InterstitialCloseDelay =
        ReadNumber(parsed, "InterstitialCloseDelay", settings.InterstitialCloseDelay, 0.0, MaxSeconds, source);
    settings.RewardedDuration = ReadNumber(parsed, "RewardedDuration", settings.RewardedDuration, 0.0, MaxSeconds, source);
    settings.RewardedPlayFailureRate =
        ReadNumber(parsed, "RewardedPlayFailureRate", settings.RewardedPlayFailureRate, 0.0, 1.0, source);
    if (const auto it = parsed.find("NeverInitialize"); it != parsed.end()) {
        // Only a JSON boolean counts; 1 or "true" gives the error line and leaves the field false.
        if (it->is_boolean()) settings.NeverInitialize = it->get<bool>();
        else Platform::Log::Error(source + ": \"NeverInitialize\" is not true or false; false is used");
    }
    if (const auto it = parsed.find("Seed"); it != parsed.end()) {
        // The value is compared as 64 bits before it is narrowed, so 4294967296 is refused instead
        // of wrapping to 0. Negative numbers and fractions such as 7.0 are not unsigned integers
        // to the parser and are refused too.
        if (it->is_number_unsigned() && it->get<uint64_t>() <= 0xFFFFFFFFull)
            settings.Seed = static_cast<uint32_t>(it->get<uint64_t>());
        else Platform::Log::Error(source + ": \"Seed\" is not a whole number from 0 to 4294967295; " +
                                  std::to_string(settings.Seed) + " is used");
    }
    return settings;
}

} // namespace KaltroGames::AdMediation
