/*
 * Translates marketing library values into the types of the advertisement service. The three
 * enumeration overloads fetch the library's name for a value and let ByName look it up in the
 * service's own name table, so the two enumerations need not share numbering. The parameter
 * overload copies the entries one type at a time. No state is kept between calls.
 */
#include "marketing/adapters/OlvastHelper.h"

#include "marketing/Analytics/Parameters.h"

#include <cctype>
#include <span>
#include <string_view>

namespace KaltroGames::Marketing {

namespace {

// The casts to unsigned char matter because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The service's value of that name; its 6 when it has no such name or the library's value
// is outside the library's own names (0 to 6).
template <typename Service, typename Library>
Service ByName(Library value, std::string_view name, std::span<const AdMediation::NamedValue<Service>> names) {
    const int number = static_cast<int>(value);
    // Library::Other is the upper bound, so a library enumerator numbered after it would get the
    // fallback even if the service had a matching name.
    if (number >= 0 && number <= static_cast<int>(Library::Other)) {
        for (const auto& entry : names)
            if (SameNameIgnoringCase(entry.Name, name)) return entry.Value;
    }
    return static_cast<Service>(OlvastHelper::FallbackValue);
}

} // namespace

AdMediation::RewardedAdCategory OlvastHelper::ConvertForOlvast(Ads::RewardedAdCategory category) {
    return ByName(category, Ads::RewardedAdCategoryName(category), AdMediation::RewardedAdCategoryNames());
}

AdMediation::RewardedAdSource OlvastHelper::ConvertForOlvast(Ads::RewardedAdSource source) {
    return ByName(source, Ads::RewardedAdSourceName(source), AdMediation::RewardedAdSourceNames());
}

AdMediation::InterstitialAdSource OlvastHelper::ConvertForOlvast(Ads::InterstitialAdSource source) {
    return ByName(source, Ads::InterstitialAdSourceName(source), AdMediation::InterstitialAdSourceNames());
}

std::optional<AdMediation::AdMediationParameters> OlvastHelper::ConvertForOlvast(const Analytics::Parameters* parameters) {
    // No parameter set gives nullopt, while an empty set gives a present but entry-free result.
    if (parameters == nullptr) return std::nullopt;
    AdMediation::AdMediationParameters converted;
    // A key used in more than one of the three sets is passed to Add once for each, in the order
    // text, whole number, double.
    for (const auto& [key, value] : parameters->StringValues()) converted.Add(key, std::string_view(value));
    for (const auto& [key, value] : parameters->IntValues()) converted.Add(key, static_cast<long long>(value));
    for (const auto& [key, value] : parameters->DoubleValues()) converted.Add(key, value);
    converted.SetCustomData(parameters->CustomData());
    return converted;
}

} // namespace KaltroGames::Marketing
