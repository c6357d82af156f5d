/*
 * Maps keys to counters and joins their events into one pair of its own, so a listener subscribes
 * once however many counters there are. Registration creates a counter on first use, and values
 * fed later reach it only while the switch is on. A value for a key that was not registered before
 * is dropped, so targets have to be registered first.
 */
#include "economy/nextmap/AchievementTracker.h"

AchievementTracker::~AchievementTracker() {
    for (auto& [key, item] : _trackItemTable) {
        item->OnTargetAchieved.Unsubscribe(this);
        item->OnTargetRewardClaimed.Unsubscribe(this);
    }
}

std::pair<AchievementTrackItem*, AchievementTracker::Target*>
AchievementTracker::RegisterTrackItemTarget(std::string_view key, int initialValue, int targetValue) {
    auto found = _trackItemTable.find(key);
    if (found == _trackItemTable.end()) {
        auto item = std::make_unique<AchievementTrackItem>(std::string(key));
        // Subscribed only when the item is made; doing it for each target would relay one
        // achievement several times.
        item->OnTargetAchieved.Subscribe(
            this, [this](AchievementTrackItem* source, Target* target) { OnTargetAchieved.Raise(source, target); });
        item->OnTargetRewardClaimed.Subscribe(
            this, [this](AchievementTrackItem* source, Target* target) { OnTargetRewardClaimed.Raise(source, target); });
        found = _trackItemTable.emplace(std::string(key), std::move(item)).first;
    }
    AchievementTrackItem* item = found->second.get();
    return {item, item->AddTargetValue(initialValue, targetValue)};
}

void AchievementTracker::UpdateTrackItemValue(std::string_view key, int value) {
    if (!_isActive) return;
    if (AchievementTrackItem* item = GetTrackItem(key)) item->UpdateValue(value);
}

AchievementTrackItem* AchievementTracker::GetTrackItem(std::string_view key) const {
    const auto found = _trackItemTable.find(key);
    return found != _trackItemTable.end() ? found->second.get() : nullptr;
}

void AchievementTracker::ResetSaveData() {
    for (auto& [key, item] : _trackItemTable) item->ResetSaveData();
}
