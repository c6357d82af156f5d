#pragma once
// FirebaseAppTrackingPlatform: the analytics-event service's adapter. A milestone with an
// analytics-event name logs that event without parameters; purchases are not its business.
// Locally, one line of the analytics file:
//   {"kind":"tracking","service":"analytics_event","name":"level_completed_3"}
#include "marketing/AppTracking/AppTrackingPlatformBase.h"

namespace KaltroGames::Marketing::AppTracking {

class FirebaseAppTrackingPlatform : public AppTrackingPlatformBase {
public:
    void SendGameEvent(const AppTrackingGameEvent& gameEvent) override;
    void InAppPurchaseProductBought(std::string_view, std::string_view, const Platform::Decimal&, std::string_view,
                                    std::string_view) override {}

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::AppTracking
