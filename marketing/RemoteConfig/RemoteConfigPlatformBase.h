#pragma once
// RemoteConfigPlatformBase: one remote-configuration service: typed values by key, each
// getter answering the default when the service has no value for the key (or its value
// does not read as the asked type).
#include "marketing/PlatformBase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::RemoteConfig {

class RemoteConfigPlatformBase : public PlatformBase {
public:
    // False when the service knows it holds nothing under the key (the field is then not
    // asked at all); services that cannot tell answer true.
    virtual bool HasValue(std::string_view key) { return true; }
    virtual bool GetBoolValue(std::string_view key, bool defaultValue) = 0;
    virtual int GetIntValue(std::string_view key, int defaultValue) = 0;
    virtual int64_t GetLongValue(std::string_view key, int64_t defaultValue) = 0;
    virtual float GetFloatValue(std::string_view key, float defaultValue) = 0;
    virtual double GetDoubleValue(std::string_view key, double defaultValue) = 0;
    virtual std::string GetStringValue(std::string_view key, const std::string& defaultValue) = 0;
};

} // namespace KaltroGames::Marketing::RemoteConfig
