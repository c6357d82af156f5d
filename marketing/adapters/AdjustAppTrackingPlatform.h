#pragma once
// AdjustAppTrackingPlatform: the attribution service's adapter. A milestone with a token
// tracks an attribution event with it; a bought product tracks one with its revenue (a
// double), currency and transaction id. Locally, what the service would receive is one
// line of the analytics file:
//   {"kind":"tracking","service":"attribution","token":"lc003"}
//   {"kind":"tracking","service":"attribution","token":"p1","revenue":2.99,"currency":"USD","transactionId":"t1"}
#include "marketing/AppTracking/AppTrackingPlatformBase.h"

namespace KaltroGames::Marketing::AppTracking {

class AdjustAppTrackingPlatform : public AppTrackingPlatformBase {
public:
    void SendGameEvent(const AppTrackingGameEvent& gameEvent) override;
    void InAppPurchaseProductBought(std::string_view token, std::string_view productTitle,
                                    const Platform::Decimal& localizedPrice, std::string_view isoCurrencyCode,
                                    std::string_view transactionID) override;

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::AppTracking
