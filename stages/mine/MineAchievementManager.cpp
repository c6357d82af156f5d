/*
 * Turns the configured task text into tasks on one tracker, feeds that tracker from the mine event
 * and pays out rewards. The constructor sets the order: key table, tracker listeners, parsing, a
 * first count, then the feeds, so goals already reached by the fed values meet tasks and listeners
 * that are in place. Later changes at the sources flow through the tracker's counters to its
 * achieved and claimed events, which lead back to one recount. A claim pays first and marks the
 * task afterwards. The event sources are reached through an owner that may disappear first, so it
 * is checked for life before use.
 */
#include "stages/mine/MineAchievementManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/UpgradeItemBase.h"
#include "platform/log/Log.h"
#include "playfield/board/BoardSlotManagerBase.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"

using Platform::Log;

namespace {

// The kind numbers as written in the configuration text; the constructor's table maps them to
// tracker keys, and a number without an entry there makes its task unreadable.
constexpr int AdditionKind = 1;
constexpr int MoneyKind = 2;
constexpr int GemKind = 3;
constexpr int SpeedKind = 4;
// Splits one reward amount into two ranges, so a single number carries both the operation and the
// level.
constexpr int BumperMultiplicationOffset = 100;

// A whole non-negative decimal of 1 to MaxNumberDigits digits.
bool ReadNumber(std::string_view text, int& value) {
    // The length limit is what keeps the sum below from overflowing: nine digits give at most
    // 999999999, which fits a 32-bit int. A sign is refused by the digit test, so negative numbers
    // never get through.
    if (text.empty() || text.size() > MineAchievementManager::MaxNumberDigits) return false;
    int result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    // Written on success alone; a refused text leaves the caller's value as it was.
    value = result;
    return true;
}

// "a*b" into two numbers.
bool ReadPair(std::string_view text, int& first, int& second) {
    // Exactly one star is required: "2*500" gives 2 and 500, while "2500" and "2*5*0" are refused.
    // An empty half, as in "2*", fails in ReadNumber. The first number may already be written when
    // the second fails, so callers must go by the result.
    const size_t star = text.find('*');
    if (star == std::string_view::npos || text.find('*', star + 1) != std::string_view::npos) return false;
    return ReadNumber(text.substr(0, star), first) && ReadNumber(text.substr(star + 1), second);
}

// The wallet supplies its own text and icon when the owner and its wallet are there; without
// either, the label is still built from the short number and a fixed sprite tag.
std::string MineMoneyText(const MineLiveEventManager* owner, int amount) {
    if (owner != nullptr)
        if (PlayerWallet* wallet = owner->PlayerWallet())
            return wallet->CreateTextWithIcon(amount, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(amount)) + " <sprite=1>";
}

} // namespace

// --- One task ------------------------------------------------------------------------------------

MineAchievementManager::AchievementItem::AchievementItem(AchievementTrackItem* trackItem,
                                                         AchievementTrackItem::Target* target,
                                                         MineAchievementManager::RewardType rewardType, int rewardAmount,
                                                         const MineAchievementManager* manager)
    : AchievementTask(trackItem, target), _rewardType(rewardType), _rewardAmount(rewardAmount), _manager(manager) {}

// 99 gives an addition of level 99, 100 a multiplication of level 0 and 103 a multiplication of
// level 3.
std::pair<MathOperationType, int> MineAchievementManager::AchievementItem::GetBumperRewardParameters(int amount) {
    if (amount < BumperMultiplicationOffset) return {MathOperationType::Addition, amount};
    return {MathOperationType::Multiplication, amount - BumperMultiplicationOffset};
}

// The wording follows the tracker key, not the kind number, because the key is what the track item
// carries. The bumper goal uses the mine's own label, unlike the reward text, which uses the main
// game's.
std::string MineAchievementManager::AchievementItem::GetAchievementTargetText() const {
    const std::string_view key = _trackItem->Key();
    const int target = _target->TargetValue();
    if (key == UnlockAdditionBumperAchievementKey)
        return "Unlock the " + MineLiveEventManager::GetOperationString(MathOperationType::Addition, target) + " bumper";
    if (key == EarnTotalMoneyAchievementKey)
        return "Earn " + MineMoneyText(_manager != nullptr ? _manager->Owner() : nullptr, target) + " in total";
    if (key == UnlockGemLevelAchievementKey) {
        // The target is a zero-based index into the configured names, so with three names 0 to 2
        // are valid and 3 reads "Unlock NA" instead of running past the end.
        const std::vector<std::string>& names = GameConfigs::Current().MineLiveEventGemNames;
        if (target < 0 || static_cast<size_t>(target) >= names.size()) return "Unlock NA";
        return "Unlock " + names[static_cast<size_t>(target)];
    }
    if (key == ReachSpeedUpgradeLevelAchievementKey) return "Upgrade speed to level " + std::to_string(target);
    return "NA";
}

