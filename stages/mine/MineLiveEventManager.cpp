/*
 * Runs the mine event from set-up to reset and links its parts. OnInitialize builds the wallet,
 * sockets, gems, spout and tasks in that order, since later parts use earlier ones. Stage changes
 * reach OnActiveStateChanged, which starts or stops gems and spout together. Gem payments come
 * back through the wallet's change event, gather in _grinderTransactionSum and leave through
 * FlushGrinderTransactions. While the mine is shown, OnFrame sends due income and looks for new
 * highest levels. The finish mark written by OnEventFinish is the base from which
 * NextEventLevelIndex counts.
 */
#include "stages/mine/MineLiveEventManager.h"

#include <span>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TransactionSources.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/CurrencyWallets.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/numbers/NumberText.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "stages/mine/MineAchievementManager.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineSlotManager.h"

namespace Marketing = KaltroGames::Marketing;
using Platform::SettingsStore;

// Constructor and destructor are defined here, not in the header, because the unique_ptr members
// hold types the header only declares; destroying them needs the full types included above.
MineLiveEventManager::MineLiveEventManager() = default;

// A copy made from a template takes the scene settings; it gets its own wallet, tasks and
// marks when it is initialised.
MineLiveEventManager::MineLiveEventManager(const MineLiveEventManager& other)
    : LiveEventManagerBase(other), mineFaucetController(other.mineFaucetController),
      mineGemControllerManager(other.mineGemControllerManager), slotManager(other.slotManager),
      boardPanel(other.boardPanel), additionBumperMaterials(other.additionBumperMaterials),
      rectBoundary(other.rectBoundary), Internal_AdditionColor(other.Internal_AdditionColor),
      External_AdditionColor(other.External_AdditionColor) {}

MineLiveEventManager::~MineLiveEventManager() = default;

// The copy constructor takes over the template's references as they are; these calls let the clone
// context redirect them to the clone's own objects. A new scene reference needs a line here as
// well as in the copy constructor. The materials are not remapped and stay shared.
void MineLiveEventManager::OnCloned(const Platform::CloneContext& context) {
    context.Remap(cameraPoint);
    context.Remap(mineFaucetController);
    context.Remap(mineGemControllerManager);
    context.Remap(slotManager);
    context.Remap(boardPanel);
}

// --- Stored values ------------------------------------------------------------------------------

bool MineLiveEventManager::IsMineEventEverPlayed() {
    // Only a stored 1 counts as played; a missing entry or another number reads as false.
    return SettingsStore::GetInt(PlayerPrefKeys::IsMineEventEverPlayed, 0) == 1;
}

void MineLiveEventManager::SetIsMineEventEverPlayed(bool played) {
    SettingsStore::SetInt(PlayerPrefKeys::IsMineEventEverPlayed, played ? 1 : 0);
}

int MineLiveEventManager::MineLastStartAtLevelIndex() {
    // The default of -100 marks an entry that was never written and stays distinct from real map
    // indices, including 0.
    return SettingsStore::GetInt(PlayerPrefKeys::MineLastStartAtLevelIndex, NeverSetLevelIndex);
}

void MineLiveEventManager::SetMineLastStartAtLevelIndex(int index) {
    SettingsStore::SetInt(PlayerPrefKeys::MineLastStartAtLevelIndex, index);
}

int MineLiveEventManager::MineLastFinishAtLevelIndex() {
    return SettingsStore::GetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, NeverSetLevelIndex);
}

void MineLiveEventManager::SetMineLastFinishAtLevelIndex(int index) {
    SettingsStore::SetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, index);
}

int MineLiveEventManager::NextEventLevelIndex() {
    const GameConfigs* configs = GameConfigs::Instance;
    // -1 stands for no next event, both without configs and when the loop is off and the event was
    // played. Otherwise a finish at map 20 with an unlock level of 10 gives map 30.
    if (configs == nullptr) return -1;
    if (!configs->EnableMineLiveEventUnlockLoop && IsMineEventEverPlayed()) return -1;
    return Platform::NumberConvert::SaturatingAdd(MineLastFinishAtLevelIndex(), configs->MineLiveEventUnlockLevel);
}

int MineLiveEventManager::CurrentLevelIndex() { return GameManager::LinearLevelIndex(); }

