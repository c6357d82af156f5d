/*
 * Takes the game from loading through one map after another and keeps the money, prices, sounds
 * and reports that go with it. OnCreate publishes the instance, OnStart publishes the
 * configuration, and InitializeAfterLoading then makes the wallet and initializes the controller;
 * they must run in that order. PrepareGameplay builds a map and starts play, the controller's
 * finish event reports the result, and FullyFinishGameplay or RetryGameplay unloads and prepares
 * again. Progress is read from the settings store at each use. Grinder income is summed in memory
 * and sent as one transaction at intervals or when the game pauses, quits, restarts or loses this
 * object.
 */
#include "core/game/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TransactionSources.h"
#include "core/game/DebugOptions.h"
#include "core/game/GameplayLinks.h"
#include "core/game/TimeScaleHolds.h"
#include "core/session/RealtimeHelper.h"
#include "core/utilities/GenericUtilities.h"
#include "core/utilities/Mathd.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/nextmap/MoneyTransferPriceHandler.h"
#include "economy/upgrades/UpgradeItemBase.h"
#include "marketing/MarketingManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/debug/DebugConsole.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UiEventSystem.h"
#include "stages/mine/LiveEventManagerBase.h"

namespace Marketing = KaltroGames::Marketing;
using Platform::SettingsStore;

// Set in OnCreate and not by a constructor, so copying a template does not change the current
// manager.
GameManager* GameManager::Instance = nullptr;

