#pragma once
// AchievementTracker: keyed counters in the settings store that only grow, with claimed flags
// stored under the key followed by a target value. Used by the next-map tasks.
#include <string>
#include <vector>

class AchievementTracker {
public:
    // Adds a counter key (and the target values whose claimed flags it owns).
    void Track(std::string key, std::vector<int> targets = {});
    // The counter under key; 0 when unset or not tracked.
    int GetValue(const std::string& key) const;
    // Adds a non-negative amount (saturating); negative amounts are refused with an error line.
    void Add(const std::string& key, int amount);
    bool IsClaimed(const std::string& key, int target) const;
    void SetClaimed(const std::string& key, int target);
    // Every tracked counter back to 0 and every claimed flag to 0.
    void ResetSaveData();

    int TrackedCount() const { return static_cast<int>(_items.size()); }

private:
    struct Item {
        std::string Key;
        std::vector<int> Targets;
    };
    const Item* Find(const std::string& key) const;
    std::vector<Item> _items;
};
