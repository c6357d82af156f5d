/*
 * Answers the board panel's questions by asking the game's managers afresh at each call, keeping
 * no results. Advertisements, analytics, purchases, configs and the game manager are reached
 * through global access points; the vault, upgrades and wheel stage come from what Bind() was
 * given. Each manager is tested for null before use, so a call made before loading has finished
 * gets a neutral answer instead of crashing.
 */
#include "playfield/boardpanel/links/GameBoardPanelServices.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/AddNumberValueVaultItem.h"
#include "economy/vault/MultiplyChanceVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "stages/wheel/WheelSystemManager.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;

// The static object is made once and a later Bind() overwrites its managers in place, so
// references already taken from Current() stay valid and see the new scene. The wheel stage is
// read through the watched reference _wheel, not through the raw pointer in _managers.
void GameBoardPanelServices::Bind(const SceneManagers& managers) {
    static GameBoardPanelServices services;
    services._managers = managers;
    services._wheel = managers.WheelSystem;
    BoardPanelServices::Instance = &services;
}

bool GameBoardPanelServices::IsRewardedAdsReady() {
    const Ads::AdsManager* ads = MarketingManager::Ads();
    return ads != nullptr && ads->IsRewardedAdsReady();
}

void GameBoardPanelServices::ShowRewarded(std::string_view origin, std::function<void(bool)> completion) {
    Ads::AdsManager* ads = MarketingManager::Ads();
    if (ads == nullptr) {
        Platform::Log::Error("GameBoardPanelServices: no advertisement manager; rewarded request refused");
        // Without a manager nobody else would run the completion, and a caller waiting for it
        // would hang.
        if (completion) completion(false);
        return;
    }
    ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, origin,
                      std::move(completion));
}

void GameBoardPanelServices::ButtonTapped(std::string_view origin) {
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(origin);
}

void GameBoardPanelServices::DoHaptic(Platform::HapticPreset preset) { GameManager::DoHaptic(preset, true); }

void GameBoardPanelServices::PlayButtonSound() {
    const GameConfigs* c = GameConfigs::Instance;
    if (c == nullptr || !c->CanPlayButtonSound || c->buttonSound.empty()) return;
    GameManager::PlaySound(c->buttonSound, true);
}

float GameBoardPanelServices::SoftCurrencyMultiplierForLevel() {
    const GameManager* manager = GameManager::Instance;
    return manager != nullptr ? manager->SoftCurrencyMultiplierForLevel : 1.f;
}

PlayerWallet* GameBoardPanelServices::MoneyWallet() {
    GameManager* manager = GameManager::Instance;
    // The game manager keeps ownership; the returned pointer is only borrowed.
    return manager != nullptr ? manager->PlayerWallet.get() : nullptr;
}

PlayerWallet* GameBoardPanelServices::GoldWallet() {
    GameManager* manager = GameManager::Instance;
    return manager != nullptr ? manager->GoldWallet : nullptr;
}

bool GameBoardPanelServices::IsPurchaseManagerInitialized() {
    // The marketing facade's purchase manager has started (status Done); none: not ready.
    const auto* purchases = KaltroGames::Marketing::MarketingManager::InAppPurchase();
    return purchases != nullptr && purchases->IsInitialized();
}

float GameBoardPanelServices::MultiplyChanceBonus() {
    // The function object is tested before the call because calling an empty std::function throws
    // std::bad_function_call. A missing vault, a missing item and an item not yet acquired all
    // lead to 0, so the caller can add the bonus without further checks.
    VaultManager* vault = _managers.Vault ? _managers.Vault() : nullptr;
    if (vault == nullptr) return 0.f;
    const MultiplyChanceVaultItem* item = vault->GetVaultItem<MultiplyChanceVaultItem>();
    return item != nullptr && item->IsAcquired() ? item->GameValueFloat() : 0.f;
}

float GameBoardPanelServices::AddNumberValueFactor() {
    VaultManager* vault = _managers.Vault ? _managers.Vault() : nullptr;
    if (vault == nullptr) return 0.f;
    const AddNumberValueVaultItem* item = vault->GetVaultItem<AddNumberValueVaultItem>();
    return item != nullptr && item->IsAcquired() ? item->GameValueFloat() : 0.f;
}

bool GameBoardPanelServices::IsWheelSystemEnabled() {
    const auto* wheel = _wheel.Get();
    return wheel != nullptr && wheel->IsWheelSystemEnabled();
}

UpgradeItemBase* GameBoardPanelServices::OfflineIncomeUpgrade() {
    UpgradesController* upgrades = _managers.Upgrades ? _managers.Upgrades() : nullptr;
    // The leading :: is needed: inside this class the plain name finds the member function
    // OfflineIncomeUpgrade, which hides the type.
    return upgrades != nullptr ? upgrades->GetUpgradeItem<::OfflineIncomeUpgrade>() : nullptr;
}

bool GameBoardPanelServices::TryUpgradeItem(UpgradeItemBase& item, bool withRewarded) {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return false;
    // The money wallet is passed even when withRewarded is true.
    return manager->TryUpgradeItem(item, manager->PlayerWallet.get(), withRewarded, false);
}
