/*
 * Turns game events and purchases into JSON lines for AppTrackingRecord and logs each one after it
 * is written. Both kinds share the same leading fields; a purchase adds revenue, currency and
 * transaction id.
 */
#include "marketing/adapters/AdjustAppTrackingPlatform.h"

#include "marketing/AppTracking/AppTrackingManager.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/adapters/AppTrackingRecord.h"
#include "platform/registry/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace KaltroGames::Marketing::AppTracking {

PLATFORM_REGISTER_TYPE(AdjustAppTrackingPlatform, AppTrackingPlatformBase)

void AdjustAppTrackingPlatform::SendGameEvent(const AppTrackingGameEvent& gameEvent) {
    // An event without a token is left out entirely, with neither a record nor a log line.
    if (gameEvent.AdjustToken.empty()) return;
    // The ordered type keeps keys in the order they are assigned, so moving these assignments
    // changes the written line.
    nlohmann::ordered_json line;
    line["kind"] = "tracking";
    line["service"] = "attribution";
    line["token"] = gameEvent.AdjustToken;
    AppTrackingRecord::Write(line);
    Utilities::SDKLog::Info("Adjust event sent for Game Event with token : " + gameEvent.AdjustToken);
}

void AdjustAppTrackingPlatform::InAppPurchaseProductBought(std::string_view token, std::string_view productTitle,
                                                           const Platform::Decimal& localizedPrice,
                                                           std::string_view isoCurrencyCode,
                                                           std::string_view transactionID) {
    nlohmann::ordered_json line;
    line["kind"] = "tracking";
    line["service"] = "attribution";
    line["token"] = token;
    // The exact decimal becomes a binary double here, so a price such as 0.1 is held as the
    // nearest double.
    line["revenue"] = localizedPrice.ToDouble();
    line["currency"] = isoCurrencyCode;
    line["transactionId"] = transactionID;
    AppTrackingRecord::Write(line);
    // The product title appears only in this log line, not in the record.
    Utilities::SDKLog::Info("Adjust event sent for IAP Product [" + std::string(productTitle) +
                            "] with event token : " + std::string(token));
}

} // namespace KaltroGames::Marketing::AppTracking