std::string MineAchievementManager::AchievementItem::GetRewardText() const {
    switch (_rewardType) {
    case MineAchievementManager::RewardType::Bumper: {
        const auto [operation, level] = GetBumperRewardParameters(_rewardAmount);
        return GameplayController::GetOperationString(operation, level);
    }
    case MineAchievementManager::RewardType::Money:
        // The game manager's formatter is preferred; the general one stands in when no game
        // manager exists.
        if (GameManager* manager = GameManager::Instance) return manager->KiloFormatNumber(_rewardAmount, false);
        return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(_rewardAmount));
    default:
        return "NA";
    }
}

// --- The manager ---------------------------------------------------------------------------------

MineAchievementManager::MineAchievementManager(MineLiveEventManager* mineLiveEventManager)
    : _mineLiveEventManager(mineLiveEventManager) {
    // The raw pointer alone cannot tell whether the owner still lives; this weak token can, and
    // Owner() asks it before handing the pointer out.
    if (mineLiveEventManager != nullptr) _ownerLife = mineLiveEventManager->LifeToken();
    // 1.
    _achievementKeyTable = {{AdditionKind, UnlockAdditionBumperAchievementKey},
                            {MoneyKind, EarnTotalMoneyAchievementKey},
                            {GemKind, UnlockGemLevelAchievementKey},
                            {SpeedKind, ReachSpeedUpgradeLevelAchievementKey}};
    // 2.
    _achievementTracker.SetActiveState(true);
    // Both tracker events lead to a full recount, so the counts are derived from the tasks' states
    // and cannot drift through a missed or doubled step.
    _achievementTracker.OnTargetAchieved.Subscribe(
        this, [this](AchievementTrackItem*, AchievementTrackItem::Target*) { UpdateUnClaimedAchievementCount(); });
    _achievementTracker.OnTargetRewardClaimed.Subscribe(
        this, [this](AchievementTrackItem*, AchievementTrackItem::Target*) { UpdateUnClaimedAchievementCount(); });
    // 3. - 4.
    ParseAchievements(GameConfigs::Current().MineLiveEventAchievementsAndReward);
    // Counts what the tasks report straight after parsing, before any source value is fed in.
    UpdateUnClaimedAchievementCount();
    // 5.
    SubscribeFeeds();
}

MineAchievementManager::~MineAchievementManager() {
    // The source callbacks capture this, so they are removed before any member goes away. The
    // tracker's own listeners need no such step, as the tracker is a member and ends with the
    // manager.
    UnsubscribeFeeds();
    // The tasks hold pointers to the tracker's items and targets, so they are let go while the
    // tracker still exists.
    _mineAchievements.clear();
}

MineLiveEventManager* MineAchievementManager::Owner() const {
    // Without an owner the token was never set and counts as expired, so both tests agree on null.
    return _mineLiveEventManager != nullptr && !_ownerLife.expired() ? _mineLiveEventManager : nullptr;
}

std::string_view MineAchievementManager::KeyOfKind(int kind) const {
    const auto found = _achievementKeyTable.find(kind);
    // An empty key is the sign for an unknown kind; ParseAchievements relies on it to reject the
    // entry.
    return found != _achievementKeyTable.end() ? found->second : std::string_view();
}

