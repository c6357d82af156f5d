/*
 * Holds the level, price and effect arithmetic shared by the upgrade kinds. A price runs from the
 * stored level through the kind's GetPriceForLevel to TablePrice, and then through ScaledPrice,
 * which applies the game manager's multiplier. Effects take the same route through TableValue,
 * without a multiplier. The level is read from the settings store each time, so a change made
 * through one object is seen at once by another with the same key.
 */
#include "economy/upgrades/UpgradeItemBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

PLATFORM_REGISTER_BASE_TYPE(UpgradeItemBase)

namespace {

// Said once per table: prices and values are read on every money change.
void ReportEmptyTable(std::string_view tableName, float neutral) {
    // The transparent comparator lets find take the string_view without building a string on every
    // call.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(tableName) != reported.end()) return;
    reported.emplace(tableName);
    Platform::Log::Error("Upgrade table " + std::string(tableName) + " is empty; its value stays " +
                         GenericUtilities::KiloFormatNumber(neutral));
}

// Levels count from 1 and tables from 0: level 5 reads index 4, while level 1, 0 or a negative
// level reads index 0.
int IndexOfLevel(int level) { return level > 1 ? level - 1 : 0; }

} // namespace

UpgradeItemBase::UpgradeItemBase(std::string savePrefKey) : _savePrefKey(std::move(savePrefKey)) {}

float UpgradeItemBase::GameValueFloat() const { return GetGameValueForLevel(Level()); }

int UpgradeItemBase::GameValueInt() const { return RoundToInt(GetGameValueForLevel(Level())); }

int UpgradeItemBase::Level() const {
    return GenericUtilities::GetStoredIntInRange(_savePrefKey, 1, 1, GenericUtilities::MaxStoredLevel);
}

void UpgradeItemBase::SetLevel(int level) { Platform::SettingsStore::SetInt(_savePrefKey, level); }

int UpgradeItemBase::Price() const {
    const GameManager* manager = GameManager::Instance;
    // Before a game manager exists the table price stands unscaled.
    return ScaledPrice(GetPriceForLevel(Level()), manager != nullptr ? manager->SoftCurrencyMultiplierForLevel : 1.f);
}

int UpgradeItemBase::GoldPrice() const {
    const GameManager* manager = GameManager::Instance;
    return ScaledPrice(GetGoldPriceForLevel(Level()), manager != nullptr ? manager->GoldCurrencyMultiplierForLevel : 1.f);
}

void UpgradeItemBase::ApplyUpgradeOneLevel() {
    const int level = Level();
    // At the highest storable level the same level is stored again, and the event below is still
    // raised.
    SetLevel(level < GenericUtilities::MaxStoredLevel ? level + 1 : level);
    if (OnUpgraded.HasSubscribers()) OnUpgraded.Raise(this, Level());
}

void UpgradeItemBase::ResetSaveData() { SetLevel(1); }

int UpgradeItemBase::GetContinousData(std::span<const int> table, int index) {
    return GenericUtilities::GetContinousData(table, index);
}

float UpgradeItemBase::GetContinousData(std::span<const float> table, int index) {
    return GenericUtilities::GetContinousData(table, index);
}

int UpgradeItemBase::RoundToInt(double value) {
    // NaN has no order, so it is sorted out before the conversion and the cap.
    if (std::isnan(value)) return 0;
    // The cap brings 2147483647 down to 2147483646, keeping the top value free as a marker.
    return std::min(Platform::NumberConvert::RoundToInt32Saturating(value), SaturatedValue);
}

int UpgradeItemBase::ScaledPrice(int tablePrice, float multiplier) {
    // Checked before multiplying, because scaling would turn the marker into an ordinary price.
    if (tablePrice == GenericUtilities::UnbuyablePrice) return tablePrice;
    const float product = multiplier * static_cast<float>(tablePrice);
    // Ties go to the even number: a price of 5 at multiplier 0.5 is 2.5 and becomes 2, while 7
    // gives 3.5 and becomes 4.
    return RoundToInt(static_cast<double>(product));
}

int UpgradeItemBase::TablePrice(std::span<const int> table, int level, std::string_view tableName) {
    return GenericUtilities::PriceFromTable(table, IndexOfLevel(level), tableName);
}

float UpgradeItemBase::TableValue(std::span<const float> table, int level, float neutral, std::string_view tableName) {
    if (table.empty()) {
        ReportEmptyTable(tableName, neutral);
        return neutral;
    }
    return GetContinousData(table, IndexOfLevel(level));
}

float UpgradeItemBase::TableValue(std::span<const int> table, int level, float neutral, std::string_view tableName) {
    if (table.empty()) {
        ReportEmptyTable(tableName, neutral);
        return neutral;
    }
    // The lookup continues in saturating integers and converts last; a float holds whole numbers
    // exactly only up to 16777216.
    return static_cast<float>(GetContinousData(table, IndexOfLevel(level)));
}

std::string UpgradeItemBase::MoneyPriceText(int price) {
    GameManager* manager = GameManager::Instance;
    if (manager != nullptr && manager->PlayerWallet != nullptr)
        return manager->PlayerWallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price)) + " <sprite=0>";
}

std::string UpgradeItemBase::GoldPriceTextOf(int price) {
    GameManager* manager = GameManager::Instance;
    if (manager != nullptr && manager->GoldWallet != nullptr)
        return manager->GoldWallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price)) + " <sprite=2>";
}
