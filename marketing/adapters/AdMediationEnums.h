#pragma once
// AdMediationEnums: the advertisement mediation service's own enumerations, as its C++
// interface declares them. The three placement enumerations carry the same names and
// numbers as the marketing library's (OlvastHelper matches them by name); RewardedResult is
// what the service's rewarded-result callback passes back. The name tables list every
// named value of each enumeration.
#include <span>
#include <string_view>

namespace KaltroGames::AdMediation {

enum class InterstitialAdSource { InLevel = 0, LevelComplete = 1, LevelFail = 2, Restart = 3, InMeta = 4, InSideLoop = 5, Other = 6 };
enum class RewardedAdCategory { Upgrade = 0, Cosmetic = 1, Booster = 2, Income = 3, Gatcha = 4, Level = 5, Other = 6 };
enum class RewardedAdSource { NormalLevel = 0, Shop = 1, SpecialLevel = 2, Meta = 3, IapStore = 4, LiveEvent = 5, Other = 6 };

// How a rewarded advertisement ended. A callback may carry a value outside these names.
enum class RewardedResult { Failed = 0, Skipped = 1, Finished = 2 };

template <typename E>
struct NamedValue {
    std::string_view Name;
    E Value;
};

std::span<const NamedValue<InterstitialAdSource>> InterstitialAdSourceNames();
std::span<const NamedValue<RewardedAdCategory>> RewardedAdCategoryNames();
std::span<const NamedValue<RewardedAdSource>> RewardedAdSourceNames();
// "Failed", "Skipped", "Finished"; "Unknown" for any other value.
std::string_view RewardedResultName(RewardedResult result);

} // namespace KaltroGames::AdMediation