namespace {

// The highest price GetNextMapPrice computes, one less than the largest int.
constexpr int SaturatedInt = 2147483646;

// Without an analytics service the event is dropped, so callers need no test of their own. A null
// parameters pointer is passed for an event that carries no extras.
void SendAnalyticsEvent(std::string_view name, int readableLevel, const Marketing::Analytics::Parameters* parameters) {
    if (auto* analytics = Marketing::MarketingManager::Analytics())
        analytics->SendEvent(name, readableLevel, parameters);
}

Marketing::Analytics::Parameters LevelIdParameters(int uniqueId) {
    return Marketing::Analytics::Parameters::New().Set("LevelUniqueID", uniqueId);
}

// At 2147483647 the value stays, because adding 1 would be signed overflow.
int SaturatingIncrement(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

} // namespace

GameManager::GameManager() = default;

// A copy (from a template) keeps the scene settings only; its state starts fresh.
GameManager::GameManager(const GameManager& other)
    : Platform::Component(other), gameplayController(other.gameplayController), realTimeHelper(other.realTimeHelper),
      gameConfigs(other.gameConfigs), specialEditorConfigs(other.specialEditorConfigs),
      disableRemoteConfig(other.disableRemoteConfig), remoteValues(other.remoteValues) {}

// Cleared only while it still points here: another manager may already have taken the place.
GameManager::~GameManager() {
    if (Instance == this) Instance = nullptr;
}

// --- Settings-store properties ----------------------------------------------------------------

int GameManager::LinearLevelIndex() {
    // The bounds keep a damaged or edited stored value from reaching the price and multiplier
    // tables, which are read at this index.
    return GenericUtilities::GetStoredIntInRange(PlayerPrefKeys::LinearLevelIndex, 0, 0, GenericUtilities::MaxStoredLevel);
}
void GameManager::SetLinearLevelIndex(int index) { SettingsStore::SetInt(PlayerPrefKeys::LinearLevelIndex, index); }
int GameManager::ReadableLinearLevelIndex() { return SaturatingIncrement(LinearLevelIndex()); }
// -1 means that no start was reported yet. Readable numbers begin at 1, so a player's first start
// does not match it and is not taken for a continued level.
int GameManager::LastLevelStartEventIndex() { return SettingsStore::GetInt(PlayerPrefKeys::LastLevelStartEventIndex, -1); }
void GameManager::SetLastLevelStartEventIndex(int index) {
    SettingsStore::SetInt(PlayerPrefKeys::LastLevelStartEventIndex, index);
}

// A missing key reads as 1, so a new player starts with sound on; a stored value other than 1
// counts as off.
bool GameManager::IsSoundEnabled() { return SettingsStore::GetInt(PlayerPrefKeys::IsSoundEnabled, 1) == 1; }

// The choice is stored even when there is no audio source. OnStart reads it again and applies it
// to the component.
void GameManager::SetIsSoundEnabled(bool enabled) {
    if (IsSoundEnabled() == enabled) return;
    SettingsStore::SetInt(PlayerPrefKeys::IsSoundEnabled, enabled ? 1 : 0);
    if (auto* source = AudioSource.Get()) source->SetEnabled(enabled);
}

bool GameManager::IsVibrationEnabled() { return SettingsStore::GetInt(PlayerPrefKeys::IsVibrationEnabled, 1) == 1; }

// Platform::Haptics keeps the switch from here on; DoHaptic does not look at the stored setting.
void GameManager::SetIsVibrationEnabled(bool enabled) {
    if (IsVibrationEnabled() == enabled) return;
    SettingsStore::SetInt(PlayerPrefKeys::IsVibrationEnabled, enabled ? 1 : 0);
    Platform::Haptics::SetEnabled(enabled);
}

// There are three answers: empty until OnStart has decided, then the stored true or false. The
// presence of the key carries the first, so it must be tested before the value is read.
std::optional<bool> GameManager::CanResetWheelSystemProgress() {
    if (!SettingsStore::HasKey(PlayerPrefKeys::CanResetWheelSystemProgress)) return std::nullopt;
    return SettingsStore::GetInt(PlayerPrefKeys::CanResetWheelSystemProgress, 0) == 1;
}

// The amount is kept as text so that the decimal is not forced through an int or a float. Text
// that does not parse is logged and counts as 0.
Platform::Decimal GameManager::PlayerAverageOfflineIncomeAmount() {
    const std::string text = SettingsStore::GetString(PlayerPrefKeys::OfflineIncomeAverage, "0");
    Platform::Decimal value;
    if (!Platform::Decimal::TryParse(text, value)) {
        Platform::Log::Error("Stored average offline income '" + text + "' is not a number; 0 is used");
        return Platform::Decimal::Zero;
    }
    return value;
}

void GameManager::SetPlayerAverageOfflineIncomeAmount(const Platform::Decimal& amount) {
    SettingsStore::SetString(PlayerPrefKeys::OfflineIncomeAverage, amount.ToString());
}

bool GameManager::IsTutorialCompleted() { return SettingsStore::GetInt(PlayerPrefKeys::IsTutorialCompleted, 0) == 1; }
void GameManager::SetIsTutorialCompleted(bool completed) {
    SettingsStore::SetInt(PlayerPrefKeys::IsTutorialCompleted, completed ? 1 : 0);
}
bool GameManager::IsWheelTutorialCompleted() {
    return SettingsStore::GetInt(PlayerPrefKeys::IsWheelTutorialCompleted, 0) == 1;
}
void GameManager::SetIsWheelTutorialCompleted(bool completed) {
    SettingsStore::SetInt(PlayerPrefKeys::IsWheelTutorialCompleted, completed ? 1 : 0);
}
bool GameManager::IsTrashCanConfirmationPopupDisplayed() {
    return SettingsStore::GetInt(PlayerPrefKeys::TrashCanConfirmation, 0) == 1;
}
void GameManager::SetIsTrashCanConfirmationPopupDisplayed(bool displayed) {
    SettingsStore::SetInt(PlayerPrefKeys::TrashCanConfirmation, displayed ? 1 : 0);
}

// --- Life cycle -------------------------------------------------------------------------------

void GameManager::OnCreate() {
    // Published before the rest because static calls depend on it: while it is null, sounds and
    // haptics do nothing and the pointer test answers true.
    Instance = this;
    _temp.clear();
    // The pointer test clears and refills this list at each call; with the space reserved it need
    // not allocate until the hits exceed the capacity.
    _temp.reserve(RaycastResultCapacity);
    AudioSource = Object().AddComponent<Platform::AudioSource>();
    // The console holds game time while it is shown; other holders (shop, advertisements)
    // keep it stopped after the console is hidden.
    Platform::DebugConsole::OnShown().Subscribe(this, &GameManager::DebugConsole_OnShown);
    Platform::DebugConsole::OnHidden().Subscribe(this, &GameManager::DebugConsole_OnHidden);
    // A console that is already open raises no new shown event for this manager, so the hold is
    // taken by hand.
    if (Platform::DebugConsole::IsVisible()) DebugConsole_OnShown();
    // Full-screen advertisements hold game time the same way.
    Marketing::MarketingManager::SetTimeScaleHooks([] { TimeScaleHolds::Hold(TimeScaleHolds::Advertisement); },
                                                   [] { TimeScaleHolds::Release(TimeScaleHolds::Advertisement); });
    // The batched grinder income is sent before the game goes to the background or ends.
    Platform::Application::OnPause().Subscribe(this, &GameManager::Application_OnPause);
    Platform::Application::OnQuit().Subscribe(this, &GameManager::Application_OnQuit);
    _subscribedToApplication = true;
}

void GameManager::OnStart() {
    // 1. The configuration copies (kept across a scene reload).
    if (GameConfigs::Instance == nullptr) {
        // The component's pointer is turned from the asset to the published copy, so that this
        // manager and readers of GameConfigs::Instance see the same values.
        if (gameConfigs != nullptr) {
            gameConfigs = &GameConfigs::PublishWorkingCopy(*gameConfigs);
        } else {
            Platform::Log::Error("GameManager has no configuration asset; the defaults are used");
            gameConfigs = &GameConfigs::PublishWorkingCopy(GameConfigs());
        }
    } else {
        // After a scene reload the earlier configuration is still published, with the remote
        // values already applied to it; publishing the asset again would lose them.
        gameConfigs = GameConfigs::Instance;
    }
    // This asset is optional. Without one nothing is published, and readers such as
    // GetCurrencySign have to cope with a null instance.
    if (SpecialEditorConfigs::Instance == nullptr) {
        if (specialEditorConfigs != nullptr) SpecialEditorConfigs::PublishAsset(*specialEditorConfigs);
    } else {
        specialEditorConfigs = SpecialEditorConfigs::Instance;
    }
    // 2. The next-map price multiplier.
    MoneyTransferPriceHandler = std::make_unique<::MoneyTransferPriceHandler>();
    // 3. The end of a map; operation labels use this manager's kilo text.
    SubscribeGameplayController();
    // The lambda captures nothing and asks for Instance at each call, because the binding can
    // outlive this manager. Without a manager the number is formatted with no level-dependent
    // figures.
    GameplayLinks::BindNumberFormatter([](int number) {
        return Instance != nullptr ? Instance->KiloFormatNumber(number, false)
                                   : GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
    });
    // 4. Tween pools (the platform's pointer input is single-touch already).
    Platform::Tweens::SetCapacity(500, 500);
    // 5. The stored switches.
    if (auto* source = AudioSource.Get()) source->SetEnabled(IsSoundEnabled());
    Platform::Haptics::SetEnabled(IsVibrationEnabled());
    // 6. Loading.
    ChangeCurrentGameState(GameState::Loading);
    // 7. Decided once: whether this player began at the first map.
    if (!CanResetWheelSystemProgress().has_value())
        SettingsStore::SetInt(PlayerPrefKeys::CanResetWheelSystemProgress, LinearLevelIndex() == 0 ? 1 : 0);
}

void GameManager::SubscribeGameplayController() {
    GameplayController* controller = gameplayController.Get();
    // OnStart and InitializeAfterLoading both come here, as the controller reference may resolve
    // only later. The flag stops a second subscription, which would handle and report each finish
    // twice.
    if (controller == nullptr || _subscribedToGameplay) return;
    GameplayLinks::OnGameplayFinished(*controller)
        .Subscribe(this, &GameManager::GameplayController_OnGameplayFinished);
    _subscribedToGameplay = true;
}

void GameManager::InitializeAfterLoading() {
    // 1.
    Platform::Application::SetTargetFrameRate(60);
    GameConfigs* configs = GameConfigs::Instance;
    // OnStart must have run first. On this return IsInitialized stays false, so OnLateFrame sends
    // nothing.
    if (configs == nullptr) {
        Platform::Log::Error("GameManager::InitializeAfterLoading before the configuration was published");
        return;
    }
    // 2. Remote values, once per process.
    if (!disableRemoteConfig && !configs->IsRemoteConfigApplied) {
        // A source set on this component wins, and the marketing service is asked only when there
        // is none. The values go in before the steps below, so that the volume, starting money and
        // tables are read from the updated configuration.
        Platform::RemoteSource* source = remoteValues;
        if (source == nullptr) {
            if (auto* remote = Marketing::MarketingManager::RemoteConfig()) source = &remote->Source();
        }
        if (source != nullptr)
            configs->ApplyRemoteConfig(*source);
        else
            Platform::Log::Warning("No remote configuration source; the configuration asset's values are used");
    }
    // 3. Debug console.
    if (configs->EnableDebugConsole || Platform::Application::IsEditor()) {
        Platform::DebugConsole::SetGestureTrigger(true);
        Platform::DebugConsole::SetErrorNotification(true);
        // The developers' options: reset, restart, map jumps and currency cheats.
        DebugOptions::Register();
    }
    // 4. Marketing services.
    Marketing::MarketingManager::Initialize();
    // 5. Volume.
    if (auto* source = AudioSource.Get()) source->SetVolume(configs->SoundVolume);
    // 6. The money wallet.
    GameplayController* controller = gameplayController.Get();
    PlayerWallet = std::make_unique<::PlayerWallet>(std::string(PlayerPrefKeys::PlayerCurrencyAmount),
                                                    configs->StartingMoney, 0, true,
                                                    controller != nullptr ? GameplayLinks::GameCameraOf(*controller)
                                                                          : GameCamera());
    // The subscription follows the construction, so a balance set up by the constructor is not
    // reported as income. The two optional positions are left out, since the handler has no use
    // for them.
    PlayerWallet->OnCurrencyChanged.Subscribe(
        this, [this](int32_t total, int32_t added, const std::string& source, std::optional<Platform::Vector2>,
                     std::optional<Platform::Vector2>) { PlayerWallet_OnCurrencyChanged(total, added, source); });
    // 7. The money-transfer table.
    if (MoneyTransferPriceHandler == nullptr) MoneyTransferPriceHandler = std::make_unique<::MoneyTransferPriceHandler>();
    // Until this call GetNextMapPrice works with a multiplier of 1.
    MoneyTransferPriceHandler->InitializeData(configs->NextMapMultiplierDataForTransferedMoney);
    // 8. Price multipliers of the map.
    SoftCurrencyMultiplierForLevel = configs->SoftCurrencyPriceMultiplierPerLevel.empty()
                                         ? 1.f
                                         : GenericUtilities::GetContinousData(
                                               std::span<const float>(configs->SoftCurrencyPriceMultiplierPerLevel),
                                               LinearLevelIndex());
    // An empty table means a factor of 1, which leaves prices unchanged. Otherwise the entry is
    // looked up by the stored level index, as for the money factor above.
    GoldCurrencyMultiplierForLevel = configs->GoldCurrencyPriceMultiplierPerLevel.empty()
                                         ? 1.f
                                         : GenericUtilities::GetContinousData(
                                               std::span<const float>(configs->GoldCurrencyPriceMultiplierPerLevel),
                                               LinearLevelIndex());
    // 9. - 11. Session clock and the gameplay controller.
    RealtimeHelper* clock = realTimeHelper.Get();
    // The component's own clock is preferred to the global one. If neither exists, the map still
    // starts but no session does.
    if (clock == nullptr) clock = RealtimeHelper::Instance;
    if (clock != nullptr) clock->Initialize(true);
    // Comes before the controller is initialized, so that a finish it raises from then on is
    // heard.
    SubscribeGameplayController();
    if (controller != nullptr)
        GameplayLinks::Initialize(*controller);
    else
        Platform::Log::Error("GameManager has no gameplay controller");
    // Initializing the controller runs other code in between, so the clock is tested again before
    // it is used.
    if (clock != nullptr && !clock->IsDestroyed()) clock->StartSession();
    // 12.
    IsInitialized = true;
}

// Takes the game from no map to running play, as it ends in StartGameplay. An earlier map has to
// be unloaded by the caller. The build comes before the report because the unique id is read from
// the controller's current level.
void GameManager::PrepareGameplay() {
    const GameConfigs* configs = Configs();
    GameplayController* controller = gameplayController.Get();
    if (configs == nullptr || controller == nullptr) {
        Platform::Log::Error("GameManager::PrepareGameplay needs the configuration and the gameplay controller");
        return;
    }
    // 1. Map index.
    int64_t mapIndex = LinearLevelIndex();
    // Bonus maps have a count of their own that starts after the threshold: with
    // BonusLevelStartAfterIndex 4, stored index 5 gives bonus map 0 and index 7 gives map 2. The
    // 64-bit type keeps the subtraction from overflowing.
    if (IsInBonusLevel) mapIndex = mapIndex - static_cast<int64_t>(configs->BonusLevelStartAfterIndex) - 1;
    // A jump back during a bonus level can put the stored index below the threshold: index 2 with
    // threshold 4 gives -3, and map 0 is built.
    if (mapIndex < 0) mapIndex = 0;
    // 2. Build the map.
    GameplayLinks::PrepareGameplay(
        *controller, static_cast<int>(std::min<int64_t>(mapIndex, std::numeric_limits<int>::max())), IsInBonusLevel);
    // 3. Report.
    if (auto* status = Marketing::MarketingManager::GameStatus())
        status->LevelPrepared(ReadableLinearLevelIndex(), LevelUniqueIdText());
    // 4. The mine event.
    TryStartMineLiveEvent();
    // 5. The money multiplier of the new map (the gold one stays until the next start).
    if (!configs->SoftCurrencyPriceMultiplierPerLevel.empty())
        SoftCurrencyMultiplierForLevel = GenericUtilities::GetContinousData(
            std::span<const float>(configs->SoftCurrencyPriceMultiplierPerLevel), LinearLevelIndex());
    // 6.
    StartGameplay();
}

void GameManager::StartGameplay() {
    GameplayController* controller = gameplayController.Get();
    if (controller != nullptr) GameplayLinks::StartGameplay(*controller);
    // Follows the controller's start, so listeners to the state change find the map already
    // started.
    ChangeCurrentGameState(GameState::Gameplay);

    const int readable = ReadableLinearLevelIndex();
    const int uniqueId = LevelUniqueId();
    const std::string idText = std::to_string(uniqueId);
    // Bonus starts return before the stored start number is read or written. The normal map that
    // comes after them is therefore still compared with the last normal start.
    if (IsInBonusLevel) {
        const auto parameters = LevelIdParameters(uniqueId);
        SendAnalyticsEvent("bonus_level_started", readable, &parameters);
        return;
    }
    // Read before the next line overwrites it, or each start would look like a repeat.
    const int lastStart = LastLevelStartEventIndex();
    SetLastLevelStartEventIndex(readable);
    auto* status = Marketing::MarketingManager::GameStatus();
    // The same number again means that the map was retried or the game was opened anew on it.
    // Starting map 3 twice gives a level start and then a continuation; the start goes to the
    // status service alone, the continuation to analytics as well.
    if (readable == lastStart) {
        const auto parameters = LevelIdParameters(uniqueId);
        SendAnalyticsEvent("level_continued", readable, &parameters);
        if (status != nullptr) status->LevelContinued(readable, idText);
    } else if (status != nullptr) {
        status->LevelStarted(readable, idText);
    }
}

// State listeners run before the haptic and the reports. The haptic is dominant, so the interval
// limit cannot swallow it. The level index is not advanced here but in FullyFinishGameplay, so the
// reported number is still that of the map just played.
void GameManager::GameplayController_OnGameplayFinished(bool success) {
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
    DoHaptic(success ? Platform::HapticPreset::Success : Platform::HapticPreset::Failure, true);

    const int readable = ReadableLinearLevelIndex();
    const int uniqueId = LevelUniqueId();
    // A bonus result goes to analytics only; it must not reach the level reports or the milestone,
    // which would count it under the number of a normal map.
    if (IsInBonusLevel) {
        const auto parameters = LevelIdParameters(uniqueId);
        SendAnalyticsEvent(success ? "bonus_level_completed" : "bonus_level_failed", readable, &parameters);
        return;
    }
    if (auto* status = Marketing::MarketingManager::GameStatus())
        status->LevelFinished(readable, std::to_string(uniqueId), success);
    // The attribution milestone of the completed level (the unload reports it again; the
    // stored flag keeps it to one).
    if (success) {
        if (auto* tracking = Marketing::MarketingManager::AppTracking()) tracking->TrySendLevelCompleteEvent(readable);
    }
}

// Leaves the finished map and starts the next one. The order carries the result: the event and the
// price use the old level index and so come before it advances, and a bonus reward is held back
// until the old map is unloaded.
void GameManager::FullyFinishGameplay(bool enableTransferMoney) {
    const GameConfigs* configs = Configs();
    GameplayController* controller = gameplayController.Get();
    if (configs == nullptr || controller == nullptr) {
        Platform::Log::Error("GameManager::FullyFinishGameplay needs the configuration and the gameplay controller");
        return;
    }
    // 1.
    SendAnalyticsEvent("area_unlocked", ReadableLinearLevelIndex(), nullptr);
    // 2.
    const int oldIndex = LinearLevelIndex();
    // Read while the old map is still loaded, because the unload report that needs it is sent
    // afterwards.
    const std::string oldUniqueId = LevelUniqueIdText();
    int reward = 0;
    if (GameplayLinks::IsBonusLevelLoaded(*controller)) {
        // 3. Leaving a bonus level: only a won one pays the player's number.
        if (auto* ads = Marketing::MarketingManager::Ads()) ads->ResetInterstitialCooldown();
        // Here enableTransferMoney decides the payout. The branch for normal maps does not read it
        // and follows the configuration's own transfer switch.
        reward = enableTransferMoney ? GameplayLinks::BonusPlayerNumber(*controller) : 0;
        // The stored index is not touched: it was advanced when the normal map before this bonus
        // level ended, so the next build is the normal map at that index.
        IsInBonusLevel = false;
    } else {
        // 4. A normal map: pay the price (a short balance pays nothing and the map still changes).
        if (PlayerWallet != nullptr) {
            PlayerWallet->TryPurchase(GetNextMapPrice(), TransactionSources::NextMap);
            if (configs->EnableMoneyTransferBetweenLevels) {
                const int balance = PlayerWallet->CurrencyAmount();
                // The handler gets the balance left after the price, still in the old unit, before
                // it is divided for the next map.
                if (MoneyTransferPriceHandler != nullptr) MoneyTransferPriceHandler->HandleMoneyTransfer(balance);
                if (configs->EnableMoneySymbolIncreaseAtLevels &&
                    GetStartingSymbolIndexForLevel() < MaxStartingSymbolIndex()) {
                    // The next map counts in units a thousand times larger. Exact decimal
                    // division: 1500 -> 2, 2500 -> 2, 123456 -> 123.
                    const Platform::Decimal divided = Platform::Decimal(balance) / Platform::Decimal(Thousand);
                    // A tie goes to the even neighbour, so 3500 would become 4 while 2500 becomes
                    // 2.
                    const int carried = Mathd::ConvertToIntSafe(Mathd::Round(divided));
                    // A negative balance is carried over as 0.
                    PlayerWallet->SetExactCurrency(carried < 0 ? 0 : carried);
                }
            } else {
                PlayerWallet->ResetCurrencyAmount();
            }
        }
        SetLinearLevelIndex(SaturatingIncrement(oldIndex));
        // The old index is tested: with threshold 4, finishing index 4 stores 5 and a bonus level
        // follows. A negative threshold turns bonus levels off.
        if (configs->BonusLevelStartAfterIndex >= 0 && oldIndex >= configs->BonusLevelStartAfterIndex)
            IsInBonusLevel = true;
        reward = 0;
    }
    // 5. - 7.
    Platform::Tweens::KillAllExcept(PersistentTweenId, false);
    // The tweens are ended first, so that none but the persistent ones can still be moving objects
    // when the map goes away.
    GameplayLinks::UnloadGameplay(*controller);
    if (auto* status = Marketing::MarketingManager::GameStatus())
        status->LevelUnloaded(SaturatingIncrement(oldIndex), oldUniqueId);
    // 8. - 10.
    SetPlayerAverageOfflineIncomeAmount(Platform::Decimal::Zero);
    // The reward's source is not the grinder's, so the wallet handler reports it at once. A reward
    // of 0 is skipped and makes no empty transaction.
    if (PlayerWallet != nullptr && reward > 0) PlayerWallet->AddCurrency(reward, "BonusLevel");
    PrepareGameplay();
}

// Leaves the level index and the bonus flag alone, so the same map is normally built again.
// PrepareGameplay reads the index anew, which is how DebugOptions jumps: it stores another index
// and then calls this.
void GameManager::RetryGameplay() {
    SetPlayerAverageOfflineIncomeAmount(Platform::Decimal::Zero);
    if (GameplayController* controller = gameplayController.Get()) GameplayLinks::UnloadGameplay(*controller);
    PrepareGameplay();
}

void GameManager::HardRestart() {
    // The grinder money not reported yet goes out before the scene is rebuilt.
    FlushGrinderTransaction();
    Platform::Scene::RequestReload();
}

void GameManager::ResetSaveData() {
    // The store is emptied before the reload is requested, so the next manager reads the defaults:
    // level index 0, sound and vibration on, tutorials not completed.
    SettingsStore::DeleteAll();
    HardRestart();
}

void GameManager::RequestShopClick() { OnShopClickRequested.Raise(); }

// The field is set before the event, so a listener that reads CurrentGameState sees the new value.
// The event is raised even when both states are equal, as when one map directly follows a retry.
void GameManager::ChangeCurrentGameState(GameState newState) {
    const GameState previous = CurrentGameState;
    CurrentGameState = newState;
    OnGameStateChanged.Raise(previous, newState);
}

void GameManager::OnDestroy() {
    // Sent while the wallet still exists, because the transaction carries its balance.
    FlushGrinderTransaction();
    Platform::DebugConsole::OnShown().Unsubscribe(this);
    Platform::DebugConsole::OnHidden().Unsubscribe(this);
    // With the console open at this moment its hold would stay behind, and this manager would no
    // longer be there to release it.
    if (_consoleHolding) {
        _consoleHolding = false;
        TimeScaleHolds::Release(TimeScaleHolds::DebugConsole);
    }
    Platform::Application::OnPause().Unsubscribe(this);
    Platform::Application::OnQuit().Unsubscribe(this);
    if (GameplayController* controller = gameplayController.Get())
        GameplayLinks::OnGameplayFinished(*controller).Unsubscribe(this);
    if (PlayerWallet != nullptr) PlayerWallet->OnCurrencyChanged.Unsubscribe(this);
    if (Instance == this) Instance = nullptr;
}

// --- Debug console, pause and quit ------------------------------------------------------------

void GameManager::DebugConsole_OnShown() {
    // The flag pairs each hold with one release: OnCreate may already have taken the hold for an
    // open console before a shown event arrives.
    if (_consoleHolding) return;
    _consoleHolding = true;
    TimeScaleHolds::Hold(TimeScaleHolds::DebugConsole);
}

void GameManager::DebugConsole_OnHidden() {
    if (!_consoleHolding) return;
    _consoleHolding = false;
    TimeScaleHolds::Release(TimeScaleHolds::DebugConsole);
}

void GameManager::Application_OnPause(bool paused) {
    // A mobile system can end a paused app without a quit event, so the sum is not left for later.
    // Coming back, with paused false, sends nothing.
    if (paused) FlushGrinderTransaction();
}

void GameManager::Application_OnQuit() { FlushGrinderTransaction(); }

// --- Grinder income for analytics ---------------------------------------------------------------

void GameManager::PlayerWallet_OnCurrencyChanged(int total, int added, std::string_view source) {
    // A change that names no source stays out of analytics.
    if (source.empty()) return;
    if (source == TransactionSources::Grinder) {
        // Gains of 5, 7 and 8 become one later transaction of 20 in place of three. The decimal
        // sum has room beyond the range of an int.
        _grinderTransactionSum = _grinderTransactionSum + Platform::Decimal(added);
        return;
    }
    if (auto* analytics = Marketing::MarketingManager::Analytics()) analytics->Transaction("money", added, total, source);
}

void GameManager::OnLateFrame() {
    if (!IsInitialized) return;
    const GameConfigs* configs = Configs();
    // This leans on the order of the GameState values: a new state placed before Menu would hold
    // the sending back while it lasts.
    if (CurrentGameState < GameState::Menu || configs == nullptr) return;
    // The interval is counted in game time, the clock that the console and advertisements hold.
    if (Platform::Time::GameTime() - _lastGrinderTransactionEventTime < configs->GrinderTransactionSendEventInterval)
        return;
    // The time is set only by a send, so after a long stretch without income the first gain goes
    // out at once and does not wait for a new interval.
    if (!(_grinderTransactionSum > Platform::Decimal::Zero)) return;
    SendGrinderTransaction();
}

void GameManager::FlushGrinderTransaction() {
    if (_grinderTransactionSum > Platform::Decimal::Zero) SendGrinderTransaction();
}

// Callers make sure that the sum is above 0. The balance is the one at sending time, not at the
// time of the gains. Sum and timer are reset even when there is no analytics service; the income
// is then not kept for a later one.
void GameManager::SendGrinderTransaction() {
    const int64_t amount = Mathd::ConvertToLongSafe(_grinderTransactionSum);
    const int64_t balance = PlayerWallet != nullptr ? PlayerWallet->CurrencyAmount() : 0;
    if (auto* analytics = Marketing::MarketingManager::Analytics())
        analytics->Transaction("money", amount, balance, TransactionSources::Grinder);
    _grinderTransactionSum = Platform::Decimal::Zero;
    _lastGrinderTransactionEventTime = Platform::Time::GameTime();
}

// --- Prices and upgrades --------------------------------------------------------------------------

int GameManager::GetNextMapPrice() const {
    const GameConfigs* configs = Configs();
    if (configs == nullptr) return GenericUtilities::UnbuyablePrice;
    // The table continues in saturating 32-bit steps; the product is formed in decimal (from
    // the multiplier's float value) so a large base neither loses figures nor wraps. A table
    // that gives no price makes the next map unbuyable, never free.
    const int base = GenericUtilities::PriceFromTable(std::span<const int>(configs->LevelUpPriceMultiplier),
                                                      LinearLevelIndex(), "LevelUpPriceMultiplier");
    // Returned before the multiplication, as a factor below 1 would turn the unbuyable mark into
    // an ordinary price.
    if (base == GenericUtilities::UnbuyablePrice) return base;
    // Before its table is read the handler's multiplier is 0: the base price then, never a free map.
    const float multiplier = MoneyTransferPriceHandler != nullptr && MoneyTransferPriceHandler->IsInitialized()
                                 ? MoneyTransferPriceHandler->NextMapMultiplier()
                                 : 1.f;
    // Base 1000 with multiplier 1.5 gives 1500. Base 5 with 0.5 gives 2.5, which rounds to the
    // even 2.
    const Platform::Decimal product = Platform::Decimal(base) * Platform::Decimal::FromFloat(multiplier);
    const int price = Mathd::ConvertToIntSafe(Mathd::Round(product));
    // A negative product would otherwise be a price that pays the player; it becomes 0.
    return std::clamp(price, 0, SaturatedInt);
}

// Payment comes before the upgrade, so on false nothing was bought or applied. With withRewarded
// set, no price is read and no wallet is touched, whatever isGold says. With isGold the
// playerWallet argument is ignored in favour of the manager's gold wallet and may be null.
bool GameManager::TryUpgradeItem(UpgradeItemBase& upgradeItem, ::PlayerWallet* playerWallet, bool withRewarded,
                                 bool isGold) {
    if (!withRewarded) {
        ::PlayerWallet* wallet = playerWallet;
        int price = upgradeItem.Price();
        if (isGold) {
            wallet = GoldWallet;
            price = upgradeItem.GoldPrice();
        }
        if (wallet == nullptr) {
            Platform::Log::Error("TryUpgradeItem: no wallet to pay " + std::string(upgradeItem.Key()));
            return false;
        }
        // The upgrade's key is the transaction source, so a purchase from the money wallet appears
        // in analytics under the upgrade it paid for.
        if (!wallet->TryPurchase(price, upgradeItem.Key())) return false;
    }
    upgradeItem.ApplyUpgradeOneLevel();
    DoHaptic(Platform::HapticPreset::MediumImpact, true);
    return true;
}

// --- Money symbol -------------------------------------------------------------------------------------

int GameManager::MaxStartingSymbolIndex() { return GenericUtilities::SymbolMaxCount - 4; }

int GameManager::GetStartingSymbolIndexForLevel() const {
    const GameConfigs* configs = Configs();
    return GenericUtilities::StartingSymbolIndexForLevel(LinearLevelIndex(),
                                                         configs != nullptr && configs->EnableMoneySymbolIncreaseAtLevels);
}

// Both KiloFormatNumber overloads and GetMoneyLimitText take their extra figures from here, so
// amounts on one level are written in the same unit. Without a configuration the symbol increase
// counts as off.
int GameManager::ExtraFigures(bool discardSymbol) const {
    const GameConfigs* configs = Configs();
    return GenericUtilities::ExtraFiguresForLevel(
        LinearLevelIndex(), configs != nullptr && configs->EnableMoneySymbolIncreaseAtLevels, discardSymbol);
}

std::string GameManager::KiloFormatNumber(int number, bool discardSymbol) const {
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number), ExtraFigures(discardSymbol));
}

