/*
 * Answers remote-configuration reads without any source behind them: the typed getters hand the
 * caller's default straight back, and initialization reports success within its own call.
 */
#pragma once
// DummyRemoteConfigPlatform: the stand-in remote-configuration platform: ready at once, it
// holds no values, so every field keeps its value.
#include "marketing/RemoteConfig/RemoteConfigPlatformBase.h"

namespace KaltroGames::Marketing::RemoteConfig {

class DummyRemoteConfigPlatform : public RemoteConfigPlatformBase {
public:
    bool IsDummy() const override { return true; }
    // False for every key, in step with getters that return defaultValue untouched, so asking
    // first and reading directly lead a caller to the same value.
    bool HasValue(std::string_view key) override { return false; }
    bool GetBoolValue(std::string_view key, bool defaultValue) override { return defaultValue; }
    int GetIntValue(std::string_view key, int defaultValue) override { return defaultValue; }
    int64_t GetLongValue(std::string_view key, int64_t defaultValue) override { return defaultValue; }
    float GetFloatValue(std::string_view key, float defaultValue) override { return defaultValue; }
    double GetDoubleValue(std::string_view key, double defaultValue) override { return defaultValue; }
    std::string GetStringValue(std::string_view key, const std::string& defaultValue) override { return defaultValue; }

protected:
    // Completes before returning, since there is nothing to fetch or wait for.
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::RemoteConfig
