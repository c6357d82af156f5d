#pragma once
// GameplayController: owns the managers of a map. The game manager calls it to initialise
// once and then, per map, to prepare, start, finish and unload. It decides the start number of
// every ball a spout drops, credits grinder money and gold ore, runs the stage machine
// (GameplayStage) with its camera moves, tracks the highest bumper level per operation, keeps
// world gravity at -physicsGravity each physics step, and offers the numbers and labels of an
// operation item. The neighbouring managers are reached through GameplayServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gameplay/GameplayServices.h"
#include "core/gameplay/GameplayStage.h"
#include "core/maps/LevelManager.h"
#include "core/savedata/MathOperationType.h"
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

struct GameConfigs;

class GameplayController : public Platform::Component {
public:
    using MathOperationType = ::MathOperationType;

    // The settings key of the money credited from the grinder on the current map.
    static constexpr const char* TotalEarnedSoftCurrencyAmountKey = "NumboTotalEarnedSoftCurrencyAmount";
    static constexpr float StageCameraMoveDuration = 1.f;

    // Scene references.
    LevelManager* levelManager = nullptr;
    GameplayServices* services = nullptr;

    bool IsInitialized = false;
    bool IsActive = false;
    GameplayStage CurrentStage = GameplayStage::None;
    bool IsMoneyMultiplyBoostActive = false;
    bool IsStartCountBoostActive = false;
    int HighestAdditionLevel = 0;
    int HighestMultiplicationLevel = 0;

    Platform::Event<bool> OnGameplayFinished;
    Platform::Event<GameplayStage, GameplayStage> OnStageChangeStart; // (previous, new)
    Platform::Event<GameplayStage, GameplayStage> OnStageChangeEnd;   // (previous, new)
    Platform::Event<MathOperationType, int> OnHighestLevelChanged;
    Platform::Event<> OnGiftBoxReward;
    Platform::Event<int> OnTotalEarnedSoftCurrencyAmountChanged;

    // "NumboTotalEarnedSoftCurrencyAmount" (0).
    static int TotalEarnedSoftCurrencyAmount();
    static void SetTotalEarnedSoftCurrencyAmount(int amount);

    // Without a level manager or services: an error line and not initialised.
    void Initialize();
    void PrepareGameplay(int linearLevelIndex, bool isInBonusLevel);
    void StartGameplay();
    void FinishGameplay(bool success);
    void UnloadGameplay();

    void ChangeCurrentStage(GameplayStage newStage, bool instant);
    bool IsStageChanging() const { return _stageChangePending; }

    void ActivateMoneyMultiplyBoost(int moneyMultiplier);
    void EndMoneyMultiplyBoost();
    void ActivateStartCountBoost() { IsStartCountBoostActive = true; }
    void EndStartCountBoost() { IsStartCountBoostActive = false; }

    int GetHighestItemLevelForOperation(MathOperationType operation) const;
    int GetHighestItemLevel() const;
    // The level a rewarded board piece of the operation gets so that the board cannot lock up:
    // the asked level unless the check is on, at most one place is empty, no two pieces of
    // board and sockets match and none is of the asked kind; then the lowest existing level of
    // the operation over sockets, board and (with EnableStoragePanel) storage.
    int GetMinMergableData(MathOperationType operation, int level);

    // Handlers of the map's and managers' events.
    void Level_Drop(const SpoutPoint& spout);
    void NumboManager_AddMoney(float money, const Platform::Vector3& worldPosition, Platform::Vector2 screenDirection);
    void GoldOreManager_AddGoldOre(int value, const Platform::Vector3& worldPosition);
    void PreviousEarningsManager_OnMoneyAdd(int money);
    void GiftBoxGenerator_OnGiveReward();
    void WheelSystemManager_OnWheelSystemEnabled(int refund);
    // An upgrade changed: the new values of the number-level and rate-of-fire upgrades.
    void UpgradesController_OnItemUpgraded(std::optional<int> numberLevelValue, std::optional<float> rateOfFireValue);

    // The start number of a ball (not gold ore) for the current values.
    int CalculateStartNumber() const;

    // Grinder money as raw (unboosted) and credited amounts: the float to decimal (7 significant
    // figures), times the multiplier when boosted, rounded half to even, 2147483646 from
    // 2147483647 up; negative or non-finite money gives 0 (error line).
    struct GrinderCredit {
        int32_t Raw = 0;
        int32_t Credited = 0;
    };
    static GrinderCredit CalculateGrinderCredit(float money, bool boosted, int multiplier);
    // a + b in 64 bits, saturated to 0 .. 2147483646.
    static int32_t SaturatingAdd(int32_t a, int32_t b);

    static int GetAdditionNumberFromLevel(int level);
    static float GetMultiplicationNumberFromLevel(int level);
    static std::string GetOperationString(MathOperationType operation, int level);
    // The kilo text used by GetOperationString (the game manager's, with the map's symbol
    // shift, once bound; GenericUtilities::KiloFormatNumber until then).
    static void SetNumberFormatter(std::function<std::string(int)> formatter);

    static std::string GetSaveString(MathOperationType operation, int level);
    static std::string GetSaveString(MathOperationType operation, int level, int slotIndex);
    static std::string GetSaveString(int level, int slotIndex);
    static std::string GetSaveString(int level, int slotIndexX, int slotIndexY);

    // The normal map open now (null in a bonus level or before a map is built).
    Level* CurrentLevel() const;

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void StoredDataPrepare();
    void CompleteStageChange(GameplayStage newStage);
    Platform::Vector3 StageCameraTarget(GameplayStage stage) const;
    static const GameConfigs* Configs();

    float _rateOfFireValue = 1.f;
    int _numberLevelValue = 1;
    bool _stageChangePending = false;
    uint64_t _stageMoveId = 0;
    uint64_t _dropSubscription = 0;
    void DropLevelSubscription();

    // Reused by the merge-lock check (capacity 64, grows only when a board is larger).
    std::vector<OperationSaveEntry> _mergeCheckList;
    Level* _subscribedLevel = nullptr;
    std::weak_ptr<void> _subscribedLevelLife;
};
