#pragma once
// SceneGameplayServices: the gameplay controller's neighbouring managers as they stand in the
// scene. It creates the plain objects the controller owns for the life of the scene
// (UpgradesController, NumboAchievementManager, the gold wallet's IAPCurrencyManager,
// VaultManager), initialises the scene's managers in the controller's order, and forwards the
// controller's requests to them and to the game manager's money wallet.
//
// A normal map's places get their playfield behaviour here when the map is prepared: a spout
// (Faucet, or the pipe spout FaucetDynamic where the map gives a pipe) on each spout place whose
// drop goes back to the map's Drop, a socket on each socket place under a SlotManager on the
// map, a Grinder on each grinder place, a PlinkoController on each plinko row (its labels
// follow the map's plinko text factor), a Wormhole on each wormhole and an ObstacleManager over
// the obstacles (unloaded after the sockets, before the bricks). Drops spawn balls through the
// ball manager at the spout that dropped; the highest bumper level comes from the sockets. A
// new player's sockets are empty: the first-play tutorial has the first bumper placed.
//
// The merge board (boardSlotManager, set by the scene) takes part in the level queries, the
// merge-lock check's empty places and pieces, and the unload; so does the storage popup
// (storagePanel), whose two saved texts are reset at every map's unload.
//
// Gold ore and the mystery box: without a scene's gold-ore manager or mystery-box generator
// one of each is made on this object at InitializeMapManagers (the box on the merge board).
//
// Safe positions, gift boxes and TNT: without the scene's own, one of each is made on this
// object at InitializeMapManagers (boxes and crates from their built-in templates); the finder
// also serves the money offer pins.
#include <functional>
#include <memory>
#include <vector>

