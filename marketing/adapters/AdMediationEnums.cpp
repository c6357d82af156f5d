/*
 * Supplies the name tables of the placement enumerations and the text for a rewarded result. The
 * tables are compile-time constants handed out as spans, which view them without copying and stay
 * valid for the whole run.
 */
#include "marketing/adapters/AdMediationEnums.h"

namespace KaltroGames::AdMediation {

namespace {

// The array length follows from the rows, so the compiler does not report an enumerator without
// one; a new enumerator needs its row added by hand.
constexpr NamedValue<InterstitialAdSource> InterstitialNames[] = {
    {"InLevel", InterstitialAdSource::InLevel},       {"LevelComplete", InterstitialAdSource::LevelComplete},
    {"LevelFail", InterstitialAdSource::LevelFail},   {"Restart", InterstitialAdSource::Restart},
    {"InMeta", InterstitialAdSource::InMeta},         {"InSideLoop", InterstitialAdSource::InSideLoop},
    {"Other", InterstitialAdSource::Other},
};
// Each text repeats its enumerator's spelling, Gatcha included. Matching goes by name, so changing
// it on one side alone would break the match.
constexpr NamedValue<RewardedAdCategory> CategoryNames[] = {
    {"Upgrade", RewardedAdCategory::Upgrade}, {"Cosmetic", RewardedAdCategory::Cosmetic},
    {"Booster", RewardedAdCategory::Booster}, {"Income", RewardedAdCategory::Income},
    {"Gatcha", RewardedAdCategory::Gatcha},   {"Level", RewardedAdCategory::Level},
    {"Other", RewardedAdCategory::Other},
};
constexpr NamedValue<RewardedAdSource> SourceNames[] = {
    {"NormalLevel", RewardedAdSource::NormalLevel}, {"Shop", RewardedAdSource::Shop},
    {"SpecialLevel", RewardedAdSource::SpecialLevel}, {"Meta", RewardedAdSource::Meta},
    {"IapStore", RewardedAdSource::IapStore},       {"LiveEvent", RewardedAdSource::LiveEvent},
    {"Other", RewardedAdSource::Other},
};

} // namespace

std::span<const NamedValue<InterstitialAdSource>> InterstitialAdSourceNames() { return InterstitialNames; }
std::span<const NamedValue<RewardedAdCategory>> RewardedAdCategoryNames() { return CategoryNames; }
std::span<const NamedValue<RewardedAdSource>> RewardedAdSourceNames() { return SourceNames; }

std::string_view RewardedResultName(RewardedResult result) {
    switch (result) {
    case RewardedResult::Failed: return "Failed";
    case RewardedResult::Skipped: return "Skipped";
    case RewardedResult::Finished: return "Finished";
    }
    // Reached by a number outside the enumerators, such as 3 passed by a callback.
    return "Unknown";
}

} // namespace KaltroGames::AdMediation
