#include "core/gameplay/SceneGameplayServices.h"

#include "core/camera/CameraController.h"
#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shop/ShopManager.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "offers/adbreak/AdInformerController.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "stages/mine/LiveEventManagerBase.h"
#include "stages/wheel/WheelSystemManager.h"

using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Platform::Log;
using Platform::Vector2;
using Platform::Vector3;

namespace {
const GameConfigs& Configs() {
    static const GameConfigs defaults;
    return GameConfigs::Instance != nullptr ? *GameConfigs::Instance : defaults;
}

Vector2 PointOf(const Platform::Ref<Platform::SceneObject>& point) {
    if (Platform::SceneObject* o = point.Get()) {
        const Vector3 p = o->GetTransform().Position();
        return {p.x, p.y};
    }
    return {0.f, 21.f};
}
} // namespace

SceneGameplayServices::SceneGameplayServices() = default;
// A copy shares the scene references but owns nothing yet.
SceneGameplayServices::SceneGameplayServices(const SceneGameplayServices& other)
    : Platform::Component(other), GameplayServices(), cameraController(other.cameraController),
      boostManager(other.boostManager), passiveIncomeCalculator(other.passiveIncomeCalculator),
      previousEarningsManager(other.previousEarningsManager), wheelSystemManager(other.wheelSystemManager),
      mineLiveEventManager(other.mineLiveEventManager), popupOffersController(other.popupOffersController),
      moneyOffersPinManager(other.moneyOffersPinManager), adInformerController(other.adInformerController),
      gameIAPManager(other.gameIAPManager), shopManager(other.shopManager),
      iapCurrencyMarketing(other.iapCurrencyMarketing) {}
SceneGameplayServices::~SceneGameplayServices() = default;

void SceneGameplayServices::WarnUnbound(const char* what) {
    if (_warnedSpawn) return;
    _warnedSpawn = true;
    Log::Warning(std::string("No ") + what + " is bound to the gameplay controller yet; spout drops spawn nothing.");
}

void SceneGameplayServices::InitializeEconomy(GameplayController& controller) {
    _upgrades = std::make_unique<UpgradesController>();
    GameplayController* c = &controller;
    _upgrades->OnItemUpgraded.Subscribe(this, [c](UpgradeItemBase* item, int) {
        std::optional<int> numberLevel;
        std::optional<float> rateOfFire;
        if (dynamic_cast<NumberLevelUpgrade*>(item) != nullptr) numberLevel = item->GameValueInt();
        if (dynamic_cast<RateOfFireUpgrade*>(item) != nullptr) rateOfFire = item->GameValueFloat();
        if (numberLevel || rateOfFire) c->UpgradesController_OnItemUpgraded(numberLevel, rateOfFire);
    });
    _achievements = std::make_unique<NumboAchievementManager>(&controller);
    const GameCamera camera = cameraController != nullptr ? cameraController->GetGameCamera() : GameCamera();
    _gold = std::make_unique<IAPCurrencyManager>(camera, iapCurrencyMarketing);
    _vault = std::make_unique<VaultManager>(&_gold->PlayerIAPCurrencyWallet());
}