// --- Set-up -------------------------------------------------------------------------------------

void MineLiveEventManager::OnInitialize() {
    const GameConfigs& configs = GameConfigs::Current();
    // 1. The wallet.
    if (_wallet == nullptr) {
        // Made once, so a repeated set-up keeps the wallet and does not add a second listener that
        // would count each payment twice. It comes before the gems because they fetch it through
        // PlayerWallet() when they pay.
        _wallet = CurrencyWallets::CreateMineMoneyWallet();
        _wallet->OnCurrencyChanged.Subscribe(
            this, [this](int32_t total, int32_t added, const std::string& source, std::optional<Platform::Vector2>,
                         std::optional<Platform::Vector2>) { PlayerWallet_OnCurrencyChanged(total, added, source); });
    }
    // 2. - 3. The sockets, and the highest levels from them alone.
    if (MineSlotManager* sockets = slotManager.Get()) {
        sockets->Initialize(-1, BumperMaterialSet());
        // The board is left out here, while CheckHighestLevels counts it. With sockets at level 2
        // and a board bumper at level 4, the first check on the active stage therefore raises
        // OnHighestLevelChanged with 4.
        _highestAdditionLevel = sockets->GetHighestItemLevelForOperation(MathOperationType::Addition);
        _highestMultiplicationLevel = sockets->GetHighestItemLevelForOperation(MathOperationType::Multiplication);
    } else {
        _highestAdditionLevel = -1;
        _highestMultiplicationLevel = -1;
    }
    // 4. The stage changes.
    if (GameplayController* controller = _gameplayController; controller != nullptr && !_subscribedController) {
        // _subscribedController is both the guard against a second subscription and the record of
        // which controller to leave in OnDestroy.
        controller->OnStageChangeEnd.Subscribe(this, &MineLiveEventManager::GameplayController_OnStageChangeEnd);
        _subscribedController = Platform::Ref<Platform::Component>(controller);
    }
    // 5. The speed upgrade.
    _rateOfFireUpgrade = nullptr;
    // The upgrade belongs to the upgrades controller; only a plain pointer is kept. It stays null
    // when a link of this chain is missing, and ResetSaveData then writes the stored speed level
    // itself.
    if (_gameplayController != nullptr && _gameplayController->services != nullptr)
        if (UpgradesController* upgrades = _gameplayController->services->Upgrades())
            _rateOfFireUpgrade = upgrades->GetUpgradeItem<::MineEventRateOfFireUpgrade>();
    // 6. - 7. Gems, then the spout.
    if (MineGemControllerManager* gems = mineGemControllerManager.Get()) {
        // The gem manager subscribes to the spout's requests in this call, before the spout is
        // initialised below, so a request made during the spout's own set-up would already find
        // its listener.
        gems->Initialize(this, mineFaucetController.Get());
        gems->OnMineGemProcessedCompleted.Subscribe(
            this, [this](Platform::Vector3 position, std::string text) { OnFadingItemRequested.Raise(position, text); });
    }
    if (MineFaucetController* spout = mineFaucetController.Get()) spout->Initialize(this);
    // 8. The tasks.
    _achievements = std::make_unique<::MineAchievementManager>(this);
    // 9. The addition colours.
    if (additionBumperMaterials.size() > 0 && additionBumperMaterials[0] != nullptr)
        Internal_AdditionColor = additionBumperMaterials[0]->GetColor();
    // Each colour is replaced on its own: with one material only the inner colour changes and the
    // outer one keeps its value.
    if (additionBumperMaterials.size() > 1 && additionBumperMaterials[1] != nullptr)
        External_AdditionColor = additionBumperMaterials[1]->GetColor();
    // Pending grinder income goes out at pause and quit.
    if (!_subscribedToApplication) {
        Platform::Application::OnPause().Subscribe(this, &MineLiveEventManager::Application_OnPause);
        Platform::Application::OnQuit().Subscribe(this, &MineLiveEventManager::Application_OnQuit);
        _subscribedToApplication = true;
    }
    // 10. Switched off: the event's object goes inactive.
    if (!configs.EnableMineLiveEvent) {
        // Leaving here keeps the first-run marks unwritten while the event is switched off. Once
        // it is enabled, the count starts from the map the player has reached by then.
        Object().SetActive(false);
        return;
    }
    // The mine's numbers come from this table: said once here rather than at every read.
    if (configs.MineLiveEventAddOperationNumbersList.empty())
        Platform::Log::Error("MineLiveEventManager: MineLiveEventAddOperationNumbersList is empty; mine bumpers add 0");
    if (configs.MineLiveEventDisplayOperationAsMultiply && configs.MineLiveEventMultiplyDisplayList.empty())
        Platform::Log::Error("MineLiveEventManager: MineLiveEventMultiplyDisplayList is empty; mine labels show x1");
    // 11. First-run marks: the first event comes MineLiveEventUnlockLevel - 1 maps on.
    if (MineLastFinishAtLevelIndex() == NeverSetLevelIndex) {
        const int level = CurrentLevelIndex();
        const int start = Platform::NumberConvert::ClampToInt32(static_cast<int64_t>(level) -
                                                                configs.MineLiveEventUnlockLevel - 1);
        SetMineLastStartAtLevelIndex(start);
        SetMineLastFinishAtLevelIndex(Platform::NumberConvert::ClampToInt32(static_cast<int64_t>(level) - 1));
    }
}

