#pragma once
// InterstitialAdSource: where an interstitial is shown. Values are stable and are sent to the platform.
#include <string_view>

namespace KaltroGames::Marketing::Ads {

enum class InterstitialAdSource { InLevel = 0, LevelComplete = 1, LevelFail = 2, Restart = 3, InMeta = 4, InSideLoop = 5, Other = 6 };

std::string_view InterstitialAdSourceName(InterstitialAdSource value);

} // namespace KaltroGames::Marketing::Ads