void SceneGameplayServices::InitializeMapManagers(GameplayController& controller) {
    GameplayController* c = &controller;
    if (cameraController != nullptr) cameraController->Initialize();
    if (boostManager != nullptr) boostManager->Initialize(c);
    if (popupOffersController != nullptr) popupOffersController->Initialize(c);
    if (passiveIncomeCalculator != nullptr) {
        passiveIncomeCalculator->Initialize(c);
        passiveIncomeCalculator->SetActiveState(true);
    }
    if (previousEarningsManager != nullptr) {
        previousEarningsManager->Initialize();
        previousEarningsManager->OnMoneyAdd.Subscribe(this, [c](int money) { c->PreviousEarningsManager_OnMoneyAdd(money); });
    }
    if (wheelSystemManager != nullptr) {
        wheelSystemManager->OnWheelSystemEnabled.Subscribe(this, [this, c] {
            const int refund = _upgrades ? _upgrades->CalculateRefundAndResetUpgrade<NumberLevelUpgrade>() : 0;
            c->WheelSystemManager_OnWheelSystemEnabled(refund);
        });
        wheelSystemManager->Initialize();
    }
    if (mineLiveEventManager != nullptr) {
        mineLiveEventManager->Initialize(c);
        mineLiveEventManager->SetActiveState(true);
    }
    if (moneyOffersPinManager != nullptr && Configs().EnabledMoneyOffersPinControllers) {
        moneyOffersPinManager->Initialize(c, nullptr); // no safe-position finder yet
        moneyOffersPinManager->SetActiveState(true);
    }
    if (adInformerController != nullptr) adInformerController->Initialize();
    if (gameIAPManager != nullptr) gameIAPManager->Initialize(c);
    if (shopManager != nullptr) shopManager->Initialize(gameIAPManager);
}

float SceneGameplayServices::RateOfFireValue() {
    if (_upgrades)
        if (auto v = _upgrades->GetUpgradeItemGameValueFloat<RateOfFireUpgrade>()) return *v;
    Log::Error("No RateOfFireUpgrade: the rate of fire stays 1.");
    return 1.f;
}

int SceneGameplayServices::NumberLevelValue() {
    if (_upgrades)
        if (auto v = _upgrades->GetUpgradeItemGameValueInt<NumberLevelUpgrade>()) return *v;
    Log::Error("No NumberLevelUpgrade: balls start at 1.");
    return 1;
}

float SceneGameplayServices::GoldOreDropChanceExtra() {
    if (_vault)
        if (auto* item = _vault->GetVaultItem<GoldOreDropChanceVaultItem>()) return item->GameValueFloat();
    return 0.f;
}

bool SceneGameplayServices::IsWheelSystemEnabled() {
    return wheelSystemManager != nullptr && wheelSystemManager->IsWheelSystemEnabled();
}

int SceneGameplayServices::WheelTotalCreateValue() {
    return wheelSystemManager != nullptr ? wheelSystemManager->numboSpawner.TotalNumboCreateValue : 0;
}

int SceneGameplayServices::PermanentStartCount() {
    if (popupOffersController != nullptr)
        if (auto* offer = popupOffersController->GetOffer<PermanentStartCountPopupOffer>())
            return offer->TotalPermanentStartCountEarned();
    return 0;
}

void SceneGameplayServices::PrepareBonusLevel(bool) {
    if (previousEarningsManager != nullptr) previousEarningsManager->SetActiveState(false);
}

void SceneGameplayServices::PrepareNormalLevel(Level& level, int linearLevelIndex) {
    if (wheelSystemManager != nullptr) wheelSystemManager->LevelLoaded(&level);
    const GameConfigs& c = Configs();
    if (previousEarningsManager != nullptr)
        previousEarningsManager->SetActiveState(linearLevelIndex > 0 && c.PreviousLevelEarningsAmount > 0 &&
                                                c.PreviousLevelEarningsTimeInterval > 0.f);
    if (_achievements) _achievements->Prepare(linearLevelIndex);
}

void SceneGameplayServices::ResetMapUpgrades() {
    if (!_upgrades) return;
    const GameConfigs& c = Configs();
    if (!c.EnableStartCountProgressTransferBetweenLevels) _upgrades->ResetSaveDataForUpgradeItem<NumberLevelUpgrade>();
    if (!c.EnableSpeedProgressTransferBetweenLevels) _upgrades->ResetSaveDataForUpgradeItem<RateOfFireUpgrade>();
    if (!c.EnableOfflineIncomeUpgradeProgressTransferBetweenLevels)
        _upgrades->ResetSaveDataForUpgradeItem<OfflineIncomeUpgrade>();
}

