/*
 * Gives subclasses protected raisers that pass their arguments unchanged to the public events,
 * with no state, filtering or order check in between.
 */
#include "marketing/Ads/AdPlatformBase.h"

namespace KaltroGames::Marketing::Ads {

void AdPlatformBase::BannerLoadFinished(bool success, const std::string& errorMessage) {
    OnBannerLoadFinished.Raise(success, errorMessage);
}
void AdPlatformBase::InterstitialLoadFinished(bool success, const std::string& errorMessage) {
    OnInterstitialLoadFinished.Raise(success, errorMessage);
}
void AdPlatformBase::InterstitialShowStarted() { OnInterstitialShowStarted.Raise(); }
void AdPlatformBase::InterstitialShowFinished(bool success) { OnInterstitialShowCompleted.Raise(success); }
void AdPlatformBase::RewardedLoadFinished(bool success, const std::string& errorMessage) {
    OnRewardedLoadFinished.Raise(success, errorMessage);
}
void AdPlatformBase::RewardedShowStarted() { OnRewardedShowStarted.Raise(); }
// The two results are separate: a show can succeed without the reward being earned, and listeners
// get both values.
void AdPlatformBase::RewardedShowFinished(bool success, bool rewardEarned) {
    OnRewardedShowCompleted.Raise(success, rewardEarned);
}

} // namespace KaltroGames::Marketing::Ads
