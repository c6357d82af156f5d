#pragma once
// Configuration values that once froze the game or made things free, as a file and as remote
// values would give them, with the value each must end as.
#include <string>
#include <vector>

#include "platform/registry/FieldValue.h"

// Values a tester found freezing the game or making things free: each gives one line naming
// the field and a value the game can live with.
struct HostileValue {
    const char* Field;
    const char* Json;       // the value as written in the file
    const char* RemoteText; // the same as a remote value
    Platform::FieldValue Expected;
};

inline const std::vector<HostileValue>& HostileValues() {
    static const std::vector<HostileValue> values{
        {"NumboDuplicateCount", "10000", "10000", Platform::FieldValue(10)},
        {"DelayDuplicationFunction", "-5", "-5", Platform::FieldValue(0.f)},
        {"NumboSpawnTime", "-1e30", "-1e30", Platform::FieldValue(0.f)},
        {"physicsGravity", "3e38", "3e38", Platform::FieldValue(1000.f)},
        {"StorageCapacity", "2147483647", "2147483647", Platform::FieldValue(30)},
        {"NumboLimitForLevel", "-1", "-1", Platform::FieldValue(1)},
        {"SoundVolume", "7", "7", Platform::FieldValue(1.f)},
        // A list with a number outside its range is refused whole: the default stays.
        {"AddNumberButtonPriceMultiplier", "[10, -2147483648, 30]", "10_-2147483648_30",
         Platform::FieldValue(std::vector<int>{})},
        {"LevelUpPriceMultiplier", "[-5]", "-5", Platform::FieldValue(std::vector<int>{})},
    };
    return values;
}

