#pragma once
// LocalFileRemoteConfigPlatform: remote configuration from a local JSON file of key-value
// pairs, standing in for a remote service. The file is MarketingConfigs::RemoteConfigFilePath,
// else $NUMBERDROP_REMOTE_CONFIG, else SettingsStore::DataDirectory() + "/remote_config.json".
// A value is a JSON scalar or text; a list is a "_"-joined text or a JSON array of scalars.
// A value that does not read as the asked type gives an error line and the default. A
// missing file means no values (a warning); an unreadable one, an error line.
#include "marketing/RemoteConfig/RemoteConfigPlatformBase.h"
#include "platform/registry/JsonRemoteValues.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::RemoteConfig {

class LocalFileRemoteConfigPlatform : public RemoteConfigPlatformBase {
public:
    static constexpr std::string_view PathVariable = "NUMBERDROP_REMOTE_CONFIG";
    static std::string DefaultPath();

    // Replaces the values with the file's / the JSON text's. False on any fault.
    bool LoadFromFile(const std::string& path);
    bool LoadFromText(std::string_view jsonText, std::string_view sourceName);
    void SetValue(std::string key, std::string value) { _values.Set(std::move(key), std::move(value)); }
    std::size_t Count() const { return _values.Count(); }
    const std::string& LoadedPath() const { return _path; }

    bool HasValue(std::string_view key) override;
    bool GetBoolValue(std::string_view key, bool defaultValue) override;
    int GetIntValue(std::string_view key, int defaultValue) override;
    int64_t GetLongValue(std::string_view key, int64_t defaultValue) override;
    float GetFloatValue(std::string_view key, float defaultValue) override;
    double GetDoubleValue(std::string_view key, double defaultValue) override;
    std::string GetStringValue(std::string_view key, const std::string& defaultValue) override;

protected:
    // Loads the file, then reports Done (also without a file: the service simply has no values).
    void OnInitialize() override;

private:
    std::string _path;
    Platform::JsonRemoteValues _values{"Remote config values"};
};

} // namespace KaltroGames::Marketing::RemoteConfig
