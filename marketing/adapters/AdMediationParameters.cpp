/*
 * Builds a parameter set in which each Add finds or creates the key's entry through EntryFor,
 * overwrites it and returns the set for chaining.
 */
#include "marketing/adapters/AdMediationParameters.h"

namespace KaltroGames::AdMediation {

// The reference holds only until another key is added, since the vector may then move its entries.
AdMediationParameters::Entry& AdMediationParameters::EntryFor(std::string_view key) {
    for (Entry& entry : _entries)
        if (entry.Key == key) return entry;
    Entry& entry = _entries.emplace_back();
    entry.Key = std::string(key);
    return entry;
}

AdMediationParameters& AdMediationParameters::Add(std::string_view key, std::string_view value) {
    Entry& entry = EntryFor(key);
    // Type tells which value field counts: after 5 and then a text under one key, IntegerValue
    // still holds 5.
    entry.Type = Kind::Text;
    entry.TextValue = std::string(value);
    return *this;
}

// A plain int fits this and the double overload equally well and does not compile, so callers pass
// a long long.
AdMediationParameters& AdMediationParameters::Add(std::string_view key, long long value) {
    Entry& entry = EntryFor(key);
    entry.Type = Kind::Integer;
    entry.TextValue.clear();
    entry.IntegerValue = value;
    return *this;
}

AdMediationParameters& AdMediationParameters::Add(std::string_view key, double value) {
    Entry& entry = EntryFor(key);
    entry.Type = Kind::Double;
    entry.TextValue.clear();
    entry.DoubleValue = value;
    return *this;
}

AdMediationParameters& AdMediationParameters::SetCustomData(std::string_view data) {
    _customData = std::string(data);
    // Tells an empty custom text from one that was never set.
    _hasCustomData = true;
    return *this;
}

const AdMediationParameters::Entry* AdMediationParameters::Find(std::string_view key) const {
    for (const Entry& entry : _entries)
        if (entry.Key == key) return &entry;
    return nullptr;
}

} // namespace KaltroGames::AdMediation
