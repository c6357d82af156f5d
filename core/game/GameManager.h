#pragma once
// GameManager: the scene's single game manager (GameManager::Instance). It starts everything
// after the loading screen, holds the game state and the 0-based map index, owns the money
// wallet, moves the player from map to map (next-map price, money carried over, bonus levels)
// and offers what every part calls: sounds and haptics filtered by stage, amounts with the
// map's money symbol, the next-map price, paying for an upgrade, and the batching of grinder
// income for analytics (flushed at pause and quit too, so no income report is lost).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/GameState.h"
#include "core/gameplay/GameplayStage.h"
#include "platform/events/Event.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/numbers/Decimal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class AudioClip;
class AudioSource;
class RemoteSource;
class SceneObject;
struct RaycastResult;
} // namespace Platform

struct GameConfigs;
struct SpecialEditorConfigs;
class GameplayController;
class RealtimeHelper;
class PlayerWallet;
class MoneyTransferPriceHandler;
class UpgradeItemBase;

class GameManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameManager)

    static GameManager* Instance;

    static constexpr int Thousand = 1000;
    static constexpr int Million = 1000000;
    static constexpr int Billion = 1000000000;
    // Tweens with this id survive a map change (the mine stage's grinder rotation).
    static constexpr int PersistentTweenId = 5;
    static constexpr int RaycastResultCapacity = 32;

    GameManager();
    GameManager(const GameManager& other);
    ~GameManager() override;

    // --- Scene references and settings.
    Platform::Ref<GameplayController> gameplayController;
    Platform::Ref<RealtimeHelper> realTimeHelper;
    // The configuration asset; replaced by the working copy (GameConfigs::Instance) on the first frame.
    GameConfigs* gameConfigs = nullptr;
    SpecialEditorConfigs* specialEditorConfigs = nullptr;
    // When set, remote values are never applied.
    bool disableRemoteConfig = false;
    // Where remote values come from; when null the marketing library's remote configuration is used.
    Platform::RemoteSource* remoteValues = nullptr;

    // --- State.
    GameState CurrentGameState = GameState::None;
    // The current or next map is a bonus level; memory only.
    bool IsInBonusLevel = false;
    // The money wallet ("PlayerCurrencyAmount"), created by InitializeAfterLoading.
    std::unique_ptr<::PlayerWallet> PlayerWallet;
    float SoftCurrencyMultiplierForLevel = 1.f;
    float GoldCurrencyMultiplierForLevel = 1.f;
    // The gold wallet (IAPCurrencyManager::PlayerIAPCurrencyWallet), set by its owner once it
    // exists; gold-priced upgrades are refused while it is null.
    ::PlayerWallet* GoldWallet = nullptr;
    // Created on the first frame.
    std::unique_ptr<::MoneyTransferPriceHandler> MoneyTransferPriceHandler;
    // The one source every sound is played on (added to this object on creation).
    Platform::Ref<Platform::AudioSource> AudioSource;
    bool IsInitialized = false;

    // --- Events (raised only when somebody listens).
    Platform::Event<GameState, GameState> OnGameStateChanged; // (previous, new), on every change call
    Platform::Event<> OnShopClickRequested;
    Platform::Event<int> OnRawMoneyCollectedFromGrinder;     // grinder money before boosts

    bool IsLoadingFinished() const { return CurrentGameState > GameState::Loading; }

    // --- Settings-store properties (read on every access, written at once).
    static int LinearLevelIndex();                 // "LinearLevelIndex", 0
    static void SetLinearLevelIndex(int index);
    static int ReadableLinearLevelIndex();         // LinearLevelIndex + 1 (saturating)
    static int LastLevelStartEventIndex();         // "LastLevelStartEventIndex", -1
    static void SetLastLevelStartEventIndex(int index);
    static bool IsSoundEnabled();                  // "IsSoundEnabled" == 1, default 1
    void SetIsSoundEnabled(bool enabled);          // stores and acts only on a change
    static bool IsVibrationEnabled();              // "IsVibrationEnabled" == 1, default 1
    void SetIsVibrationEnabled(bool enabled);
    // "CanResetWheelSystemProgress": none while undecided.
    static std::optional<bool> CanResetWheelSystemProgress();
    // "OfflineIncomeAverageKey" as decimal text, "0"; unreadable text is an error line and 0.
    static Platform::Decimal PlayerAverageOfflineIncomeAmount();
    static void SetPlayerAverageOfflineIncomeAmount(const Platform::Decimal& amount);
    static bool IsTutorialCompleted();             // "IsTutorialCompleted" == 1
    static void SetIsTutorialCompleted(bool completed);
    static bool IsWheelTutorialCompleted();        // "IsWheelTutorialCompleted" == 1
    static void SetIsWheelTutorialCompleted(bool completed);
    static bool IsTrashCanConfirmationPopupDisplayed(); // "TrashCanConfrimationKey" == 1
    static void SetIsTrashCanConfirmationPopupDisplayed(bool displayed);

    // --- Life cycle (scene and UIManager).
    void OnCreate() override;
    void OnStart() override;     // the first frame
    void OnLateFrame() override; // batched grinder report
    void OnDestroy() override;
    void InitializeAfterLoading();
    void PrepareGameplay();
    void StartGameplay();
    void FullyFinishGameplay(bool enableTransferMoney);
    void RetryGameplay();
    void HardRestart();
    void ResetSaveData();
    void RequestShopClick();
    // Stores the new state and raises OnGameStateChanged(previous, new), also when equal.
    void ChangeCurrentGameState(GameState newState);
    // Handler of GameplayController::OnGameplayFinished.
    void GameplayController_OnGameplayFinished(bool success);

    // --- Queries and utility operations.
    // round-half-to-even(LevelUpPriceMultiplier at the index x NextMapMultiplier), computed
    // wide and saturated to 0 .. 2147483646.
    int GetNextMapPrice() const;
    // Pays the item's price (gold from the gold wallet when isGold, else money from the given
    // wallet) unless withRewarded, then upgrades it one level. False when the payment is refused.
    bool TryUpgradeItem(UpgradeItemBase& upgradeItem, ::PlayerWallet* playerWallet, bool withRewarded, bool isGold);

    std::string KiloFormatNumber(int number, bool discardSymbol = false) const;
    std::string KiloFormatNumber(float number, bool discardSymbol = false) const;
    std::string GetMoneyLimitText() const;
    static int MaxStartingSymbolIndex();
    int GetStartingSymbolIndexForLevel() const;
    // The sign of the configured currency (SpecialEditorConfigs::CurrencyType), "$" without one.
    std::string_view GetCurrencySign() const;
    // Material names from GameConfigs::bumperMaterials; "" when the list is empty.
    // Names from the configuration (an empty name without one); valid until it is reloaded.
    const std::string& GetMaterialForNumber(int number) const;
    const std::string& GetQuantityNumberMaterial(int index) const;

    // Mine event timing.
    bool IsInMineEventLevel() const;
    int NextMineEventLevelIndex() const;
    // At every map preparation: asks the mine event to start when it is enabled, was never
    // played or loops, and the map is its map or a later one (a start that could not complete
    // on its map, for want of the world time, is asked again until one does).
    void TryStartMineLiveEvent();

    // Sounds: played when stage is None or shares a flag with the current stage; unless
    // dominate, not within SoundIntervalLimit seconds of game time of the last sound.
    static void PlaySound(const Platform::AudioClip* clip, GameplayStage stage, bool dominate = false);
    static void PlaySound(const Platform::AudioClip* clip, bool dominate = false);
    // By the clip's name in the sound library.
    static void PlaySound(std::string_view clipName, GameplayStage stage, bool dominate = false);
    static void PlaySound(std::string_view clipName, bool dominate = false);
    // The merge board's and the sockets' sounds by kind: "merge", "pin" and "trash" play the
    // published configuration's clips of those kinds, dominant; nothing for another kind, an
    // empty clip or no published configuration.
    static void PlayMergeBoardSound(std::string_view kind);
    static void DoHaptic(Platform::HapticPreset preset, GameplayStage stage, bool dominate = false);
    static void DoHaptic(Platform::HapticPreset preset, bool dominate = false);

    // Whether the pointer is over the interface (true without a game manager).
    static bool IsPointerOverUIObject();
    static bool IsPointerOverUIObject(Platform::SceneObject*& hit);

    // Grinder money not reported yet.
    const Platform::Decimal& PendingGrinderTransactionSum() const { return _grinderTransactionSum; }
    // Sends the pending grinder money now (pause, quit); nothing while it is 0.
    void FlushGrinderTransaction();

private:
    void PlayerWallet_OnCurrencyChanged(int total, int added, std::string_view source);
    void DebugConsole_OnShown();
    void DebugConsole_OnHidden();
    void Application_OnPause(bool paused);
    void Application_OnQuit();
    void SendGrinderTransaction();
    void SubscribeGameplayController();
    int ExtraFigures(bool discardSymbol) const;
    const GameConfigs* Configs() const;
    std::string LevelUniqueIdText() const;
    int LevelUniqueId() const;

    Platform::Decimal _grinderTransactionSum;
    float _lastGrinderTransactionEventTime = 0.f;
    float _lastSoundTime = -1.0e9f;
    float _lastHapticTime = -1.0e9f;
    std::vector<Platform::RaycastResult> _temp;
    bool _consoleHolding = false;
    bool _subscribedToGameplay = false;
    bool _subscribedToApplication = false;
};