void MineLiveEventManager::OnDestroy() {
    // The cast holds because OnInitialize stores nothing but a GameplayController in this
    // reference. If the controller went first, the reference gives null and there is nothing to
    // leave.
    if (auto* controller = static_cast<GameplayController*>(_subscribedController.Get()))
        controller->OnStageChangeEnd.Unsubscribe(this);
    _subscribedController = nullptr;
    if (MineGemControllerManager* gems = mineGemControllerManager.Get()) gems->OnMineGemProcessedCompleted.Unsubscribe(this);
    if (_wallet != nullptr) _wallet->OnCurrencyChanged.Unsubscribe(this);
    if (_subscribedToApplication) {
        // What the grinder paid and nobody reported yet goes out with the scene.
        FlushGrinderTransactions();
        Platform::Application::OnPause().Unsubscribe(this);
        Platform::Application::OnQuit().Unsubscribe(this);
        _subscribedToApplication = false;
    }
    // The tasks listen to the gem manager and the upgrade: they go before those do.
    _achievements.reset();
}

// --- Start and finish ---------------------------------------------------------------------------

void MineLiveEventManager::OnEventStart() {
    // With the unlock loop off, this flag alone makes NextEventLevelIndex return -1 from now on,
    // so it is set at the start and not at the finish.
    SetIsMineEventEverPlayed(true);
    SetMineLastStartAtLevelIndex(CurrentLevelIndex());
}

void MineLiveEventManager::OnEventFinish() {
    // The reset leaves the level marks alone; the finish mark is written after it and moves the
    // next event on from the current map.
    ResetSaveData();
    SetMineLastFinishAtLevelIndex(CurrentLevelIndex());
}

// Each part is reset through its live object where there is one, since that also brings its memory
// and scene up to date. Where it is missing, the stored value is written directly, so old data
// does not come back in the next event. A new stored value of the mine belongs in this method too.
void MineLiveEventManager::ResetSaveData() {
    // What the grinder paid during the event is reported before the event's values go.
    FlushGrinderTransactions();
    // 1. - 2.
    _highestAdditionLevel = 0;
    _highestMultiplicationLevel = 0;
    MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(0);
    // 3. The speed level back to 1 (the spout follows the finish itself and takes level 1's speed).
    if (_rateOfFireUpgrade != nullptr) {
        _rateOfFireUpgrade->ResetSaveData();
    } else {
        SettingsStore::SetInt("MineEventRateOfFireUpgrade", 1);
    }
    // 4. The sockets: both texts cleared, bumpers destroyed, then set up anew.
    if (MineSlotManager* sockets = slotManager.Get()) {
        sockets->ResetSaveData();
    } else {
        SettingsStore::SetString(PlayerPrefKeys::MineSlotSaveData, "");
        SettingsStore::SetString(PlayerPrefKeys::MineAcquiredSlotSaveData, "");
    }
    // 5. The board: emptied, cleared in store, loaded again as a first board.
    if (MineBoardPanel* board = boardPanel.Get()) {
        board->ResetSaveData();
    } else {
        SettingsStore::SetString(PlayerPrefKeys::MineBoardSlotSaveData, "");
    }
    // 6. The tasks (and the highest gem tier they count), so no task of the next event starts achieved.
    if (MineGemControllerManager* gems = mineGemControllerManager.Get()) gems->ResetHighestGemLevel();
    if (_achievements != nullptr) _achievements->ResetSaveData();
    // 7. The wallet, without a change event.
    SettingsStore::SetInt(PlayerPrefKeys::MinePlayerCurrencyAmount, 0);
}