std::string GameManager::KiloFormatNumber(float number, bool discardSymbol) const {
    return GenericUtilities::KiloFormatNumber(number, ExtraFigures(discardSymbol));
}

std::string GameManager::GetMoneyLimitText() const {
    const GameConfigs* configs = Configs();
    // A limit of 0 or less means that there is no limit to show.
    if (configs == nullptr || configs->NumboLimitForLevel <= 0) return "";
    return GenericUtilities::LongFormatNumber(static_cast<float>(configs->NumboLimitForLevel), ExtraFigures(false));
}

std::string_view GameManager::GetCurrencySign() const {
    const SpecialEditorConfigs* editor = SpecialEditorConfigs::Instance;
    return GenericUtilities::CurrencyType(editor != nullptr ? static_cast<int>(editor->CurrencyType) : 1);
}

const std::string& GameManager::GetQuantityNumberMaterial(int index) const {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    const GameConfigs* configs = Configs();
    if (configs == nullptr || configs->bumperMaterials.empty()) return none;
    // The quantity is shifted by the level's starting symbol: quantity 1 with starting index 2
    // takes material 3. With five materials a position of 6 falls back to the last one, and a
    // negative position to the first.
    const int64_t position = static_cast<int64_t>(index) + GetStartingSymbolIndexForLevel();
    const auto& materials = configs->bumperMaterials;
    if (position < 0) return materials.front();
    if (position >= static_cast<int64_t>(materials.size())) return materials.back();
    return materials[static_cast<size_t>(position)];
}

