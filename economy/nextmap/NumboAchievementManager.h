#pragma once
// NumboAchievementManager: the next-map tasks. In the task mode (NextMapBehaviourType 1) the way
// to the next map opens once every task of the map is achieved; in any other mode its tracker
// stays off and no task ever progresses (the next-map price button is the way on).
//
// NextMapAchievementsPerLevel holds one task list per map, "_" between maps (map i takes piece i
// modulo their number, so the lists repeat), "&" between tasks, each task "kind*target":
//   1 an addition bumper of the target level, 2 a multiplication bumper of the target level,
//   3 the target money earned on this map, 4 the speed upgrade at the target level, 5 the
//   offline-income upgrade at the target level.
// White space is ignored. A task that cannot be read or whose kind is not 1 to 5 is left out
// with an error line (so it never holds the map back); an empty piece is a map without tasks,
// which counts as all achieved.
//
// Prepare registers the map's tasks on the tracker and feeds the current values; from the first
// Prepare on, for the rest of the scene, the manager feeds the tracker from the gameplay
// controller's highest bumper levels and earned money and from the two upgrades' levels. The
// achieved, unclaimed and claimed counts over the current tasks are kept with their events.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/nextmap/AchievementTask.h"
#include "economy/nextmap/AchievementTracker.h"
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"

class GameplayController;
class UpgradeItemBase;
class UpgradesController;

class NumboAchievementManager {
public:
    // The counters of the five kinds (tracker keys and settings-store keys).
    static constexpr std::string_view UnlockAdditionBumperAchievementKey = "NumboUnlockAdditionBumperAchievementKey";
    static constexpr std::string_view UnlockMultiplicationBumperAchievementKey =
        "NumboUnlockMultiplicationBumperAchievementKey";
    static constexpr std::string_view EarnTotalMoneyAchievementKey = "NumboEarnTotalMoneyAchievementKey";
    static constexpr std::string_view ReachSpeedUpgradeLevelAchievementKey = "NumboReachSpeedUpgradeLevelAchievementKey";
    static constexpr std::string_view ReachOfflineIncomeUpgradeLevelAchievementKey =
        "NumboReachOfflineIncomeUpgradeLevelAchievementKey";

    // One task of the current map: a target on one of the tracker's counters. It passes on the
    // counter's events for its own target only, and stops listening when it goes.
    class AchievementItem : public AchievementTask<AchievementItem> {
    public:
        AchievementItem(AchievementTrackItem* trackItem, AchievementTrackItem::Target* target);
        ~AchievementItem();

        float Progress() const { return _target->AchieveProgress(); }
        // "Unlock the +8 bumper", "Earn 10k <sprite=0> in total", "Upgrade speed to level 3" ...;
        // "NA" for a counter of no kind.
        std::string GetAchievementTargetText() const;

        Platform::Event<AchievementItem*> OnAchievementProgressChanged;
    };

    // The tracker is on exactly when NextMapBehaviourType is 1; the per-map texts are read from
    // NextMapAchievementsPerLevel. upgrades (may be none) must outlive this manager.
    NumboAchievementManager(GameplayController* gameplayController, UpgradesController* upgrades);
    NumboAchievementManager(const NumboAchievementManager&) = delete;
    NumboAchievementManager& operator=(const NumboAchievementManager&) = delete;
    ~NumboAchievementManager();

    // White space removed, split at "_" into one task text per map (kept for the scene).
    void ParsePerLevelAchievementData(std::string_view text);
    // The map's tasks registered, counted and fed with the current values (see the top).
    void Prepare(int linearLevelIndex);
    // The task list replaced by the tasks of one map's piece.
    void ParseAchievementsDataForLevel(std::string_view piece);
    // The tracker's stored counters and flags reset.
    void Unload();
    // The recount of achieved, unclaimed and claimed tasks, each count's event on a change.
    void UpdateUnClaimedAchievementCount();

    AchievementTracker& Tracker() { return _achievementTracker; }
    const AchievementTracker& Tracker() const { return _achievementTracker; }
    // The current map's tasks in text order (shared so that a screen row can tell when its
    // task has been replaced).
    const std::vector<std::shared_ptr<AchievementItem>>& NumboAchievements() const { return _numboAchievements; }
    int TaskCount() const { return static_cast<int>(_numboAchievements.size()); }
    int TotalAchievedAchievementCount() const { return _totalAchievedAchievementCount; }
    int UnClaimedAchievementCount() const { return _unClaimedAchievementCount; }
    int TotalClaimedAchievementCount() const { return _totalClaimedAchievementCount; }
    // The achieved count equals the number of tasks (a map without tasks: true).
    bool IsAllAchievementsAchieved() const { return _totalAchievedAchievementCount == TaskCount(); }
    const std::vector<std::string>& PerLevelAchievementData() const { return _perLevelAchievementData; }
    int PreparedLevelIndex() const { return _preparedLevelIndex; }
    // Expires when this manager goes (for listeners that may outlive it).
    std::weak_ptr<void> LifeToken() const { return _life; }

    // The tracker key of a task kind; empty for a kind that is not 1 to 5.
    std::string_view KeyOfKind(int kind) const;

    Platform::Event<int> OnTotalAchievedAchievementCountChanged;
    Platform::Event<int> OnUnClaimedAchievementCountChanged;
    Platform::Event<int> OnTotalClaimedAchievementCountChanged;

private:
    void SubscribeFeeds();
    void FeedUpgrade(std::string_view key, UpgradeItemBase* item);

    // The tracker first: the tasks listen to its counters and go before it.
    AchievementTracker _achievementTracker;
    std::vector<std::shared_ptr<AchievementItem>> _numboAchievements;
    int _totalAchievedAchievementCount = 0;
    int _unClaimedAchievementCount = 0;
    int _totalClaimedAchievementCount = 0;
    Platform::Ref<GameplayController> _gameplayController;
    UpgradesController* _upgrades = nullptr;
    std::vector<UpgradeItemBase*> _subscribedUpgrades;
    std::vector<std::string> _perLevelAchievementData;
    std::map<int, std::string_view> _achievementKeyTable;
    int _preparedLevelIndex = -1;
    bool _feedsSubscribed = false;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};
