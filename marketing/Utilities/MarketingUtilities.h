#pragma once
// MarketingUtilities: the short text of an event's parameters for log lines:
// "name:value" entries of the text, int and double maps in that order, joined by ", ".
#include <string>

namespace KaltroGames::Marketing::Analytics {
class Parameters;
}

namespace KaltroGames::Marketing::Utilities {

class MarketingUtilities {
public:
    // Empty for no set or a set without entries (its custom text is not shown).
    static std::string ParamsToString(const Analytics::Parameters* parameters);
    static std::string ParamsToString(const Analytics::Parameters& parameters) { return ParamsToString(&parameters); }
};

} // namespace KaltroGames::Marketing::Utilities
