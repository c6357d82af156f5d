#pragma once
// RemoteSource: remote configuration values by key, as record fields read them. Each getter
// returns the default when the key is missing or its value cannot be read as asked.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class RemoteSource {
public:
    virtual ~RemoteSource() = default;

    virtual bool Has(std::string_view key) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual int64_t GetLong(std::string_view key, int64_t defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual double GetDouble(std::string_view key, double defaultValue) = 0;
    virtual std::string GetText(std::string_view key, const std::string& defaultValue) = 0;
};

} // namespace Platform
