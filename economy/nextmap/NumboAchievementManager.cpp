/*
 * Turns the configured task text into the tasks of the current map and keeps three totals over
 * them: achieved, claimed and unclaimed. The constructor splits the text by map, and Prepare then
 * builds one map's tasks, counts them, feeds the current game values and subscribes to later
 * changes. Those values go to the tracker, whose achieved and claimed events lead back here to a
 * recount. Tasks hold plain pointers into the tracker's counters, so they are released before it.
 */
#include "economy/nextmap/NumboAchievementManager.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"
#include "platform/numbers/TextSplit.h"

using Platform::Log;

namespace {

// The kind numbers as they stand in the task text. These two count upgrade levels, which start at
// 1 and not at 0, so the parser needs to tell them apart.
constexpr int SpeedKind = 4;
constexpr int OfflineIncomeKind = 5;

// Without a game manager or a wallet the text is put together here, so a task can still be
// described.
std::string MoneyText(int amount) {
    GameManager* manager = GameManager::Instance;
    if (manager != nullptr && manager->PlayerWallet != nullptr)
        return manager->PlayerWallet->CreateTextWithIcon(amount, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(amount)) + " <sprite=0>";
}

} // namespace

// --- One task ------------------------------------------------------------------------------------

NumboAchievementManager::AchievementItem::AchievementItem(AchievementTrackItem* trackItem,
                                                          AchievementTrackItem::Target* target)
    : AchievementTask(trackItem, target) {
    // The progress is the next-map rows' own (the bar); achieved and claimed come with the task.
    _trackItem->OnTargetAchieveProgressChanged.Subscribe(this, [this](AchievementTrackItem*, AchievementTrackItem::Target* t) {
        // The counter raises this for its other targets too; without the test a row would redraw
        // for a goal that is not its own.
        if (t == _target) OnAchievementProgressChanged.Raise(this);
    });
}

// The counter outlives its tasks (the tracker keeps every counter for the scene).
NumboAchievementManager::AchievementItem::~AchievementItem() {
    _trackItem->OnTargetAchieveProgressChanged.Unsubscribe(this);
}

// The counter's key picks the sentence and the goal fills it in: the speed key with goal 5 gives
// "Upgrade speed to level 5". A key added to the kind table needs a branch here as well, or its
// tasks read "NA".
std::string NumboAchievementManager::AchievementItem::GetAchievementTargetText() const {
    const std::string_view key = _trackItem->Key();
    const int target = _target->TargetValue();
    if (key == UnlockAdditionBumperAchievementKey)
        return "Unlock the " + GameplayController::GetOperationString(MathOperationType::Addition, target) + " bumper";
    if (key == UnlockMultiplicationBumperAchievementKey)
        return "Unlock the " + GameplayController::GetOperationString(MathOperationType::Multiplication, target) +
               " bumper";
    if (key == EarnTotalMoneyAchievementKey) return "Earn " + MoneyText(target) + " in total";
    if (key == ReachSpeedUpgradeLevelAchievementKey) return "Upgrade speed to level " + std::to_string(target);
    if (key == ReachOfflineIncomeUpgradeLevelAchievementKey)
        return "Upgrade offline income to level " + std::to_string(target);
    return "NA";
}

// --- The manager ---------------------------------------------------------------------------------

NumboAchievementManager::NumboAchievementManager(GameplayController* gameplayController, UpgradesController* upgrades)
    : _gameplayController(gameplayController), _upgrades(upgrades) {
    _achievementKeyTable = {{1, UnlockAdditionBumperAchievementKey},
                            {2, UnlockMultiplicationBumperAchievementKey},
                            {3, EarnTotalMoneyAchievementKey},
                            {SpeedKind, ReachSpeedUpgradeLevelAchievementKey},
                            {OfflineIncomeKind, ReachOfflineIncomeUpgradeLevelAchievementKey}};
    const GameConfigs& configs = GameConfigs::Current();
    // With another behaviour type the tasks are still built and judged by the stored counters, but
    // no feed moves a counter.
    _achievementTracker.SetActiveState(configs.NextMapBehaviourType == 1);
    // The target's achieved flag is set before this event is raised, so the recount already
    // includes it. When one value achieves two targets of a counter, the recount runs twice and
    // the total may rise in two steps.
    _achievementTracker.OnTargetAchieved.Subscribe(
        this, [this](AchievementTrackItem*, AchievementTrackItem::Target*) { UpdateUnClaimedAchievementCount(); });
    _achievementTracker.OnTargetRewardClaimed.Subscribe(
        this, [this](AchievementTrackItem*, AchievementTrackItem::Target*) { UpdateUnClaimedAchievementCount(); });
    ParsePerLevelAchievementData(configs.NextMapAchievementsPerLevel);
}

