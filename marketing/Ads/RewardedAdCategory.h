#pragma once
// RewardedAdCategory: what a rewarded advertisement pays for. Values are stable and are sent to the platform.
#include <string_view>

namespace KaltroGames::Marketing::Ads {

enum class RewardedAdCategory { Upgrade = 0, Cosmetic = 1, Booster = 2, Income = 3, Gatcha = 4, Level = 5, Other = 6 };

std::string_view RewardedAdCategoryName(RewardedAdCategory value);

} // namespace KaltroGames::Marketing::Ads