#include "core/gameplay/GameplayServices.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BoardSlotManager;
class GoldOreManager;
class MysteryBoxGenerator;
class SafePositionFinder;
class GiftBoxGenerator;
class TNTGenerator;
class StoragePanel;
class BoostManager;
class Faucet;
class NumboDestructionParticleSystemPool;
class NumboManager;
class SlotManager;
class CameraController;
class GameIAPManager;
class IAPCurrencyManager;
class IAPCurrencyMarketing;
class LiveEventManagerBase;
class MoneyOffersPinManager;
class NumboAchievementManager;
class PassiveIncomeCalculator;
class PopupOffersController;
class PreviousEarningsManager;
class ShopManager;
class UpgradesController;
class VaultManager;
class AdInformerController;
namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class SceneGameplayServices : public Platform::Component, public GameplayServices {
public:
    PLATFORM_CLONEABLE(SceneGameplayServices)

    SceneGameplayServices();
    SceneGameplayServices(const SceneGameplayServices& other);
    ~SceneGameplayServices() override;

    // Scene references (each may be missing; its steps are then skipped).
    CameraController* cameraController = nullptr;
    BoostManager* boostManager = nullptr;
    PassiveIncomeCalculator* passiveIncomeCalculator = nullptr;
    PreviousEarningsManager* previousEarningsManager = nullptr;
    Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager = nullptr;
    LiveEventManagerBase* mineLiveEventManager = nullptr;
    PopupOffersController* popupOffersController = nullptr;
    MoneyOffersPinManager* moneyOffersPinManager = nullptr;
    AdInformerController* adInformerController = nullptr;
    GameIAPManager* gameIAPManager = nullptr;
    ShopManager* shopManager = nullptr;
    // The marketing side of the gold wallet (purchases of gold); none: no gold products.
    IAPCurrencyMarketing* iapCurrencyMarketing = nullptr;
    // The playfield: the ball manager with its splash pool (none: drops spawn nothing) and the
    // bumper template the sockets build their bumpers from (BumperController::CreateTemplate).
    NumboManager* numboManager = nullptr;
    NumboDestructionParticleSystemPool* numboSplashPool = nullptr;
    const Platform::SceneObject* bumperTemplate = nullptr;
    // The main merge board's manager (none: the board is left out of queries and unload).
    BoardSlotManager* boardSlotManager = nullptr;
    // The board's screen part leaving the map (its pieces, the add-number sale count and the
    // random offer's countdown); none: the board manager alone is unloaded.
    std::function<void()> unloadBoardPanel;
    // Gold ore and the mystery box (none: made at InitializeMapManagers).
    GoldOreManager* goldOreManager = nullptr;
    MysteryBoxGenerator* mysteryBoxGenerator = nullptr;
    // The field generators and their finder of free points (none: made at InitializeMapManagers).
    SafePositionFinder* safePositionFinder = nullptr;
    GiftBoxGenerator* giftBoxGenerator = nullptr;
    TNTGenerator* tntGenerator = nullptr;
    // The scene has the first-play tutorial: the mystery box waits until "IsTutorialCompleted"
    // is stored (without it nothing holds the box back).
    bool firstPlayTutorialPresent = false;
    // The storage popup (none: no stored pieces in queries; the storage texts are still reset
    // at each map's unload).
    Platform::Ref<StoragePanel> storagePanel;

    // The current normal map's socket manager (none between maps and on bonus maps).
    SlotManager* CurrentSlotManager() const;
    // Created by InitializeEconomy.
    UpgradesController* Upgrades() const override { return _upgrades.get(); }
    NumboAchievementManager* Achievements() const { return _achievements.get(); }
    IAPCurrencyManager* GoldWallet() const { return _gold.get(); }
    VaultManager* Vault() const override { return _vault.get(); }
    PassiveIncomeCalculator* PassiveIncome() const override { return passiveIncomeCalculator; }
    BoostManager* Boosts() const override { return boostManager; }
    Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystem() const override { return wheelSystemManager; }
    LiveEventManagerBase* MineEvent() const override { return mineLiveEventManager; }
    MoneyOffersPinManager* MoneyPins() const override { return moneyOffersPinManager; }

    void InitializeEconomy(GameplayController& controller) override;
    void InitializeMapManagers(GameplayController& controller) override;
    float RateOfFireValue() override;
    int NumberLevelValue() override;
    float GoldOreDropChanceExtra() override;
    bool IsWheelSystemEnabled() override;
    int WheelTotalCreateValue() override;
    int PermanentStartCount() override;
    void PrepareBonusLevel(bool giftBoxActive) override;
    void PrepareNormalLevel(Level& level, int linearLevelIndex) override;
    // The board unloads (its saved text back to a map's start), then the sockets leave (their
    // bumpers go before the map's own unload).
    void UnloadBoardAndStorage() override;
    void ResetMapUpgrades() override;
    void UnloadMapManagers() override;
    void SpawnGoldOre(int value, const SpoutPoint& spout) override;
    void SpawnBall(int startNumber, const SpoutPoint& spout) override;
    void SetMysteryBoxesActive(bool active) override;
    void GiveRandomBoostAsGift() override;
    // The gold wallet (none before InitializeEconomy), CurrentSlotManager and the map's spouts.
    PlayerWallet* GoldCurrencyWallet() override;
    SlotManagerBase* CurrentSocketManager() override;
    BoardSlotManagerBase* MainBoardSlotManager() override;
    int CurrentFaucetCount() override;
    void ActivateCurrentFaucetsBoost(float multiplier) override;
    void EndCurrentFaucetsBoost() override;
    void SetFieldGeneratorsActive(bool active) override;
    void SetWheelSystemActive(bool active, bool everything) override;
    int HighestItemLevelForOperation(MathOperationType operation) override;
    // Empty board cells plus empty sockets; without an initialised board "many places empty" (2).
    int EmptyPlaceCount() override;
    // The board's listed pieces, then the sockets' bumpers.
    void CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) override;
    // The storage's pieces that can be dragged.
    void CollectStoragePieces(std::vector<OperationSaveEntry>& out) override;
    Platform::Vector2 WheelCameraPoint() override;
    Platform::Vector2 MineCameraPoint() override;
    void AddMoney(int amount, std::string_view source, std::optional<Platform::Vector3> worldPosition,
                  std::optional<Platform::Vector2> screenDirection) override;
    void AddGold(int amount, std::string_view source, const Platform::Vector3& worldPosition,
                 Platform::Vector2 screenDirection) override;
    void RaiseRawMoneyCollected(int rawAmount) override;
    void PlaceCamera(const Platform::Vector3& position) override;
    void TransitionCamera(const Platform::Vector3& target, float duration, std::function<void()> completion) override;

    // Keeps the map's spouts in step with the map's pause and spout speed.
    void OnFrame() override;
    void OnDestroy() override;

private:
    void WarnUnbound(const char* what);
    void AttachPlayfieldPieces(Level& level, int linearLevelIndex);
    void InitializeGoldOreAndMysteryBox(GameplayController& controller);
    void InitializeFieldGenerators(GameplayController& controller);

    std::unique_ptr<UpgradesController> _upgrades;
    std::unique_ptr<NumboAchievementManager> _achievements;
    std::unique_ptr<IAPCurrencyManager> _gold;
    std::unique_ptr<VaultManager> _vault;
    bool _warnedSpawn = false;
    bool _warnedBall = false;
    GameplayController* _controller = nullptr; // set at InitializeMapManagers; lives in the same scene
    Level* _level = nullptr;
    Platform::Ref<Platform::Component> _levelLife;
    Platform::Ref<Platform::Component> _wheelLife; // the wheel stage subscribed to
    Platform::Ref<Platform::Component> _slotManager;
    Platform::Ref<Platform::Component> _obstacleManager;
    Platform::Ref<Platform::Component> _brickManager;
    std::vector<Platform::Ref<Platform::Component>> _plinkoRows;
    std::vector<Platform::Ref<Platform::Component>> _faucets;
};
