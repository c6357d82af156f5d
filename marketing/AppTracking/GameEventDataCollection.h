#pragma once
// GameEventDataCollection: one list of attribution milestones (by minutes played, completed
// level, or watched advertisements). Each milestone is a threshold value with the
// attribution service's event token and two switches (send to the analytics-event service,
// send to the app-event service); the collection gives the prefix of the settings-store flag
// that marks a milestone as sent (prefix + value), the analytics-event name prefix and the
// app-event name. Each value occurs once: a repeated value is reported and only its first
// entry kept.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::AppTracking {

struct GameEventData {
    int Value = 0;
    std::string AdjustToken;
    bool SendToFirebase = false;
    bool SendToFacebook = false;
};

class GameEventDataCollection {
public:
    std::string PrefKeyPrefix;
    std::string FirebaseEventKeyPrefix;
    std::string FacebookEventKey;
    std::vector<GameEventData> GameEventDatas;

    // The milestone with this value, or nullptr.
    const GameEventData* Find(int value) const;
    // Reads {"PrefKeyPrefix": text, "FirebaseEventKeyPrefix": text, "FacebookEventKey": text,
    // "GameEventDatas": [{"Value": int, "AdjustToken": text, "SendToFirebase": bool,
    // "SendToFacebook": bool}, ...]}; only "Value" is required in an entry. Bad entries and
    // repeated values are skipped with an error line (the first entry of a value is kept);
    // false when anything was skipped.
    bool ReadJson(const nlohmann::json& object, std::string_view sourceName);
    nlohmann::json ToJson() const;
};

} // namespace KaltroGames::Marketing::AppTracking