const std::string& GameManager::GetMaterialForNumber(int number) const {
    // The tests run from the largest limit down, so 2500000 stops at Million and gives 2; in the
    // other order it would stop at Thousand. Smaller and negative numbers keep 0.
    int quantity = 0;
    if (number >= Billion)
        quantity = 3;
    else if (number >= Million)
        quantity = 2;
    else if (number >= Thousand)
        quantity = 1;
    return GetQuantityNumberMaterial(quantity);
}

// --- Mine event timing ------------------------------------------------------------------------------

bool GameManager::IsInMineEventLevel() const {
    const GameConfigs* configs = Configs();
    if (configs == nullptr) return false;
    // The unlock level is a distance from the last finish: a finish at index 10 with a distance of
    // 5 gives 15. The sum is 64-bit so that it cannot wrap.
    const int64_t level = static_cast<int64_t>(GameplayLinks::MineLastFinishAtLevelIndex()) + configs->MineLiveEventUnlockLevel;
    return LinearLevelIndex() == level;
}

// Asked at each PrepareGameplay, retries included, so StartEvent can be called more than once for
// the same level.
void GameManager::TryStartMineLiveEvent() {
    const GameConfigs* configs = Configs();
    GameplayController* controller = gameplayController.Get();
    if (configs == nullptr || controller == nullptr || !configs->EnableMineLiveEvent) return;
    if (GameplayLinks::IsMineEventEverPlayed() && !configs->EnableMineLiveEventUnlockLoop) return;
    const int next = NextMineEventLevelIndex();
    // At or past the level is enough, so an event whose level was jumped over still starts.
    // IsInMineEventLevel, in contrast, is true on the exact level only.
    if (next < 0 || LinearLevelIndex() < next) return;
    if (auto* mine = GameplayLinks::MineEvent(*controller)) mine->StartEvent();
}