void MineAchievementManager::ParseAchievements(std::string_view text) {
    _mineAchievements.clear();
    // The entries below are views into this string, so it has to live until the loop ends. The
    // keys handed to the tracker are views of the class constants instead and do not depend on it.
    const std::string compact = GenericUtilities::RemoveWhitespace(text);
    if (compact.empty()) return;
    size_t start = 0;
    // In "1*3>1*1000_2*500>2*102" the first entry covers positions 0 to 9, the separator is at 10
    // and the next start is 11. The test allows start to equal the size, so a trailing "_" yields
    // one empty entry, which is reported and skipped.
    while (start <= compact.size()) {
        size_t end = compact.find('_', start);
        if (end == std::string::npos) end = compact.size();
        const std::string_view entry(compact.data() + start, end - start);
        start = end + 1;
        const size_t arrow = entry.find('>');
        int kind = 0;
        int target = 0;
        int rewardType = 0;
        int rewardAmount = 0;
        // The checks run left to right and stop at the first failure, so the cuts around the arrow
        // are made only when exactly one arrow was found.
        const bool readable = arrow != std::string_view::npos && entry.find('>', arrow + 1) == std::string_view::npos &&
                              ReadPair(entry.substr(0, arrow), kind, target) &&
                              ReadPair(entry.substr(arrow + 1), rewardType, rewardAmount);
        const std::string_view key = readable ? KeyOfKind(kind) : std::string_view();
        // When reading stopped early the type is still 0, which is neither reward, so the entry is
        // refused on this count too.
        const bool rewardKnown = rewardType == static_cast<int>(RewardType::Money) ||
                                 rewardType == static_cast<int>(RewardType::Bumper);
        if (!readable || key.empty() || !rewardKnown) {
            Log::Error("MineAchievementManager: the task \"" + std::string(entry) +
                       "\" of MineLiveEventAchievementsAndReward cannot be read (\"kind*target>type*amount\", kind 1-4, "
                       "type 1 or 2); it is left out.");
            if (end == compact.size()) break;
            continue;
        }
        auto [trackItem, trackTarget] = _achievementTracker.RegisterTrackItemTarget(key, 0, target);
        // The manager is passed along so that the task's goal text can reach the mine wallet
        // through Owner().
        _mineAchievements.push_back(std::make_shared<AchievementItem>(trackItem, trackTarget,
                                                                      static_cast<RewardType>(rewardType), rewardAmount,
                                                                      this));
        if (end == compact.size()) break;
    }
}

void MineAchievementManager::SubscribeFeeds() {
    MineLiveEventManager* owner = Owner();
    if (owner == nullptr) return;
    // 5.1 The highest addition level.
    _achievementTracker.UpdateTrackItemValue(UnlockAdditionBumperAchievementKey, owner->HighestAdditionLevel());
    // The source reports every operation's level; the filter keeps a multiplication level from
    // advancing the addition counter.
    owner->OnHighestLevelChanged.Subscribe(this, [this](MathOperationType operation, int level) {
        if (operation == MathOperationType::Addition)
            _achievementTracker.UpdateTrackItemValue(UnlockAdditionBumperAchievementKey, level);
    });
    // 5.2 - 5.3 The gems' earned total and paid tiers.
    _achievementTracker.UpdateTrackItemValue(EarnTotalMoneyAchievementKey,
                                             MineGemControllerManager::TotalEarnedSoftCurrencyAmount());
    // The earned total is static and was fed above without an instance; only listening for changes
    // needs the gem manager to be present.
    if (MineGemControllerManager* gems = owner->mineGemControllerManager.Get()) {
        gems->OnTotalEarnedSoftCurrencyAmountChanged.Subscribe(
            this, [this](int total) { _achievementTracker.UpdateTrackItemValue(EarnTotalMoneyAchievementKey, total); });
        gems->OnHighestGemLevelChanged.Subscribe(
            this, [this](int tier) { _achievementTracker.UpdateTrackItemValue(UnlockGemLevelAchievementKey, tier); });
    }
    // 5.4 The speed upgrade's level.
    _speedUpgrade = owner->MineEventRateOfFireUpgrade();
    // The current level is pushed before listening, since the event tells only of later upgrades.
    // The pointer is kept so that UnsubscribeFeeds can detach without asking the owner for it
    // again.
    if (_speedUpgrade != nullptr) {
        _achievementTracker.UpdateTrackItemValue(ReachSpeedUpgradeLevelAchievementKey, _speedUpgrade->Level());
        _speedUpgrade->OnUpgraded.Subscribe(this, [this](UpgradeItemBase*, int level) {
            _achievementTracker.UpdateTrackItemValue(ReachSpeedUpgradeLevelAchievementKey, level);
        });
    }
}

