/*
 * Holds one integer counter in the settings store and measures a list of targets against it. A new
 * value enters through UpdateValue, passes through the targets' checks, which set progress and the
 * achieved flag in memory, and leaves as events. A claim travels the other way: the target stores
 * its flag and raises its event, which the item passes on with itself as the source.
 */
#include "economy/nextmap/AchievementTrackItem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

using Platform::SettingsStore;

// --- Target --------------------------------------------------------------------------------------

AchievementTrackItem::Target::Target(int initialValue, int targetValue, std::string_view dataPrefKeyPrefix)
    : _initialValue(initialValue), _targetValue(targetValue),
      _dataPrefKey(std::string(dataPrefKeyPrefix) + std::to_string(targetValue)) {}

bool AchievementTrackItem::Target::IsRewardClaimed() const { return SettingsStore::GetInt(_dataPrefKey, 0) > 0; }

void AchievementTrackItem::Target::SetIsRewardClaimed(bool claimed) { SettingsStore::SetInt(_dataPrefKey, claimed ? 1 : 0); }

void AchievementTrackItem::Target::UpdateProgress(int currentValue) {
    // Without this return a lower value would take the achieved flag away again.
    if (_isAchieved) return;
    _isAchieved = currentValue >= _targetValue;
    // Wide: a counter near one end of the 32-bit range and a start near the other do not wrap.
    const int64_t span = static_cast<int64_t>(_targetValue) - _initialValue;
    // Keeps a zero divisor out of the division below. Start 1 and goal 1: value 1 gives progress
    // 1, value 0 gives 0.
    if (span <= 0) {
        _achieveProgress = _isAchieved ? 1.f : 0.f;
        return;
    }
    // Start 1, goal 5: value 3 gives 2 / 4 = 0.5; value 0 gives -0.25, clamped to 0.
    const double done = static_cast<double>(static_cast<int64_t>(currentValue) - _initialValue);
    _achieveProgress = static_cast<float>(std::clamp(done / static_cast<double>(span), 0.0, 1.0));
}

bool AchievementTrackItem::Target::CheckAchievedStatusChange(int currentValue) {
    if (_isAchieved) return false;
    UpdateProgress(currentValue);
    return currentValue >= _targetValue;
}

void AchievementTrackItem::Target::ResetSaveData() { SettingsStore::SetInt(_dataPrefKey, 0); }

void AchievementTrackItem::Target::ClearAchievedState() {
    _isAchieved = false;
    _achieveProgress = 0.f;
}

void AchievementTrackItem::Target::SetAsRewardClaimed() {
    // The stored flag decides, so a claim from an earlier run raises no second event.
    if (SettingsStore::GetInt(_dataPrefKey, 0) > 0) return;
    Platform::Log::Info("(" + _dataPrefKey + ") achievement reward given to player!");
    SettingsStore::SetInt(_dataPrefKey, 1);
    OnTargetRewardClaimed.Raise(this);
}

// --- Item ----------------------------------------------------------------------------------------

AchievementTrackItem::AchievementTrackItem(std::string key) : _key(std::move(key)) {}

AchievementTrackItem::~AchievementTrackItem() {
    for (const auto& target : _targets) target->OnTargetRewardClaimed.Unsubscribe(this);
}

int AchievementTrackItem::Value() const { return SettingsStore::GetInt(_key, _defaultValue); }

void AchievementTrackItem::SetValue(int value) { SettingsStore::SetInt(_key, value); }

AchievementTrackItem::Target* AchievementTrackItem::AddTargetValue(int initialValue, int targetValue) {
    auto target = std::make_unique<Target>(initialValue, targetValue, _key);
    Target* made = target.get();
    made->OnTargetRewardClaimed.Subscribe(this, [this](Target* claimed) { OnTargetRewardClaimed.Raise(this, claimed); });
    // A goal the stored counter already meets is achieved here silently, so callers must read
    // IsAchieved themselves.
    made->UpdateProgress(Value());
    _targets.push_back(std::move(target));
    return made;
}

void AchievementTrackItem::UpdateValue(int newValue) {
    // An equal value goes on: its progress events are raised again.
    if (newValue < Value()) return;
    SetValue(newValue);
    // Index loops: a handler may register a new target on this counter (it is then up to date).
    const size_t count = _targets.size();
    for (size_t i = 0; i < count; ++i) {
        Target* target = _targets[i].get();
        if (target->CheckAchievedStatusChange(newValue)) TargetAchieved(target, false);
    }
    // A second pass, so progress handlers find the earlier targets all brought up to newValue.
    for (size_t i = 0; i < count && i < _targets.size(); ++i) OnTargetAchieveProgressChanged.Raise(this, _targets[i].get());
}

void AchievementTrackItem::ResetSaveData() {
    // Written directly, because UpdateValue refuses a value below the stored one.
    SetValue(_defaultValue);
    for (const auto& target : _targets) target->ResetSaveData();
}

void AchievementTrackItem::TargetAchieved(Target* target, bool isSilent) {
    if (!isSilent) OnTargetAchieved.Raise(this, target);
}
