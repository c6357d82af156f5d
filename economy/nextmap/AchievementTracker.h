#pragma once
// AchievementTracker: the table of keyed counters (AchievementTrackItem) under the next-map and
// mine tasks, and its on/off switch. Owners register targets on counters and feed new counter
// values from game events; while the tracker is off the feeds are ignored entirely. Every
// item's achieved and reward-claimed events are relayed as the tracker's own. Items are never
// removed; each lives as long as the tracker.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "economy/nextmap/AchievementTrackItem.h"
#include "platform/events/Event.h"

class AchievementTracker {
public:
    using Target = AchievementTrackItem::Target;

    AchievementTracker() = default;
    AchievementTracker(const AchievementTracker&) = delete;
    AchievementTracker& operator=(const AchievementTracker&) = delete;
    ~AchievementTracker();

    bool IsActive() const { return _isActive; }
    void SetActiveState(bool isActive) { _isActive = isActive; }

    // The key's item (made and relayed when new) gets a target; works whether active or not.
    std::pair<AchievementTrackItem*, Target*> RegisterTrackItemTarget(std::string_view key, int initialValue,
                                                                      int targetValue);
    // While active and for a known key only: AchievementTrackItem::UpdateValue.
    void UpdateTrackItemValue(std::string_view key, int value);
    void UpdateTrackItemValue(std::string_view key, bool value) { UpdateTrackItemValue(key, value ? 1 : 0); }
    // The key's item, or none.
    AchievementTrackItem* GetTrackItem(std::string_view key) const;
    // Every item's stored counter and flags back to their defaults; registrations stay.
    void ResetSaveData();
    int TrackItemCount() const { return static_cast<int>(_trackItemTable.size()); }

    Platform::Event<AchievementTrackItem*, Target*> OnTargetAchieved;
    Platform::Event<AchievementTrackItem*, Target*> OnTargetRewardClaimed;

private:
    bool _isActive = false;
    // Looked up by a key's view without making a text.
    std::map<std::string, std::unique_ptr<AchievementTrackItem>, std::less<>> _trackItemTable;
};
