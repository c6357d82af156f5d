#pragma once
// GameBoardPanelServices: the board panel's services over the game's own managers: the
// marketing library's advertisements and analytics, the game manager's feedback, multiplier,
// wallets and upgrade payment, the product catalogue's readiness, and the vault, upgrades and
// wheel stage the scene hands in. Bind() publishes one as BoardPanelServices::Instance.
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/scene/Ref.h"

class UpgradesController;
class VaultManager;
namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class GameBoardPanelServices : public BoardPanelServices {
public:
    // The scene's managers (each may be missing: its answers are then the neutral ones). The
    // vault and the upgrades are made when the game has loaded, so they are asked for each
    // time; the wheel stage is watched for its life.
    struct SceneManagers {
        std::function<VaultManager*()> Vault;
        std::function<UpgradesController*()> Upgrades;
        Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystem = nullptr;
    };

    // Publishes a process-lifetime instance over the given managers.
    static void Bind(const SceneManagers& managers);

    bool IsRewardedAdsReady() override;
    void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) override;
    void ButtonTapped(std::string_view origin) override;
    void DoHaptic(Platform::HapticPreset preset) override;
    // The configured button sound (buttonSound, when CanPlayButtonSound is on).
    void PlayButtonSound() override;
    float SoftCurrencyMultiplierForLevel() override;
    PlayerWallet* MoneyWallet() override;
    PlayerWallet* GoldWallet() override;
    // The marketing facade's purchase manager has started; false without one.
    bool IsPurchaseManagerInitialized() override;
    float MultiplyChanceBonus() override;
    float AddNumberValueFactor() override;
    bool IsWheelSystemEnabled() override;
    UpgradeItemBase* OfflineIncomeUpgrade() override;
    bool TryUpgradeItem(UpgradeItemBase& item, bool withRewarded) override;

private:
    SceneManagers _managers;
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> _wheel;
};
