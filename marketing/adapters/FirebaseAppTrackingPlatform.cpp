/*
 * Takes the analytics-event key of a game event, writes a tracking line naming it through
 * AppTrackingRecord, then logs the same key. An empty key ends the call with no line and no log
 * message.
 */
#include "marketing/adapters/FirebaseAppTrackingPlatform.h"

#include "marketing/AppTracking/AppTrackingManager.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/adapters/AppTrackingRecord.h"
#include "platform/registry/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace KaltroGames::Marketing::AppTracking {

PLATFORM_REGISTER_TYPE(FirebaseAppTrackingPlatform, AppTrackingPlatformBase)

void FirebaseAppTrackingPlatform::SendGameEvent(const AppTrackingGameEvent& gameEvent) {
    if (gameEvent.FirebaseEventKey.empty()) return;
    nlohmann::ordered_json line;
    line["kind"] = "tracking";
    line["service"] = "analytics_event";
    line["name"] = gameEvent.FirebaseEventKey;
    // The log message follows even when no recorder was there to take the line.
    AppTrackingRecord::Write(line);
    Utilities::SDKLog::Info("Firebase event sent for Game Event with name : " + gameEvent.FirebaseEventKey);
}

} // namespace KaltroGames::Marketing::AppTracking
