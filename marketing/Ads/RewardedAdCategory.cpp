/*
 * Gives each rewarded category its text through one switch; the literals behind the views live as
 * long as the program, so callers may keep them.
 */
#include "marketing/Ads/RewardedAdCategory.h"

namespace KaltroGames::Marketing::Ads {

std::string_view RewardedAdCategoryName(RewardedAdCategory value) {
    switch (value) {
    case RewardedAdCategory::Upgrade: return "Upgrade";
    case RewardedAdCategory::Cosmetic: return "Cosmetic";
    case RewardedAdCategory::Booster: return "Booster";
    case RewardedAdCategory::Income: return "Income";
    case RewardedAdCategory::Gatcha: return "Gatcha";
    case RewardedAdCategory::Level: return "Level";
    case RewardedAdCategory::Other: return "Other";
    }
    // A cast number with no case, such as 7, lands here.
    return "Other";
}

} // namespace KaltroGames::Marketing::Ads
