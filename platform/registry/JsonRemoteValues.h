#pragma once
// JsonRemoteValues: remote-configuration values from a JSON object of key-value pairs (a
// local file or text standing in for a remote service). A value is a JSON scalar or a text;
// a list is a "_"-joined text ("1_1.1_1.2") or a JSON array of scalars. Values are kept as
// text and read as the asking field's type; a value that does not read as asked gives an
// error line and the default.
#include "platform/registry/RemoteSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

class JsonRemoteValues : public RemoteSource {
public:
    JsonRemoteValues() = default;
    // sourceLabel starts every log line ("Remote values", followed by the file name when
    // read from a file).
    explicit JsonRemoteValues(std::string sourceLabel) : _label(std::move(sourceLabel)), _sourceName(_label) {}

    // Replaces the values with those of the file. A missing file gives a warning, an
    // unreadable or malformed one an error line; either way no values. A key whose value is
    // null, an object or an array holding anything but scalars is skipped with an error line.
    bool LoadFromFile(const std::string& path);
    // The same from JSON text; sourceName names it in log lines.
    bool LoadFromText(std::string_view jsonText, std::string_view sourceName);
    // Sets one value as text (as the remote service would deliver it).
    void Set(std::string key, std::string value) { _values[std::move(key)] = std::move(value); }
    void Clear() { _values.clear(); }
    std::size_t Count() const { return _values.size(); }

    bool Has(std::string_view key) override;
    bool GetBool(std::string_view key, bool defaultValue) override;
    int GetInt(std::string_view key, int defaultValue) override;
    int64_t GetLong(std::string_view key, int64_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    double GetDouble(std::string_view key, double defaultValue) override;
    std::string GetText(std::string_view key, const std::string& defaultValue) override;

private:
    const std::string* Find(std::string_view key) const;
    void ReportUnreadable(std::string_view key, const std::string& value, std::string_view kind) const;

    std::string _label = "Remote values";
    std::string _sourceName = "Remote values";
    std::map<std::string, std::string, std::less<>> _values;
};

} // namespace Platform