// -1 means that no event is to come: without the unlock loop, one played event ends the series.
// Otherwise the sum stops at the int limit and does not wrap to a negative, which would read as no
// event.
int GameManager::NextMineEventLevelIndex() const {
    const GameConfigs* configs = Configs();
    if (configs == nullptr) return -1;
    if (!configs->EnableMineLiveEventUnlockLoop && GameplayLinks::IsMineEventEverPlayed()) return -1;
    return Platform::NumberConvert::SaturatingAdd(GameplayLinks::MineLastFinishAtLevelIndex(),
                                                  configs->MineLiveEventUnlockLevel);
}

// --- Sounds and haptics ------------------------------------------------------------------------------

namespace {

// Stages are matched as bits: a value of 3 fits a current stage of 1 or of 2. The value 0 passes
// at once, even without a manager, while any other needs a controller to compare with.
bool StageMatches(GameplayStage stage) {
    if (static_cast<int>(stage) == 0) return true;
    const GameManager* manager = GameManager::Instance;
    GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    if (controller == nullptr) return false;
    return (static_cast<int>(stage) & static_cast<int>(GameplayLinks::CurrentStage(*controller))) != 0;
}

// Clips are compared by address, so this relies on the library giving the same object for a name
// each time. An equal clip obtained elsewhere does not match.
bool IsClip(const Platform::AudioClip* clip, const std::string& name) {
    if (name.empty() || !Platform::SoundLibrary::Has(name)) return false;
    return Platform::SoundLibrary::Get(name).get() == clip;
}

// False when the clip is one of the configured clips and its switch is off.
bool IsClipAllowed(const GameConfigs& c, const Platform::AudioClip* clip) {
    // The first match decides: if two settings name the same clip, the switch of the earlier entry
    // holds for both.
    const std::pair<const std::string*, bool> switches[] = {
        {&c.mergeSound, c.CanPlayMergeSound},
        {&c.pinSound, c.CanPlayPinSound},
        {&c.bumperSound, c.CanPlayBumperSound},
        {&c.buttonSound, c.CanPlayButtonSound},
        {&c.wrongActionSound, c.CanPlayWrongActionSound},
        {&c.TrashSound, c.CanPlayTrashSound},
        {&c.CollisionObstacleSound, c.CanPlayCollisionObstacleSound},
        {&c.ExplosionObstacleSound, c.CanPlayExplosionObstacleSound},
        {&c.SlotUnlockSound, c.CanPlaySlotUnlockSound},
        {&c.CollisionBrickSound, c.CanPlayCollisionBrickSound},
        {&c.ExplosionBrickSound, c.CanPlayExplosionBrickSound},
    };
    for (const auto& [name, allowed] : switches)
        if (IsClip(clip, *name)) return allowed;
    return true;
}

} // namespace

