#pragma once
// RewardedAdSource: the part of the game a rewarded advertisement is watched in. Values are stable and are sent to the platform.
#include <string_view>

namespace KaltroGames::Marketing::Ads {

enum class RewardedAdSource { NormalLevel = 0, Shop = 1, SpecialLevel = 2, Meta = 3, IapStore = 4, LiveEvent = 5, Other = 6 };

std::string_view RewardedAdSourceName(RewardedAdSource value);

} // namespace KaltroGames::Marketing::Ads
