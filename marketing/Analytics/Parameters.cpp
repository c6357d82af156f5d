/*
 * Keeps event values in three separate lists, one for each value type, behind a pair of shared
 * helpers that store and look up by key. The argument type picks the list, so one key may hold a
 * text and an int at the same time. Setters return the object even when a value was refused, so a
 * call chain carries on without it.
 */
#include "marketing/Analytics/Parameters.h"

#include "platform/log/Log.h"

namespace KaltroGames::Marketing::Analytics {

namespace {

template <typename T, typename V>
void SetEntry(Parameters::Entries<T>& entries, std::string_view key, V&& value, std::string_view typeWord) {
    // The search runs before the limit check so that a full list still takes a new value for a key
    // it holds: with four ints set, setting one of them again works, while a fifth key is dropped.
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = T(std::forward<V>(value));
            return;
        }
    }
    if (entries.size() >= Parameters::MaxEntriesPerType) {
        // Written whatever the marketing log level.
        Platform::Log::Error("You cannot set more than 4 " + std::string(typeWord) +
                             " values for event parameters.");
        return;
    }
    entries.emplace_back(std::string(key), T(std::forward<V>(value)));
}

// The result points into the list itself; a later Set may replace the value or move the storage,
// so use the pointer before changing the parameters.
template <typename T>
const T* FindEntry(const Parameters::Entries<T>& entries, std::string_view key) {
    for (const auto& entry : entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

} // namespace

Parameters& Parameters::Set(std::string_view key, std::string_view value) {
    SetEntry(_stringVals, key, std::string(value), "string");
    return *this;
}

Parameters& Parameters::Set(std::string_view key, int value) {
    SetEntry(_intVals, key, value, "int");
    return *this;
}

Parameters& Parameters::Set(std::string_view key, double value) {
    SetEntry(_doubleVals, key, value, "double");
    return *this;
}

Parameters& Parameters::CustomString(std::string_view data) {
    // The separate flag lets an empty custom text count as given. IsEmpty looks at the three lists
    // and not at this text.
    _customData = std::string(data);
    _hasCustomData = true;
    return *this;
}

const std::string* Parameters::GetString(std::string_view key) const { return FindEntry(_stringVals, key); }
const int* Parameters::GetInt(std::string_view key) const { return FindEntry(_intVals, key); }
const double* Parameters::GetDouble(std::string_view key) const { return FindEntry(_doubleVals, key); }

} // namespace KaltroGames::Marketing::Analytics
