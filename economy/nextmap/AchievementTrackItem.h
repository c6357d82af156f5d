#pragma once
// AchievementTrackItem: one counter of the achievement tracker, kept in the settings store under
// its key, that only grows, with its targets (a start value and a goal each). A target's
// progress runs from 0 at its start value to 1 at its goal; once its goal is reached it is
// achieved for good (in memory; rebuilt from the stored counter when a target is registered).
// A target's reward-claimed flag is stored under the key followed by its goal
// ("NumboUnlockAdditionBumperAchievementKey3"), so two targets of one counter with the same goal
// share it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"

class AchievementTrackItem {
public:
    class Target {
    public:
        Target(int initialValue, int targetValue, std::string_view dataPrefKeyPrefix);
        Target(const Target&) = delete;
        Target& operator=(const Target&) = delete;

        int InitialValue() const { return _initialValue; }
        int TargetValue() const { return _targetValue; }
        const std::string& DataPrefKey() const { return _dataPrefKey; }
        // 0..1, in memory only.
        float AchieveProgress() const { return _achieveProgress; }
        bool IsAchieved() const { return _isAchieved; }

        // The stored flag under DataPrefKey is above 0.
        bool IsRewardClaimed() const;
        void SetIsRewardClaimed(bool claimed);

        // False when already achieved; otherwise progress and achieved flag from currentValue,
        // and whether currentValue reached the goal.
        bool CheckAchievedStatusChange(int currentValue);
        // Progress and achieved flag from a counter value (nothing once achieved). The
        // difference to the start is taken in 64 bits; a goal at or below its start has no span:
        // progress 0 below the goal, 1 from it on.
        void UpdateProgress(int currentValue);
        void ResetSaveData();
        // Back to not achieved, progress 0 (an owner that starts its tasks over, like the mine
        // event's finish; the tracker's own reset keeps the achieved state).
        void ClearAchievedState();
        // Nothing when already claimed; else the info line "(key) achievement reward given to
        // player!", the flag stored and OnTargetRewardClaimed.
        void SetAsRewardClaimed();

        Platform::Event<Target*> OnTargetRewardClaimed;

    private:
        int _initialValue;
        int _targetValue;
        std::string _dataPrefKey;
        float _achieveProgress = 0.f;
        bool _isAchieved = false;
    };

    explicit AchievementTrackItem(std::string key);
    AchievementTrackItem(const AchievementTrackItem&) = delete;
    AchievementTrackItem& operator=(const AchievementTrackItem&) = delete;
    ~AchievementTrackItem();

    const std::string& Key() const { return _key; }
    int DefaultValue() const { return _defaultValue; }
    // The counter: the stored integer under Key (DefaultValue when none); writing stores it.
    int Value() const;
    void SetValue(int value);
    bool ValueBool() const { return Value() > 0; }
    // In registration order; each lives as long as this item.
    const std::vector<std::unique_ptr<Target>>& Targets() const { return _targets; }

    // A new target, its progress and achieved flag set at once from the stored counter (no
    // event), listened to and appended.
    Target* AddTargetValue(int initialValue, int targetValue);
    // Growth only: a value below the stored counter does nothing. Otherwise it is stored, every
    // target not yet achieved is brought up to date (OnTargetAchieved for each newly achieved
    // one), then OnTargetAchieveProgressChanged for every target.
    void UpdateValue(int newValue);
    // DefaultValue under Key and 0 under every target's flag key; targets keep their state.
    void ResetSaveData();
    void TargetAchieved(Target* target, bool isSilent);

    Platform::Event<AchievementTrackItem*, Target*> OnTargetAchieveProgressChanged;
    Platform::Event<AchievementTrackItem*, Target*> OnTargetAchieved;
    Platform::Event<AchievementTrackItem*, Target*> OnTargetRewardClaimed;

private:
    std::string _key;
    int _defaultValue = 0;
    std::vector<std::unique_ptr<Target>> _targets;
};
