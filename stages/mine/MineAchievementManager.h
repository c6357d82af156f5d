#pragma once
// MineAchievementManager: the mine event's tasks. One configuration text
// (MineLiveEventAchievementsAndReward) lists them: entries joined by "_", each a goal and a
// reward joined by ">", the goal "kind*target", the reward "type*amount", all decimal integers;
// white space anywhere is ignored ("1 * 3 > 1 * 1 000" reads as 1*3>1*1000). Kinds: 1 the mine's
// highest addition bumper level, 2 mine money earned at the grinder, 3 the highest tier of a
// paid gem, 4 the mine speed upgrade's level. Rewards: 1 money into the main wallet, 2 a gift
// piece on the main board (below 100 an addition piece of that level, from 100 a
// multiplication piece of amount - 100). An entry that breaks the grammar, has a kind outside
// 1-4, a reward type other than 1 or 2, or a negative or over-long number is skipped with an
// error line.
//
// Progress lives in a tracker of its own (always on), fed from the mine event's highest
// addition level, the gem manager's earned total and paid tiers, and the speed upgrade's level.
// A claim pays only an achieved, unclaimed task; tasks that share a claimed flag (same kind and
// target) are claimed and refreshed together. The event's finish resets the tracker, clears
// the tasks' achieved state in memory and recounts, so no task of the next event starts
// achieved.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "economy/nextmap/AchievementTask.h"
#include "economy/nextmap/AchievementTracker.h"
#include "platform/events/Event.h"

class MineLiveEventManager;
class UpgradeItemBase;

class MineAchievementManager {
public:
    static constexpr std::string_view UnlockAdditionBumperAchievementKey = "UnlockAdditionBumperAchievementKey";
    static constexpr std::string_view EarnTotalMoneyAchievementKey = "EarnTotalMoneyAchievementKey";
    static constexpr std::string_view UnlockGemLevelAchievementKey = "UnlockGemLevelAchievementKey";
    static constexpr std::string_view ReachSpeedUpgradeLevelAchievementKey = "ReachSpeedUpgradeLevelAchievementKey";
    static constexpr const char* RewardTransactionSource = "MineLiveEventReward";
    static constexpr const char* BoardFullText = "Board at Numbo is full!";
    // Numbers of an entry longer than this many digits are refused (they cannot be meant).
    static constexpr size_t MaxNumberDigits = 9;

    enum class RewardType { None = 0, Money = 1, Bumper = 2 };

    // One task: a target on one of the tracker's counters and its reward. It passes on the
    // counter's achieved and claimed events for its own target only.
    class AchievementItem : public AchievementTask<AchievementItem> {
    public:
        AchievementItem(AchievementTrackItem* trackItem, AchievementTrackItem::Target* target,
                        MineAchievementManager::RewardType rewardType, int rewardAmount,
                        const MineAchievementManager* manager = nullptr);

        MineAchievementManager::RewardType RewardType() const { return _rewardType; }
        int RewardAmount() const { return _rewardAmount; }
        bool IsClaimable() const { return IsAchieved() && !IsRewardClaimed(); }

        // "Unlock the x1.5 bumper", "Earn 500 <sprite=1> in total", "Unlock Gold",
        // "Upgrade speed to level 3"; "NA" for a counter of no kind.
        std::string GetAchievementTargetText() const;
        // Bumper: the main game's label of the piece; Money: the kilo text of the amount;
        // otherwise "NA".
        std::string GetRewardText() const;
        // amount < 100: (Addition, amount); otherwise (Multiplication, amount - 100).
        static std::pair<MathOperationType, int> GetBumperRewardParameters(int amount);

    private:
        MineAchievementManager::RewardType _rewardType;
        int _rewardAmount;
        const MineAchievementManager* _manager;
    };

    // Parses MineLiveEventAchievementsAndReward, recounts, feeds the counters with the current
    // values and listens to their sources on the owner (any of which may be missing).
    explicit MineAchievementManager(MineLiveEventManager* mineLiveEventManager);
    MineAchievementManager(const MineAchievementManager&) = delete;
    MineAchievementManager& operator=(const MineAchievementManager&) = delete;
    ~MineAchievementManager();

    // The task list replaced by the tasks of text (used by the constructor).
    void ParseAchievements(std::string_view text);

    // Pays an achieved, unclaimed task and marks it (and the tasks sharing its flag) claimed.
    // False, and nothing changes, for a task that is not achieved, already claimed, of no
    // reward type, or whose piece finds no empty cell on the main board (the error toast).
    bool ClaimRewardForItem(AchievementItem& item);
    // Money into the main wallet ("MineLiveEventReward"); false without a wallet.
    bool TryGiveMoneyReward(int amount);
    // A gift piece on the main board; false (with the toast) when the board is full or missing.
    bool TryGiveBumperReward(MathOperationType operation, int level);

    // The finish: the tracker's stored counters and flags reset, every task's achieved state
    // cleared in memory, then the recount.
    void ResetSaveData();
    void UpdateUnClaimedAchievementCount();

    AchievementTracker& Tracker() { return _achievementTracker; }
    const std::vector<std::shared_ptr<AchievementItem>>& MineAchievements() const { return _mineAchievements; }
    int TaskCount() const { return static_cast<int>(_mineAchievements.size()); }
    int UnClaimedAchievementCount() const { return _unClaimedAchievementCount; }
    int TotalClaimedAchievementCount() const { return _totalClaimedAchievementCount; }
    // The tracker key of a task kind; empty for a kind that is not 1 to 4.
    std::string_view KeyOfKind(int kind) const;
    // The owner, none once it has gone.
    MineLiveEventManager* Owner() const;
    // Expires when this manager goes (for listeners that may outlive it).
    std::weak_ptr<void> LifeToken() const { return _life; }

    Platform::Event<int> OnUnClaimedAchievementCountChanged;
    Platform::Event<int> OnTotalClaimedAchievementCountChanged;

private:
    void SubscribeFeeds();
    void UnsubscribeFeeds();

    AchievementTracker _achievementTracker;
    std::vector<std::shared_ptr<AchievementItem>> _mineAchievements;
    int _unClaimedAchievementCount = 0;
    int _totalClaimedAchievementCount = 0;
    MineLiveEventManager* _mineLiveEventManager = nullptr;
    std::weak_ptr<void> _ownerLife;
    UpgradeItemBase* _speedUpgrade = nullptr;
    std::map<int, std::string_view> _achievementKeyTable;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};
