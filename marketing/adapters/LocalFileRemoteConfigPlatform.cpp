/*
 * Answers remote-config queries from a key-value table filled from a JSON file at initialization.
 * OnInitialize picks the path and loads it; LoadFromText and SetValue can change the same table
 * later. The getters read the table at each call, so a change shows in the next query.
 */
#include "marketing/adapters/LocalFileRemoteConfigPlatform.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/adapters/SettingsFile.h"
#include "platform/registry/TypeRegistry.h"

namespace KaltroGames::Marketing::RemoteConfig {

PLATFORM_REGISTER_TYPE(LocalFileRemoteConfigPlatform, RemoteConfigPlatformBase)

std::string LocalFileRemoteConfigPlatform::DefaultPath() {
    return SettingsFile::PathFor(PathVariable, "remote_config.json");
}

void LocalFileRemoteConfigPlatform::OnInitialize() {
    const MarketingConfigs* configs = Configs();
    // A non-empty path in the configs wins; with no configs or an empty path there, DefaultPath()
    // decides.
    const std::string path =
        configs != nullptr && !configs->RemoteConfigFilePath.empty() ? configs->RemoteConfigFilePath : DefaultPath();
    // The result is ignored, so initialization completes even when the load fails.
    LoadFromFile(path);
    InitializeCompleted(true);
}

bool LocalFileRemoteConfigPlatform::LoadFromFile(const std::string& path) {
    // Kept before loading, so LoadedPath() names the last file tried, even one that failed to
    // load.
    _path = path;
    return _values.LoadFromFile(path);
}

// Leaves _path alone: LoadedPath() still names the last file, not this text's source.
bool LocalFileRemoteConfigPlatform::LoadFromText(std::string_view jsonText, std::string_view sourceName) {
    return _values.LoadFromText(jsonText, sourceName);
}

bool LocalFileRemoteConfigPlatform::HasValue(std::string_view key) { return _values.Has(key); }
bool LocalFileRemoteConfigPlatform::GetBoolValue(std::string_view key, bool defaultValue) {
    return _values.GetBool(key, defaultValue);
}
int LocalFileRemoteConfigPlatform::GetIntValue(std::string_view key, int defaultValue) {
    return _values.GetInt(key, defaultValue);
}
int64_t LocalFileRemoteConfigPlatform::GetLongValue(std::string_view key, int64_t defaultValue) {
    return _values.GetLong(key, defaultValue);
}
float LocalFileRemoteConfigPlatform::GetFloatValue(std::string_view key, float defaultValue) {
    return _values.GetFloat(key, defaultValue);
}
double LocalFileRemoteConfigPlatform::GetDoubleValue(std::string_view key, double defaultValue) {
    return _values.GetDouble(key, defaultValue);
}
std::string LocalFileRemoteConfigPlatform::GetStringValue(std::string_view key, const std::string& defaultValue) {
    return _values.GetText(key, defaultValue);
}

} // namespace KaltroGames::Marketing::RemoteConfig