void MineAchievementManager::UnsubscribeFeeds() {
    // When the owner has gone its events are not touched, as the stored pointer would then lead to
    // a destroyed object.
    if (MineLiveEventManager* owner = Owner()) {
        owner->OnHighestLevelChanged.Unsubscribe(this);
        if (MineGemControllerManager* gems = owner->mineGemControllerManager.Get()) {
            gems->OnTotalEarnedSoftCurrencyAmountChanged.Unsubscribe(this);
            gems->OnHighestGemLevelChanged.Unsubscribe(this);
        }
    }
    // The upgrades controller outlives the mine's tasks in the scene.
    if (_speedUpgrade != nullptr) _speedUpgrade->OnUpgraded.Unsubscribe(this);
    // Cleared so that a repeated call finds nothing left to detach.
    _speedUpgrade = nullptr;
}

void MineAchievementManager::UpdateUnClaimedAchievementCount() {
    // Both totals are taken in one pass before any event is raised, so a listener that claims or
    // reads tasks cannot disturb the counting. A task that is not achieved counts in neither.
    int unclaimed = 0;
    int claimed = 0;
    for (const auto& task : _mineAchievements) {
        if (!task->IsAchieved()) continue;
        if (task->IsRewardClaimed())
            ++claimed;
        else
            ++unclaimed;
    }
    // The new value is stored before the event, so a listener reading the getter sees it, and an
    // unchanged count stays silent. Claiming one of two waiting tasks moves this from 2 to 1 and
    // the claimed total from 0 to 1, raising both events.
    if (unclaimed != _unClaimedAchievementCount) {
        _unClaimedAchievementCount = unclaimed;
        OnUnClaimedAchievementCountChanged.Raise(unclaimed);
    }
    if (claimed != _totalClaimedAchievementCount) {
        _totalClaimedAchievementCount = claimed;
        OnTotalClaimedAchievementCountChanged.Raise(claimed);
    }
}

bool MineAchievementManager::ClaimRewardForItem(AchievementItem& item) {
    // This guard makes a second claim of the same task pay nothing.
    if (!item.IsClaimable()) return false;
    switch (item.RewardType()) {
    case RewardType::Bumper: {
        const auto [operation, level] = AchievementItem::GetBumperRewardParameters(item.RewardAmount());
        // Payment comes before marking: a full board returns here with the task still claimable,
        // so the player can make room and try again.
        if (!TryGiveBumperReward(operation, level)) return false;
        break;
    }
    case RewardType::Money:
        if (!TryGiveMoneyReward(item.RewardAmount())) return false;
        break;
    default:
        return false;
    }
    // Taken before the target is marked, to find the other tasks with the same stored flag in the
    // loop below.
    const std::string flagKey = item.Target()->DataPrefKey();
    item.Target()->SetAsRewardClaimed();
    // Tasks of the same counter and goal share the stored flag: their rows follow too.
    for (const auto& other : _mineAchievements)
        if (other.get() != &item && other->Target()->DataPrefKey() == flagKey) other->OnRewardClaimed.Raise(other.get());
    // Listeners hear of changed counts alone, so this recount is silent if the tracker's claimed
    // event has already led to one.
    UpdateUnClaimedAchievementCount();
    return true;
}

bool MineAchievementManager::TryGiveMoneyReward(int amount) {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || manager->PlayerWallet == nullptr) {
        Log::Error("MineAchievementManager: no money wallet for a task's reward.");
        return false;
    }
    manager->PlayerWallet->AddCurrency(amount, RewardTransactionSource);
    return true;
}

bool MineAchievementManager::TryGiveBumperReward(MathOperationType operation, int level) {
    BoardSlotManagerBase* board = nullptr;
    if (GameManager* manager = GameManager::Instance)
        if (GameplayController* controller = manager->gameplayController.Get())
            if (controller->services != nullptr) board = controller->services->MainBoardSlotManager();
    // A missing board, one not yet initialised and a full one get the same message, and no piece
    // is attempted.
    if (board == nullptr || !board->IsInitialized || !board->HasEmptyBoardSlotController()) {
        MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Error, BoardFullText);
        return false;
    }
    // The board may still decline to make the piece; null then counts as a failed payment and
    // keeps the task unclaimed.
    return board->CreateDraggableNumber(operation, level, true) != nullptr;
}

void MineAchievementManager::ResetSaveData() {
    // The tracker goes first, so the counter value handed to the targets below is the one after
    // the reset, not the finished event's.
    _achievementTracker.ResetSaveData();
    for (const auto& task : _mineAchievements) {
        // The achieved state is dropped before progress is measured again, so what the last event
        // reached does not carry over into the new measurement.
        task->Target()->ClearAchievedState();
        task->Target()->UpdateProgress(task->TrackItem()->Value());
    }
    UpdateUnClaimedAchievementCount();
}