void GameManager::PlaySound(const Platform::AudioClip* clip, GameplayStage stage, bool dominate) {
    if (!StageMatches(stage)) return;
    PlaySound(clip, dominate);
}

// The other sound calls end here after their own stage or name tests. dominate skips the interval
// but neither the sound setting nor the clip's own switch. A dominant sound also restarts the
// interval: with a limit of 0.1, a plain sound 0.05 seconds later is dropped.
void GameManager::PlaySound(const Platform::AudioClip* clip, bool dominate) {
    GameManager* manager = Instance;
    if (manager == nullptr || !IsSoundEnabled() || clip == nullptr) return;
    const GameConfigs* configs = manager->Configs();
    if (configs != nullptr && !IsClipAllowed(*configs, clip)) return;
    const float now = Platform::Time::GameTime();
    const float interval = configs != nullptr ? configs->SoundIntervalLimit : 0.f;
    if (!dominate && now - manager->_lastSoundTime < interval) return;
    if (auto* source = manager->AudioSource.Get()) source->PlayOneShot(clip);
    manager->_lastSoundTime = now;
}

void GameManager::PlaySound(std::string_view clipName, GameplayStage stage, bool dominate) {
    if (!StageMatches(stage)) return;
    PlaySound(clipName, dominate);
}

// An unknown or empty name is skipped without a log line.
void GameManager::PlaySound(std::string_view clipName, bool dominate) {
    if (clipName.empty() || !Platform::SoundLibrary::Has(clipName)) return;
    PlaySound(Platform::SoundLibrary::Get(clipName).get(), dominate);
}

