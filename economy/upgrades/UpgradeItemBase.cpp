#include "economy/upgrades/UpgradeItemBase.h"

#include <limits>

#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "core/utilities/Mathd.h"
#include "platform/numbers/Decimal.h"
#include "platform/store/SettingsStore.h"

namespace {

int TablePrice(std::span<const int> table, int level, std::string_view tableName) {
    const int index = level > 0 ? level - 1 : 0;
    return GenericUtilities::PriceFromTable(table, index, tableName);
}

// price x multiplier in decimal, rounded half to even, saturated to 0 .. 2147483646; a price
// that cannot be paid stays so.
int ScaledPrice(int price, float multiplier) {
    if (price == GenericUtilities::UnbuyablePrice) return price;
    const Platform::Decimal product = Platform::Decimal(price) * Platform::Decimal::FromFloat(multiplier);
    const int result = Mathd::ConvertToIntSafe(Mathd::Round(product));
    return result < 0 ? 0 : result;
}

} // namespace

int UpgradeItemBase::Level() const {
    return GenericUtilities::GetStoredIntInRange(Key(), 1, 1, GenericUtilities::MaxStoredLevel);
}

int UpgradeItemBase::GetPriceForLevel(int level) const {
    return TablePrice(PriceTable(), level, std::string(Key()) + " prices");
}

int UpgradeItemBase::GetGoldPriceForLevel(int level) const {
    return TablePrice(GoldPriceTable(), level, std::string(Key()) + " gold prices");
}

int UpgradeItemBase::Price() const {
    const float multiplier = GameManager::Instance != nullptr ? GameManager::Instance->SoftCurrencyMultiplierForLevel : 1.f;
    return ScaledPrice(GetPriceForLevel(Level()), multiplier);
}

int UpgradeItemBase::GoldPrice() const {
    const float multiplier = GameManager::Instance != nullptr ? GameManager::Instance->GoldCurrencyMultiplierForLevel : 1.f;
    return ScaledPrice(GetGoldPriceForLevel(Level()), multiplier);
}

void UpgradeItemBase::ApplyUpgradeOneLevel() {
    const int level = Level();
    const int next = level < std::numeric_limits<int>::max() ? level + 1 : level;
    Platform::SettingsStore::SetInt(Key(), next);
    OnUpgraded.Raise(this, next);
}

void UpgradeItemBase::ResetSaveData() { Platform::SettingsStore::SetInt(Key(), 1); }
