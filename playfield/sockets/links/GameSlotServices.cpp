/*
 * Passes the sockets' requests on to the game manager and the marketing library. The managers are
 * looked up again on each call instead of being kept, so one that appears or goes away later is
 * noticed. Where a looked-up pointer is null, the call falls back to a neutral answer: a refusal,
 * no action, a multiplier of 1 or a null wallet.
 */
#include "playfield/sockets/links/GameSlotServices.h"

#include "core/game/GameManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;

// The static object is built on the first call; later calls publish the same one again, replacing
// whatever was bound in between.
void GameSlotServices::Bind() {
    static GameSlotServices services;
    SlotServices::Instance = &services;
}

void GameSlotServices::ShowRewarded(std::string_view origin, std::function<void(bool)> completion) {
    Ads::AdsManager* ads = MarketingManager::Ads();
    if (ads == nullptr) {
        Platform::Log::Error("GameSlotServices: no advertisement manager; rewarded request refused");
        // The refusal is reported at once, inside this call, so a caller waiting for its
        // completion is not left hanging.
        if (completion) completion(false);
        return;
    }
    ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, origin,
                      std::move(completion));
}

bool GameSlotServices::IsRewardedAdsReady() {
    const Ads::AdsManager* ads = MarketingManager::Ads();
    return ads != nullptr && ads->IsRewardedAdsReady();
}

void GameSlotServices::RequestShopClick() {
    if (GameManager* manager = GameManager::Instance) manager->RequestShopClick();
}

void GameSlotServices::ButtonTapped(std::string_view origin) {
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(origin);
}

bool GameSlotServices::IsPointerOverUIObject() { return GameManager::IsPointerOverUIObject(); }

void GameSlotServices::PlaySound(std::string_view clipName) { GameManager::PlayMergeBoardSound(clipName); }

void GameSlotServices::DoHaptic(Platform::HapticPreset preset) { GameManager::DoHaptic(preset, true); }

float GameSlotServices::SoftCurrencyMultiplierForLevel() {
    const GameManager* manager = GameManager::Instance;
    // A factor of 1 leaves prices unscaled while there is no manager.
    return manager != nullptr ? manager->SoftCurrencyMultiplierForLevel : 1.f;
}

float GameSlotServices::GoldCurrencyMultiplierForLevel() {
    const GameManager* manager = GameManager::Instance;
    return manager != nullptr ? manager->GoldCurrencyMultiplierForLevel : 1.f;
}

PlayerWallet* GameSlotServices::MoneyWallet() {
    GameManager* manager = GameManager::Instance;
    // The manager keeps ownership; callers get a borrowed pointer and must handle null.
    return manager != nullptr ? manager->PlayerWallet.get() : nullptr;
}

PlayerWallet* GameSlotServices::GoldWallet() {
    GameManager* manager = GameManager::Instance;
    return manager != nullptr ? manager->GoldWallet : nullptr;
}
