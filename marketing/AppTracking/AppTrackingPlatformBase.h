#pragma once
// AppTrackingPlatformBase: the base of the app-tracking adapters (the attribution service
// and the two app-event analytics services): a milestone reached, and a bought product with
// its attribution token, price and transaction id.
#include "marketing/PlatformBase.h"
#include "platform/numbers/Decimal.h"

#include <string_view>

namespace KaltroGames::Marketing::AppTracking {

class AppTrackingManager;
struct AppTrackingGameEvent;

class AppTrackingPlatformBase : public PlatformBase {
public:
    virtual void SendGameEvent(const AppTrackingGameEvent& gameEvent) = 0;
    virtual void InAppPurchaseProductBought(std::string_view token, std::string_view productTitle,
                                            const Platform::Decimal& localizedPrice, std::string_view isoCurrencyCode,
                                            std::string_view transactionID) = 0;
};

} // namespace KaltroGames::Marketing::AppTracking
