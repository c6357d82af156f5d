#include "offers/popups/PermanentStartCountPopupOffer.h"

#include <cstdint>
#include <string>

#include "core/config/GameConfigs.h"
#include "platform/store/SettingsStore.h"

bool PermanentStartCountPopupOffer::CanBeMissed() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->PermanenStartCountPopupOfferCanBeMissed;
}

int PermanentStartCountPopupOffer::TotalClaimedCount() const {
    const int count = Platform::SettingsStore::GetInt(std::string(Key()) + "_TotalClaimedCount", 0);
    return count < 0 ? 0 : count;
}

int PermanentStartCountPopupOffer::TotalPermanentStartCountEarned() const {
    const int value = GameConfigs::Instance != nullptr ? GameConfigs::Instance->PermanentStartCountPopupMinValue : 0;
    if (value <= 0) return 0;
    const int64_t total = static_cast<int64_t>(TotalClaimedCount()) * value;
    return total > 2147483646 ? 2147483646 : static_cast<int>(total);
}
