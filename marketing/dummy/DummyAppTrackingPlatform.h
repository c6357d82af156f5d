#pragma once
// DummyAppTrackingPlatform: the stand-in app-tracking platform: ready at once; it sends
// nothing (the milestone flags are still stored by the manager).
#include "marketing/AppTracking/AppTrackingPlatformBase.h"

namespace KaltroGames::Marketing::AppTracking {

class DummyAppTrackingPlatform : public AppTrackingPlatformBase {
public:
    bool IsDummy() const override { return true; }
    void SendGameEvent(const AppTrackingGameEvent&) override {}
    void InAppPurchaseProductBought(std::string_view, std::string_view, const Platform::Decimal&, std::string_view,
                                    std::string_view) override {}

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::AppTracking