void SceneGameplayServices::UnloadMapManagers() {
    if (popupOffersController != nullptr) {
        if (Configs().EnablePopupOfferPermanentStartCountTransferBetweenLevels)
            popupOffersController->LevelChangeResetExcept<PermanentStartCountPopupOffer>();
        else
            popupOffersController->LevelChangeReset();
    }
    if (passiveIncomeCalculator != nullptr) passiveIncomeCalculator->ResetTimerAndSaveIndex();
    if (moneyOffersPinManager != nullptr && moneyOffersPinManager->IsInitialized()) moneyOffersPinManager->Unload();
    if (wheelSystemManager != nullptr) wheelSystemManager->UnloadLevel();
    if (_achievements) _achievements->Tracker().ResetSaveData();
}

void SceneGameplayServices::SpawnGoldOre(int, const SpoutPoint&) { WarnUnbound("gold-ore manager"); }
void SceneGameplayServices::SpawnBall(int, const SpoutPoint&) { WarnUnbound("ball manager"); }

void SceneGameplayServices::GiveRandomBoostAsGift() {
    if (boostManager != nullptr) boostManager->GiveRandomBoostAsGift();
}

void SceneGameplayServices::SetFieldGeneratorsActive(bool active) {
    if (moneyOffersPinManager != nullptr && moneyOffersPinManager->IsInitialized()) moneyOffersPinManager->SetActiveState(active);
    if (passiveIncomeCalculator != nullptr) passiveIncomeCalculator->SetActiveState(active);
}

void SceneGameplayServices::SetWheelSystemActive(bool active, bool everything) {
    if (wheelSystemManager != nullptr) wheelSystemManager->SetActiveState(active, everything);
}

Vector2 SceneGameplayServices::WheelCameraPoint() {
    return wheelSystemManager != nullptr ? PointOf(wheelSystemManager->cameraPoint) : Vector2(0.f, 21.f);
}

Vector2 SceneGameplayServices::MineCameraPoint() {
    return mineLiveEventManager != nullptr ? PointOf(mineLiveEventManager->cameraPoint) : Vector2(0.f, 21.f);
}

void SceneGameplayServices::AddMoney(int amount, std::string_view source, std::optional<Vector3> worldPosition,
                                     std::optional<Vector2> screenDirection) {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || !manager->PlayerWallet) {
        Log::Error("No money wallet: " + std::to_string(amount) + " from " + std::string(source) + " is lost.");
        return;
    }
    if (worldPosition) manager->PlayerWallet->AddCurrency(amount, source, *worldPosition, screenDirection);
    else manager->PlayerWallet->AddCurrency(amount, source, std::nullopt, screenDirection);
}

void SceneGameplayServices::AddGold(int amount, std::string_view source, const Vector3& worldPosition,
                                    Vector2 screenDirection) {
    if (!_gold) {
        Log::Error("No gold wallet: " + std::to_string(amount) + " from " + std::string(source) + " is lost.");
        return;
    }
    _gold->PlayerIAPCurrencyWallet().AddCurrency(amount, source, worldPosition, screenDirection);
}

void SceneGameplayServices::RaiseRawMoneyCollected(int rawAmount) {
    if (GameManager::Instance != nullptr) GameManager::Instance->OnRawMoneyCollectedFromGrinder.Raise(rawAmount);
}

void SceneGameplayServices::PlaceCamera(const Vector3& position) {
    if (cameraController != nullptr) cameraController->UpdateTransformPosition(position);
}

void SceneGameplayServices::TransitionCamera(const Vector3& target, float duration, std::function<void()> completion) {
    if (cameraController == nullptr) {
        // No rig to move: the change completes at once.
        if (completion) completion();
        return;
    }
    cameraController->TransitionTo(target, duration, std::move(completion), true);
}

void SceneGameplayServices::OnDestroy() {
    if (previousEarningsManager != nullptr) previousEarningsManager->OnMoneyAdd.Unsubscribe(this);
    if (wheelSystemManager != nullptr) wheelSystemManager->OnWheelSystemEnabled.Unsubscribe(this);
    if (_upgrades) _upgrades->OnItemUpgraded.Unsubscribe(this);
}
