#include "economy/nextmap/AchievementTracker.h"

#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"

namespace {
std::string ClaimedKey(const std::string& key, int target) { return key + std::to_string(target); }
} // namespace

void AchievementTracker::Track(std::string key, std::vector<int> targets) {
    if (Find(key) != nullptr) return;
    _items.push_back({std::move(key), std::move(targets)});
}

const AchievementTracker::Item* AchievementTracker::Find(const std::string& key) const {
    for (const auto& item : _items)
        if (item.Key == key) return &item;
    return nullptr;
}

int AchievementTracker::GetValue(const std::string& key) const {
    if (Find(key) == nullptr) return 0;
    return Platform::SettingsStore::GetInt(key, 0);
}

void AchievementTracker::Add(const std::string& key, int amount) {
    if (amount < 0) {
        Platform::Log::Error("AchievementTracker: negative progress (" + std::to_string(amount) + ") for " + key);
        return;
    }
    if (Find(key) == nullptr || amount == 0) return;
    Platform::SettingsStore::SetInt(key, Platform::NumberConvert::SaturatingAdd(GetValue(key), amount));
}

bool AchievementTracker::IsClaimed(const std::string& key, int target) const {
    return Platform::SettingsStore::GetInt(ClaimedKey(key, target), 0) == 1;
}

void AchievementTracker::SetClaimed(const std::string& key, int target) {
    Platform::SettingsStore::SetInt(ClaimedKey(key, target), 1);
}

void AchievementTracker::ResetSaveData() {
    for (const auto& item : _items) {
        Platform::SettingsStore::SetInt(item.Key, 0);
        for (int target : item.Targets) Platform::SettingsStore::SetInt(ClaimedKey(item.Key, target), 0);
    }
}