NumboAchievementManager::~NumboAchievementManager() {
    // The tasks' destructors unsubscribe from counters the tracker owns, so they go first, while
    // the tracker is still alive.
    _numboAchievements.clear();
    if (GameplayController* controller = _gameplayController.Get()) {
        controller->OnHighestLevelChanged.Unsubscribe(this);
        controller->OnTotalEarnedSoftCurrencyAmountChanged.Unsubscribe(this);
    }
    for (UpgradeItemBase* item : _subscribedUpgrades) item->OnUpgraded.Unsubscribe(this);
}

std::string_view NumboAchievementManager::KeyOfKind(int kind) const {
    const auto found = _achievementKeyTable.find(kind);
    return found != _achievementKeyTable.end() ? found->second : std::string_view();
}

// "_" parts the maps, "&" the tasks of a map and "*" the kind from the goal. "1*3&4*5_3*500" gives
// the first map two tasks and the second one. Only the maps are split here; a faulty task is
// noticed when its map is prepared.
void NumboAchievementManager::ParsePerLevelAchievementData(std::string_view text) {
    const std::string compact = GenericUtilities::RemoveWhitespace(text);
    _perLevelAchievementData.clear();
    for (std::string_view piece : Platform::TextSplit::Split(compact, '_')) _perLevelAchievementData.emplace_back(piece);
}

void NumboAchievementManager::Prepare(int linearLevelIndex) {
    _preparedLevelIndex = linearLevelIndex;
    // (1) The map's tasks; the split always leaves at least one piece.
    const int count = static_cast<int>(_perLevelAchievementData.size());
    // Maps beyond the list start it over: with 3 pieces, index 7 uses piece 1. The added count
    // covers negative indexes, as % keeps the sign: -1 gives (-1 + 3) % 3 = 2.
    const int index = count > 0 ? ((linearLevelIndex % count) + count) % count : 0;
    // Targets met by the stored counters come out achieved without an event, which is why a
    // recount has to follow.
    ParseAchievementsDataForLevel(count > 0 ? std::string_view(_perLevelAchievementData[static_cast<size_t>(index)])
                                            : std::string_view());
    // (2)
    UpdateUnClaimedAchievementCount();
    // (3) - (6) The current values, then the feeds (subscribed once for the scene).
    if (GameplayController* controller = _gameplayController.Get()) {
        // The events subscribed below tell only of later changes, so what the player has already
        // reached is fed by hand. This comes after the targets are registered, since a key without
        // a counter is ignored.
        _achievementTracker.UpdateTrackItemValue(UnlockAdditionBumperAchievementKey, controller->HighestAdditionLevel);
        _achievementTracker.UpdateTrackItemValue(UnlockMultiplicationBumperAchievementKey,
                                                 controller->HighestMultiplicationLevel);
        _achievementTracker.UpdateTrackItemValue(EarnTotalMoneyAchievementKey,
                                                 GameplayController::TotalEarnedSoftCurrencyAmount());
    }
    if (_upgrades != nullptr) {
        FeedUpgrade(ReachSpeedUpgradeLevelAchievementKey, _upgrades->GetUpgradeItem<RateOfFireUpgrade>());
        FeedUpgrade(ReachOfflineIncomeUpgradeLevelAchievementKey, _upgrades->GetUpgradeItem<OfflineIncomeUpgrade>());
    }
    SubscribeFeeds();
}

void NumboAchievementManager::FeedUpgrade(std::string_view key, UpgradeItemBase* item) {
    // A missing upgrade is passed over silently here; SubscribeFeeds writes the error for it.
    if (item != nullptr) _achievementTracker.UpdateTrackItemValue(key, item->Level());
}

