#pragma once
// AdMediationParameters: the parameter set of the mediation service's analytics calls: typed
// entries (text, whole number, double) kept in the order they were added, and one custom
// data text. Adding a key again replaces its value and type in place.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::AdMediation {

class AdMediationParameters {
public:
    enum class Kind { Text = 0, Integer = 1, Double = 2 };
    struct Entry {
        std::string Key;
        Kind Type = Kind::Text;
        std::string TextValue;
        long long IntegerValue = 0;
        double DoubleValue = 0.0;
    };

    AdMediationParameters& Add(std::string_view key, std::string_view value);
    AdMediationParameters& Add(std::string_view key, long long value);
    AdMediationParameters& Add(std::string_view key, double value);
    AdMediationParameters& SetCustomData(std::string_view data);

    const std::vector<Entry>& Entries() const { return _entries; }
    const Entry* Find(std::string_view key) const;
    const std::string& CustomData() const { return _customData; }
    bool HasCustomData() const { return _hasCustomData; }

private:
    Entry& EntryFor(std::string_view key);

    std::vector<Entry> _entries;
    std::string _customData;
    bool _hasCustomData = false;
};

} // namespace KaltroGames::AdMediation
