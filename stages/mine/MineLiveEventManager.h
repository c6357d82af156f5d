#pragma once
// MineLiveEventManager: the mine live event. While an event runs the player can switch to the
// mine stage, where the mine's own spout drops gems onto its sockets' addition bumpers and its
// grinder pays them into the mine wallet ("MinePlayerCurrencyAmount"). The manager sets up the
// wallet, sockets, gems, spout and tasks once per run, sets the map marks that decide where the
// next event comes, resets every stored value of the mine when an event ends (and sets the
// sockets, board and spout up again so the mine works at once), switches the spout and gems
// with the stage, reports mine income to analytics ("MineGrinder" grouped per
// GrinderTransactionSendEventInterval of game time; pending income also at pause, quit and
// before the reset), and keeps the mine's highest bumper levels.
//
// Start rule (GameManager::TryStartMineLiveEvent): the event is asked to start at every map
// preparation on or after the next event map (see NextEventLevelIndex), so a start that could
// not complete on its map (no world time in that run) is asked again later until one does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gameplay/GameplayStage.h"
#include "core/savedata/MathOperationType.h"
#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Ref.h"
#include "stages/mine/LiveEventManagerBase.h"

namespace Platform {
class Material;
}
class PlayerWallet;
class MineFaucetController;
class MineGemControllerManager;
class MineSlotManager;
class MineBoardPanel;
class MineAchievementManager;
class MineEventRateOfFireUpgrade;

class MineLiveEventManager : public LiveEventManagerBase {
public:
    PLATFORM_CLONEABLE(MineLiveEventManager)

    static constexpr int NeverSetLevelIndex = -100;

    MineLiveEventManager();
    MineLiveEventManager(const MineLiveEventManager& other);
    ~MineLiveEventManager() override;

    // Scene references.
    Platform::Ref<MineFaucetController> mineFaucetController;
    Platform::Ref<MineGemControllerManager> mineGemControllerManager;
    Platform::Ref<MineSlotManager> slotManager;
    Platform::Ref<MineBoardPanel> boardPanel;
    // Two materials: their colours become the inner and outer addition colours.
    std::vector<std::shared_ptr<Platform::Material>> additionBumperMaterials;
    // The gems' allowed area in the manager's local space (x, y of the lower-left corner).
    Platform::Rect rectBoundary;

    // Set up by OnInitialize (none before).
    ::PlayerWallet* PlayerWallet() const { return _wallet.get(); }
    ::MineEventRateOfFireUpgrade* MineEventRateOfFireUpgrade() const { return _rateOfFireUpgrade; }
    ::MineAchievementManager* MineAchievementManager() const { return _achievements.get(); }
    int HighestAdditionLevel() const { return _highestAdditionLevel; }
    int HighestMultiplicationLevel() const { return _highestMultiplicationLevel; }
    // The colours of the two addition materials (defaults without them).
    Platform::Color Internal_AdditionColor{1.f, 0.85f, 0.f, 1.f};
    Platform::Color External_AdditionColor{1.f, 0.6f, 0.f, 1.f};

    // (world position, text): a floating text at a paid gem.
    Platform::Event<Platform::Vector3, std::string> OnFadingItemRequested;
    // (operation, level): the mine's highest level of an operation grew.
    Platform::Event<MathOperationType, int> OnHighestLevelChanged;

    // The finish reset (see the .cpp for the order).
    void ResetSaveData();
    void GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next);
    // The larger of the sockets' and the board's highest level (-1 when none).
    int GetHighestItemLevelForOperation(MathOperationType operation) const;
    // The gems' rectangle in world space (corner moved from local space; cached for the run).
    Platform::Rect RectBoundary();

    // Mine numbers and labels.
    // MineLiveEventAddOperationNumbersList at the level (continued past its end), to the
    // nearest 32-bit integer, ties to even, saturated; 0 for an empty table.
    static int GetAdditionNumberFromLevel(int level);
    // MineLiveEventMultiplyDisplayList at the level (continued past its end); 1 for an empty table.
    static float GetDisplayMultiplicationNumberFromLevel(int level);
    // "NA" for other than Addition; "x1.5" with MineLiveEventDisplayOperationAsMultiply; else
    // "+" and the kilo text (the kilo text alone below 1).
    static std::string GetOperationString(MathOperationType operation, int level);
    // The game manager's kilo text without the map's money symbol.
    static std::string KiloFormatNumber(int number);
    static std::string KiloFormatNumber(float number);

    // Settings-store values, read and written on every access.
    static bool IsMineEventEverPlayed();
    static void SetIsMineEventEverPlayed(bool played);
    static int MineLastStartAtLevelIndex();
    static void SetMineLastStartAtLevelIndex(int index);
    static int MineLastFinishAtLevelIndex();
    static void SetMineLastFinishAtLevelIndex(int index);
    // The map index of the next event: -1 when the loop is off and an event was ever played,
    // else "MineLastFinishAtLevelIndex" + MineLiveEventUnlockLevel (saturating).
    static int NextEventLevelIndex();

    // Pending grinder income sent now as one "money" transaction (nothing when none).
    void FlushGrinderTransactions();
    // Mine grinder income not yet reported.
    int64_t PendingGrinderTransactionSum() const { return _grinderTransactionSum; }

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize() override;
    void OnUnload() override {}
    void OnEventStart() override;
    void OnEventFinish() override;
    void OnActiveStateChanged(bool isActive) override;

private:
    void PlayerWallet_OnCurrencyChanged(int total, int added, std::string_view source);
    void SendGrinderTransactionIfDue();
    void CheckHighestLevels();
    void Application_OnPause(bool paused);
    void Application_OnQuit();
    static int CurrentLevelIndex();

    std::unique_ptr<::PlayerWallet> _wallet;
    ::MineEventRateOfFireUpgrade* _rateOfFireUpgrade = nullptr;
    std::unique_ptr<::MineAchievementManager> _achievements;
    int _highestAdditionLevel = -1;
    int _highestMultiplicationLevel = -1;
    std::optional<Platform::Rect> _worldSpaceRectBoundary;
    int64_t _grinderTransactionSum = 0;
    float _lastGrinderTransactionEventTime = 0.f;
    Platform::Ref<Platform::Component> _subscribedController;
    bool _subscribedToApplication = false;
};