void NumboAchievementManager::SubscribeFeeds() {
    if (_feedsSubscribed) return;
    // Set before the checks below, so a missing upgrade is logged once and not again at the next
    // Prepare.
    _feedsSubscribed = true;
    if (GameplayController* controller = _gameplayController.Get()) {
        controller->OnHighestLevelChanged.Subscribe(this, [this](MathOperationType operation, int level) {
            if (operation == MathOperationType::Multiplication)
                _achievementTracker.UpdateTrackItemValue(UnlockMultiplicationBumperAchievementKey, level);
            else if (operation == MathOperationType::Addition)
                _achievementTracker.UpdateTrackItemValue(UnlockAdditionBumperAchievementKey, level);
        });
        controller->OnTotalEarnedSoftCurrencyAmountChanged.Subscribe(
            this, [this](int total) { _achievementTracker.UpdateTrackItemValue(EarnTotalMoneyAchievementKey, total); });
    }
    // The two controller feeds above are already in place, so the bumper and money tasks work
    // without upgrades.
    if (_upgrades == nullptr) {
        Log::Error("NumboAchievementManager has no upgrades: the speed and offline-income tasks never progress.");
        return;
    }
    const struct {
        UpgradeItemBase* Item;
        std::string_view Key;
        const char* Name;
    } feeds[] = {{_upgrades->GetUpgradeItem<RateOfFireUpgrade>(), ReachSpeedUpgradeLevelAchievementKey, "RateOfFireUpgrade"},
                 {_upgrades->GetUpgradeItem<OfflineIncomeUpgrade>(), ReachOfflineIncomeUpgradeLevelAchievementKey,
                  "OfflineIncomeUpgrade"}};
    for (const auto& feed : feeds) {
        if (feed.Item == nullptr) {
            Log::Error(std::string("NumboAchievementManager: no ") + feed.Name + "; its tasks never progress.");
            continue;
        }
        // The lambda outlives the local feeds array, so it takes a copy of the key and not a
        // reference to the entry.
        const std::string_view key = feed.Key;
        feed.Item->OnUpgraded.Subscribe(this, [this, key](UpgradeItemBase* item, int) {
            _achievementTracker.UpdateTrackItemValue(key, item->Level());
        });
        // Remembered so that the destructor unsubscribes from exactly the items subscribed to
        // here.
        _subscribedUpgrades.push_back(feed.Item);
    }
}

// Builds the tasks of one map in text order. "1*3&4*5" gives kind 1 with start 0 and goal 3, then
// kind 4 with start 1 and goal 5. A task that fails is logged and skipped, and the rest of the map
// is still read.
void NumboAchievementManager::ParseAchievementsDataForLevel(std::string_view piece) {
    // Releases the previous map's tasks, while their targets stay on the counters in the tracker.
    _numboAchievements.clear();
    if (piece.empty()) return; // a map without tasks
    for (std::string_view task : Platform::TextSplit::Split(piece, '&')) {
        const std::vector<std::string_view> parts = Platform::TextSplit::Split(task, '*');
        int32_t kind = 0;
        int32_t target = 0;
        // The size test comes first, as it guards parts[1]. Parts after the second are ignored, so
        // "4*5*9" reads like "4*5".
        const bool readable = parts.size() >= 2 && Platform::NumberText::ParseInt32(parts[0], kind) &&
                              Platform::NumberText::ParseInt32(parts[1], target);
        const std::string_view key = readable ? KeyOfKind(kind) : std::string_view();
        if (key.empty()) {
            Log::Error("NumboAchievementManager: the task \"" + std::string(task) + "\" of NextMapAchievementsPerLevel " +
                       (readable ? "is of no known kind (1 to 5)" : "cannot be read") + "; it is left out.");
            continue;
        }
        // An upgrade at level 1 has to show an empty bar. With goal 3, level 2 gives (2 - 1) / (3
        // - 1) = 0.5, where a start of 0 would give 2 / 3.
        const int initial = kind == SpeedKind || kind == OfflineIncomeKind ? 1 : 0;
        auto [item, made] = _achievementTracker.RegisterTrackItemTarget(key, initial, target);
        _numboAchievements.push_back(std::make_shared<AchievementItem>(item, made));
    }
}

// Clears the stored counters and claim flags only; the tasks and the three totals in memory stay
// as they are, and no event is raised from here.
void NumboAchievementManager::Unload() { _achievementTracker.ResetSaveData(); }

// Counts afresh from the tasks and raises an event only for a total that changed. With 3 achieved
// and 1 claimed, 2 are unclaimed; one more claim makes that 1 unclaimed and 2 claimed, and the
// achieved event stays silent.
void NumboAchievementManager::UpdateUnClaimedAchievementCount() {
    int achieved = 0;
    int claimed = 0;
    for (const auto& task : _numboAchievements) {
        if (!task->IsAchieved()) continue;
        ++achieved;
        if (task->IsRewardClaimed()) ++claimed;
    }
    const int unclaimed = achieved - claimed;
    // The totals are stored and announced one after the other, so at this event the unclaimed and
    // claimed totals still hold their old values.
    if (achieved != _totalAchievedAchievementCount) {
        _totalAchievedAchievementCount = achieved;
        OnTotalAchievedAchievementCountChanged.Raise(achieved);
    }
    if (unclaimed != _unClaimedAchievementCount) {
        _unClaimedAchievementCount = unclaimed;
        OnUnClaimedAchievementCountChanged.Raise(unclaimed);
    }
    if (claimed != _totalClaimedAchievementCount) {
        _totalClaimedAchievementCount = claimed;
        OnTotalClaimedAchievementCountChanged.Raise(claimed);
    }
}
