/*
 * Looks through the analytics platforms of the running facade for the first one that is a recorder
 * and gives it the line. Without an analytics manager or a recorder the line is dropped and no
 * message is logged.
 */
#include "marketing/adapters/AppTrackingRecord.h"

#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/adapters/RecordingAnalyticsPlatform.h"

#include <nlohmann/json.hpp>

namespace KaltroGames::Marketing::AppTracking {

void AppTrackingRecord::Write(const nlohmann::ordered_json& line) {
    Analytics::AnalyticsManager* analytics = MarketingManager::Analytics();
    if (analytics == nullptr) return;
    for (const auto& platform : analytics->AnalyticsPlatforms()) {
        if (auto* recorder = dynamic_cast<Analytics::RecordingAnalyticsPlatform*>(platform.get())) {
            recorder->WriteLine(line);
            return;
        }
    }
}

} // namespace KaltroGames::Marketing::AppTracking
