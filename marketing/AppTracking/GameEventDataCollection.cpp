/*
 * Reads a milestone list from JSON and writes it back under the same member names. Reading keeps
 * what is usable: a wrong text leaves the current value, and an entry is appended only after all
 * its members have passed their checks, so no half-read milestone gets in. Problems are gathered
 * in one result flag and do not stop the remaining entries from being read.
 */
#include "marketing/AppTracking/GameEventDataCollection.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace KaltroGames::Marketing::AppTracking {

namespace {

// A text member: absent keeps the value; another type is an error line and keeps it.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out, const std::string& source) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    Platform::Log::Error(source + ": " + key + " is not a text; keeping \"" + out + "\"");
    return false;
}

} // namespace

const GameEventData* GameEventDataCollection::Find(int value) const {
    // The first match wins. The pointer refers to an element of the vector and is invalid once the
    // list grows or is cleared.
    for (const GameEventData& event : GameEventDatas) {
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
    bool clean = ReadText(object, "PrefKeyPrefix", PrefKeyPrefix, source);
    // The read stands left of && so that it runs even when clean is already false; the other way
    // round, one bad text would keep the later ones from being read.
    clean = ReadText(object, "FirebaseEventKeyPrefix", FirebaseEventKeyPrefix, source) && clean;
    clean = ReadText(object, "FacebookEventKey", FacebookEventKey, source) && clean;
    const auto events = object.find("GameEventDatas");
    if (events == object.end()) return clean;
    if (!events->is_array()) {
        Platform::Log::Error(source + ": GameEventDatas is not a list; no milestones read");
        return false;
    }
    // Cleared only now that a real list is present: an absent or wrongly typed GameEventDatas
    // leaves the earlier milestones in place.
    GameEventDatas.clear();
    for (const nlohmann::json& entry : *events) {
        // An entry that is not an object yields end(), so the next test refuses it together with
        // an entry lacking Value. A number written as 5.0 is refused too, since the library holds
        // it as floating point.
        const auto value = entry.is_object() ? entry.find("Value") : entry.end();
        if (value == entry.end() || !value->is_number_integer()) {
            Platform::Log::Error(source + ": milestone " + entry.dump() + " needs an integer Value; skipped");
            clean = false;
            continue;
        }
        GameEventData data;
        const auto token = entry.find("AdjustToken");
        const auto firebase = entry.find("SendToFirebase");
        const auto facebook = entry.find("SendToFacebook");
        // Optional members may be absent, but one of the wrong type drops the whole entry, where a
        // wrong text in the collection itself merely keeps its old value.
        if ((token != entry.end() && !token->is_string()) || (firebase != entry.end() && !firebase->is_boolean()) ||
            (facebook != entry.end() && !facebook->is_boolean())) {
            Platform::Log::Error(source + ": milestone " + entry.dump() +
                                 " has a token that is not a text or a switch that is not true or false; skipped");
            clean = false;
            continue;
        }
        // The library can hold unsigned 64-bit numbers, and a plain conversion would wrap:
        // 18446744073709551615 would become -1 and pass the range check. Capping it at the int64_t
        // maximum makes that check refuse it.
        const int64_t number = value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                   ? std::numeric_limits<int64_t>::max()
                                   : value->get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Platform::Log::Error(source + ": milestone value " + std::to_string(number) + " is out of range; skipped");
            clean = false;
            continue;
        }
        // Find sees just the entries accepted so far, so a skipped entry does not claim its value:
        // after a faulty milestone 10, a good milestone 10 is still taken.
        if (Find(static_cast<int>(number)) != nullptr) {
            Platform::Log::Error(source + ": milestone value " + std::to_string(number) +
                                 " is given twice; the first entry is kept");
            clean = false;
            continue;
        }
        data.Value = static_cast<int>(number);
        if (token != entry.end()) data.AdjustToken = token->get<std::string>();
        if (firebase != entry.end()) data.SendToFirebase = firebase->get<bool>();
        if (facebook != entry.end()) data.SendToFacebook = facebook->get<bool>();
        GameEventDatas.push_back(std::move(data));
    }
    return clean;
}

nlohmann::json GameEventDataCollection::ToJson() const {
    // Made an array explicitly, because an untouched json value is null and an empty list would
    // then be written as something ReadJson refuses.
    nlohmann::json events = nlohmann::json::array();
    for (const GameEventData& event : GameEventDatas)
        events.push_back({{"Value", event.Value},
                          {"AdjustToken", event.AdjustToken},
                          {"SendToFirebase", event.SendToFirebase},
                          {"SendToFacebook", event.SendToFacebook}});
    return {{"PrefKeyPrefix", PrefKeyPrefix},
            {"FirebaseEventKeyPrefix", FirebaseEventKeyPrefix},
            {"FacebookEventKey", FacebookEventKey},
            {"GameEventDatas", events}};
}

} // namespace KaltroGames::Marketing::AppTracking
