/*
 * Gives each rewarded source its text as a view of a string literal, which needs no copy and never
 * expires.
 */
#include "marketing/Ads/RewardedAdSource.h"

namespace KaltroGames::Marketing::Ads {

std::string_view RewardedAdSourceName(RewardedAdSource value) {
    switch (value) {
    case RewardedAdSource::NormalLevel: return "NormalLevel";
    case RewardedAdSource::Shop: return "Shop";
    case RewardedAdSource::SpecialLevel: return "SpecialLevel";
    case RewardedAdSource::Meta: return "Meta";
    case RewardedAdSource::IapStore: return "IapStore";
    case RewardedAdSource::LiveEvent: return "LiveEvent";
    case RewardedAdSource::Other: return "Other";
    }
    // Catches numbers cast from outside the enumeration: 5 gives LiveEvent above, 7 falls through
    // to here.
    return "Other";
}

} // namespace KaltroGames::Marketing::Ads
