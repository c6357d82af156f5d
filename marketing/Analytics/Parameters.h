#pragma once
// Parameters: the small set of named values sent with an analytics event: at most 4 text,
// 4 int and 4 double entries (kept in the order they were first set) and a custom text.
// Setting an existing key replaces its value; a new key on a full map is refused with an
// error line naming that map's value type. Calls chain:
//     Parameters::New().Set("activity_name", "SlotUnlock").Set("LevelUniqueID", 3)
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KaltroGames::Marketing::Analytics {

class Parameters {
public:
    static constexpr std::size_t MaxEntriesPerType = 4;

    template <typename T>
    using Entries = std::vector<std::pair<std::string, T>>;

    static Parameters New() { return Parameters(); }

    Parameters& Set(std::string_view key, std::string_view value);
    Parameters& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    Parameters& Set(std::string_view key, const std::string& value) { return Set(key, std::string_view(value)); }
    Parameters& Set(std::string_view key, int value);
    Parameters& Set(std::string_view key, double value);
    Parameters& CustomString(std::string_view data);

    const Entries<std::string>& StringValues() const { return _stringVals; }
    const Entries<int>& IntValues() const { return _intVals; }
    const Entries<double>& DoubleValues() const { return _doubleVals; }
    const std::string& CustomData() const { return _customData; }
    bool HasCustomData() const { return _hasCustomData; }
    bool IsEmpty() const { return _stringVals.empty() && _intVals.empty() && _doubleVals.empty(); }

    // Lookups (nullptr when the key is absent).
    const std::string* GetString(std::string_view key) const;
    const int* GetInt(std::string_view key) const;
    const double* GetDouble(std::string_view key) const;

private:
    Entries<std::string> _stringVals;
    Entries<int> _intVals;
    Entries<double> _doubleVals;
    std::string _customData;
    bool _hasCustomData = false;
};

} // namespace KaltroGames::Marketing::Analytics
