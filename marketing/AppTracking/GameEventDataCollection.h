#pragma once
// GameEventDataCollection: one list of attribution milestones (by minutes played, completed
// level, or watched advertisements): each milestone value with its event token, and the
// prefix of the settings-store flag that marks a milestone as sent (prefix + value). Each
// value occurs once: a repeated value is reported and only its first entry kept.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::AppTracking {

struct GameEventData {
    int Value = 0;
    std::string Token;
};

class GameEventDataCollection {
public:
    std::string SaveKeyPrefix;
    std::vector<GameEventData> Events;

    // The milestone with this value, or nullptr.
    const GameEventData* Find(int value) const;
    // Reads {"SaveKeyPrefix": text, "Events": [{"Value": int, "Token": text}, ...]}. Bad
    // entries and repeated values are skipped with an error line (the first entry of a value
    // is kept); false when anything was skipped.
    bool ReadJson(const nlohmann::json& object, std::string_view sourceName);
    nlohmann::json ToJson() const;
};

} // namespace KaltroGames::Marketing::AppTracking