// Kinds other than these three, and kinds with no clip configured, are ignored. The sound is
// dominant, so quick merges are not thinned out by the interval.
void GameManager::PlayMergeBoardSound(std::string_view kind) {
    const GameConfigs* c = GameConfigs::Instance;
    if (c == nullptr) return;
    const std::string* clip = nullptr;
    if (kind == "merge") clip = &c->mergeSound;
    else if (kind == "pin") clip = &c->pinSound;
    else if (kind == "trash") clip = &c->TrashSound;
    if (clip != nullptr && !clip->empty()) PlaySound(*clip, true);
}

void GameManager::DoHaptic(Platform::HapticPreset preset, GameplayStage stage, bool dominate) {
    if (!StageMatches(stage)) return;
    DoHaptic(preset, dominate);
}

// Works by the same interval rule as sounds but with a timer of its own, so a sound does not hold
// back a haptic. Without a configuration the limit is 0 and nothing is dropped for time.
void GameManager::DoHaptic(Platform::HapticPreset preset, bool dominate) {
    GameManager* manager = Instance;
    if (manager == nullptr) return;
    const GameConfigs* configs = manager->Configs();
    const float now = Platform::Time::GameTime();
    const float interval = configs != nullptr ? configs->HapticIntervalLimit : 0.f;
    if (!dominate && now - manager->_lastHapticTime < interval) return;
    Platform::Haptics::Play(preset);
    manager->_lastHapticTime = now;
}