// --- Stage --------------------------------------------------------------------------------------

void MineLiveEventManager::GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next) {
    // The previous stage does not matter: every stage other than MineEvent switches the mine off.
    SetActiveState(next == GameplayStage::MineEvent);
}

void MineLiveEventManager::OnActiveStateChanged(bool isActive) {
    // The comparison skips a manager already in the wanted state. The flag is set before the
    // freeze call, so a gem spawned from then on follows the new state.
    if (MineGemControllerManager* gems = mineGemControllerManager.Get(); gems != nullptr && gems->IsActive != isActive) {
        gems->IsActive = isActive;
        gems->SetFreezeStateOfMineGemController(isActive);
    }
    if (MineFaucetController* spout = mineFaucetController.Get(); spout != nullptr && spout->IsActive != isActive) {
        spout->IsActive = isActive;
        // The spout takes a pause state, the opposite of active: a shown mine passes false.
        spout->SetMineFaucetPauseState(!isActive);
    }
}

// --- Per frame ----------------------------------------------------------------------------------

void MineLiveEventManager::OnFrame() {
    LiveEventManagerBase::OnFrame();
    // Off the mine stage neither step runs, so income still pending waits for the return to the
    // mine, a pause, the quit or the reset.
    if (!IsActive() || !IsInitialized()) return;
    SendGrinderTransactionIfDue();
    CheckHighestLevels();
}

void MineLiveEventManager::PlayerWallet_OnCurrencyChanged(int total, int added, std::string_view source) {
    // A change without a source is not reported at all.
    if (source.empty()) return;
    if (source == TransactionSources::MineGrinder) {
        // Gems pay in small amounts and often, so they are gathered: three gems of 1 make one
        // transaction of 3. The sum is 64-bit and saturating, as it has no other limit between two
        // flushes. Other sources are reported at once below.
        _grinderTransactionSum = Platform::NumberConvert::SaturatingAdd(_grinderTransactionSum, static_cast<int64_t>(added));
        return;
    }
    if (auto* analytics = Marketing::MarketingManager::Analytics()) analytics->Transaction("money", added, total, source);
}

void MineLiveEventManager::SendGrinderTransactionIfDue() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || !manager->IsLoadingFinished()) return;
    const float interval = GameConfigs::Current().GrinderTransactionSendEventInterval;
    // With an interval of 60 and the last send at 100, nothing goes out at 159 and the sum goes
    // out at 160. An empty sum does not move the time mark, so after a long quiet spell the first
    // gem is reported on the next active frame.
    if (Platform::Time::GameTime() - _lastGrinderTransactionEventTime < interval) return;
    if (_grinderTransactionSum <= 0) return;
    FlushGrinderTransactions();
}

void MineLiveEventManager::FlushGrinderTransactions() {
    // Several callers can follow each other, such as pause, quit and destroy; after the first one
    // the sum is 0 and the rest return here.
    if (_grinderTransactionSum <= 0) return;
    const int64_t total = _wallet != nullptr ? _wallet->CurrencyAmount() : 0;
    if (auto* analytics = Marketing::MarketingManager::Analytics())
        analytics->Transaction("money", _grinderTransactionSum, total, TransactionSources::MineGrinder);
    // Cleared whether or not analytics was there, and the interval starts anew after every flush,
    // not only after the timed ones.
    _grinderTransactionSum = 0;
    _lastGrinderTransactionEventTime = Platform::Time::GameTime();
}

void MineLiveEventManager::Application_OnPause(bool paused) {
    // Coming back from a pause also raises this event, with false, and sends nothing.
    if (paused) FlushGrinderTransactions();
}

void MineLiveEventManager::Application_OnQuit() { FlushGrinderTransactions(); }

