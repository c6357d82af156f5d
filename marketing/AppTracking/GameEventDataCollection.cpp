#include "marketing/AppTracking/GameEventDataCollection.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace KaltroGames::Marketing::AppTracking {

const GameEventData* GameEventDataCollection::Find(int value) const {
    for (const GameEventData& event : Events) {
        if (event.Value == value) return &event;
    }
    return nullptr;
}

bool GameEventDataCollection::ReadJson(const nlohmann::json& object, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!object.is_object()) {
        Platform::Log::Error(source + ": a milestone list is not an object; it stays empty");
        return false;
    }
    bool clean = true;
    if (const auto prefix = object.find("SaveKeyPrefix"); prefix != object.end()) {
        if (prefix->is_string()) {
            SaveKeyPrefix = prefix->get<std::string>();
        } else {
            Platform::Log::Error(source + ": SaveKeyPrefix is not a text; keeping \"" + SaveKeyPrefix + "\"");
            clean = false;
        }
    }
    const auto events = object.find("Events");
    if (events == object.end()) return clean;
    if (!events->is_array()) {
        Platform::Log::Error(source + ": Events is not a list; no milestones read");
        return false;
    }
    Events.clear();
    for (const nlohmann::json& entry : *events) {
        const auto value = entry.is_object() ? entry.find("Value") : entry.end();
        const auto token = entry.is_object() ? entry.find("Token") : entry.end();
        if (value == entry.end() || !value->is_number_integer() || token == entry.end() || !token->is_string()) {
            Platform::Log::Error(source + ": milestone " + entry.dump() +
                                 " needs an integer Value and a text Token; skipped");
            clean = false;
            continue;
        }
        const int64_t number = value->get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Platform::Log::Error(source + ": milestone value " + std::to_string(number) + " is out of range; skipped");
            clean = false;
            continue;
        }
        if (Find(static_cast<int>(number)) != nullptr) {
            Platform::Log::Error(source + ": milestone value " + std::to_string(number) +
                                 " is given twice; the first entry is kept");
            clean = false;
            continue;
        }
        Events.push_back(GameEventData{static_cast<int>(number), token->get<std::string>()});
    }
    return clean;
}

nlohmann::json GameEventDataCollection::ToJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const GameEventData& event : Events) events.push_back({{"Value", event.Value}, {"Token", event.Token}});
    return {{"SaveKeyPrefix", SaveKeyPrefix}, {"Events", events}};
}

} // namespace KaltroGames::Marketing::AppTracking
