#pragma once
// FacebookAppTrackingPlatform: the app-event service's adapter. A milestone with an
// app-event name logs that event with the milestone's value to sum and no parameters;
// purchases are not its business. Locally, one line of the analytics file:
//   {"kind":"tracking","service":"app_event","name":"LevelCompleted","valueToSum":3}
#include "marketing/AppTracking/AppTrackingPlatformBase.h"

namespace KaltroGames::Marketing::AppTracking {

class FacebookAppTrackingPlatform : public AppTrackingPlatformBase {
public:
    void SendGameEvent(const AppTrackingGameEvent& gameEvent) override;
    void InAppPurchaseProductBought(std::string_view, std::string_view, const Platform::Decimal&, std::string_view,
                                    std::string_view) override {}

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::AppTracking
