#pragma once
// OlvastHelper: conversions from the marketing library's types to the publisher libraries'
// types: the three advertisement enumerations, matched by name without regard to case (a
// value whose name the service lacks, or a value outside the library's names, becomes the
// service's 6, its Other), and the analytics parameter set (text entries, then whole
// numbers, then doubles, each under its own key and type, then the custom data).
#include "marketing/Ads/InterstitialAdSource.h"
#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "marketing/adapters/AdMediationEnums.h"
#include "marketing/adapters/AdMediationParameters.h"

#include <optional>

namespace KaltroGames::Marketing::Analytics {
class Parameters;
}

namespace KaltroGames::Marketing {

class OlvastHelper {
public:
    static constexpr int FallbackValue = 6;

    static AdMediation::RewardedAdCategory ConvertForOlvast(Ads::RewardedAdCategory category);
    static AdMediation::RewardedAdSource ConvertForOlvast(Ads::RewardedAdSource source);
    static AdMediation::InterstitialAdSource ConvertForOlvast(Ads::InterstitialAdSource source);
    // None for none.
    static std::optional<AdMediation::AdMediationParameters> ConvertForOlvast(const Analytics::Parameters* parameters);
};

} // namespace KaltroGames::Marketing