// --- Pointer over the interface -----------------------------------------------------------------------

bool GameManager::IsPointerOverUIObject() {
    Platform::SceneObject* hit = nullptr;
    return IsPointerOverUIObject(hit);
}

bool GameManager::IsPointerOverUIObject(Platform::SceneObject*& hit) {
    hit = nullptr;
    GameManager* manager = Instance;
    // Without a manager the pointer counts as over the interface, so callers that act on the world
    // only when this is false hold back.
    if (manager == nullptr) return true;
    manager->_temp.clear();
    Platform::UiEventSystem::RaycastAll(Platform::Input::PointerPosition(), manager->_temp);
    if (manager->_temp.empty()) return false;
    // Only the first result is handed out, without ownership. It can be null although the answer
    // is true, if its object no longer exists.
    hit = manager->_temp.front().Object.Get();
    return true;
}

// --- Helpers ------------------------------------------------------------------------------------------

const GameConfigs* GameManager::Configs() const {
    // The published configuration wins; the component's own serves until OnStart has published
    // one. Both can be null, so the result has to be tested.
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance : gameConfigs;
}

// Without a controller -1 is returned, and reports then carry -1 as the id.
int GameManager::LevelUniqueId() const {
    GameplayController* controller = gameplayController.Get();
    return controller != nullptr ? GameplayLinks::CurrentLevelUniqueId(*controller) : -1;
}

std::string GameManager::LevelUniqueIdText() const { return std::to_string(LevelUniqueId()); }