void MineLiveEventManager::CheckHighestLevels() {
    const int addition = GetHighestItemLevelForOperation(MathOperationType::Addition);
    const int multiplication = GetHighestItemLevelForOperation(MathOperationType::Multiplication);
    // The levels are polled each active frame, and the marks only rise here: a bumper that is
    // removed does not lower them, and putting it back raises no event. The mark is stored before
    // the event, so a listener reading HighestAdditionLevel gets the new value.
    if (_highestAdditionLevel < addition) {
        _highestAdditionLevel = addition;
        OnHighestLevelChanged.Raise(MathOperationType::Addition, addition);
    }
    if (_highestMultiplicationLevel < multiplication) {
        _highestMultiplicationLevel = multiplication;
        OnHighestLevelChanged.Raise(MathOperationType::Multiplication, multiplication);
    }
}

int MineLiveEventManager::GetHighestItemLevelForOperation(MathOperationType operation) const {
    // Starts at -1, so a missing socket manager, board or cell manager simply adds nothing to the
    // comparison.
    int highest = -1;
    if (const MineSlotManager* sockets = slotManager.Get())
        highest = std::max(highest, sockets->GetHighestItemLevelForOperation(operation));
    if (const MineBoardPanel* board = boardPanel.Get())
        if (const MineBoardSlotManager* cells = board->boardSlotManager.Get())
            highest = std::max(highest, cells->GetHighestItemLevelForOperation(operation));
    return highest;
}

Platform::Rect MineLiveEventManager::RectBoundary() {
    if (!_worldSpaceRectBoundary) {
        // Only the corner goes through the transform; width and height are used as they are, in
        // world units. With the object at (10, 0), unrotated and unscaled, a local corner of (-3,
        // -5) becomes (7, -5). The result is kept from the first call on, so moving the object
        // later does not move the gems' area.
        const Platform::Vector3 corner = GetTransform().TransformPoint({rectBoundary.x, rectBoundary.y, 0.f});
        _worldSpaceRectBoundary = Platform::Rect(corner.x, corner.y, rectBoundary.width, rectBoundary.height);
    }
    return *_worldSpaceRectBoundary;
}

// --- Numbers and labels -------------------------------------------------------------------------

int MineLiveEventManager::GetAdditionNumberFromLevel(int level) {
    const std::vector<float>& table = GameConfigs::Current().MineLiveEventAddOperationNumbersList;
    // An empty table was reported at set-up; a mine number of nothing adds nothing.
    if (table.empty()) return 0;
    const float number = GenericUtilities::GetContinousData(std::span<const float>(table), level);
    // Saturation keeps a very large table value at the 32-bit limit. Ties go to the even number,
    // so 2.5 gives 2 and 3.5 gives 4.
    return Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(number));
}

float MineLiveEventManager::GetDisplayMultiplicationNumberFromLevel(int level) {
    const std::vector<float>& table = GameConfigs::Current().MineLiveEventMultiplyDisplayList;
    // 1 is the neutral factor, so a label without a table reads as no change.
    if (table.empty()) return 1.f;
    return GenericUtilities::GetContinousData(std::span<const float>(table), level);
}

std::string MineLiveEventManager::GetOperationString(MathOperationType operation, int level) {
    if (operation != MathOperationType::Addition) return "NA";
    // The switch affects the label alone: GetAdditionNumberFromLevel does not look at it, and the
    // two tables are independent of each other.
    if (GameConfigs::Current().MineLiveEventDisplayOperationAsMultiply)
        return "x" + Platform::NumberText::Float(GetDisplayMultiplicationNumberFromLevel(level));
    const int number = GetAdditionNumberFromLevel(level);
    // The plus sign is added from 1 upwards; 0 and negative numbers go without it.
    return number >= 1 ? "+" + KiloFormatNumber(number) : KiloFormatNumber(number);
}

std::string MineLiveEventManager::KiloFormatNumber(int number) {
    // The utility version is the fallback for when no game manager exists, so labels can be made
    // without one.
    if (GameManager* manager = GameManager::Instance) return manager->KiloFormatNumber(number, true);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
}

std::string MineLiveEventManager::KiloFormatNumber(float number) {
    if (GameManager* manager = GameManager::Instance) return manager->KiloFormatNumber(number, true);
    return GenericUtilities::KiloFormatNumber(number);
}
