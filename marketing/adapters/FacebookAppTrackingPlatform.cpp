/*
 * A game event with an app-event key becomes one tracking line, followed by a log message that
 * repeats its key and value; an event without a key returns before either is made.
 */
#include "marketing/adapters/FacebookAppTrackingPlatform.h"

#include "marketing/AppTracking/AppTrackingManager.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/adapters/AppTrackingRecord.h"
#include "platform/registry/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace KaltroGames::Marketing::AppTracking {

PLATFORM_REGISTER_TYPE(FacebookAppTrackingPlatform, AppTrackingPlatformBase)

void FacebookAppTrackingPlatform::SendGameEvent(const AppTrackingGameEvent& gameEvent) {
    if (gameEvent.FacebookEventKey.empty()) return;
    // An ordered_json keeps insertion order, so these assignments fix the field order in the line.
    nlohmann::ordered_json line;
    line["kind"] = "tracking";
    line["service"] = "app_event";
    line["name"] = gameEvent.FacebookEventKey;
    line["valueToSum"] = gameEvent.EventValue;
    AppTrackingRecord::Write(line);
    Utilities::SDKLog::Info("Facebook event sent for Game Event with name : " + gameEvent.FacebookEventKey + " [" +
                            std::to_string(gameEvent.EventValue) + "]");
}

} // namespace KaltroGames::Marketing::AppTracking
