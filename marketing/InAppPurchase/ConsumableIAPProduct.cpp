/*
 * Caches the count text of a product and reads its configured count from JSON. The text is rebuilt
 * on Initialize and on SetOverrideCount, so a configured count must be read before Initialize to
 * show up in it.
 */
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace KaltroGames::Marketing::InAppPurchase {

void ConsumableIAPProduct::Initialize(IAPPlatformData platformData) {
    IAPProduct::Initialize(std::move(platformData));
    _countText = FormatCountText(Count());
}

std::string ConsumableIAPProduct::FormatCountText(int count) { return std::to_string(count); }

void ConsumableIAPProduct::SetOverrideCount(int count) {
    _overrideCount = count;
    _countText = FormatCountText(Count());
    MarkAsDirty();
}

bool ConsumableIAPProduct::ReadExtra(const nlohmann::json &object, std::string_view sourceName) {
    const auto it = object.find("Count");
    if (it == object.end()) return true;
    // The range is checked in 64 bits before narrowing; otherwise 4294967297 could turn into 1 and
    // be accepted. A refused value leaves the earlier count.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= std::numeric_limits<int>::max()) {
        _count = static_cast<int>(it->get<int64_t>());
        return true;
    }
    Platform::Log::Error(std::string(sourceName) + ": product " + OwnProductID() +
                         ": Count is not a whole number from 0 to 2147483647; it stays " + std::to_string(_count));
    return false;
}

} // namespace KaltroGames::Marketing::InAppPurchase
