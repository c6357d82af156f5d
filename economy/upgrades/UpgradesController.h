#pragma once
// UpgradesController: owns one object of every concrete upgrade kind registered under
// UpgradeItemBase (the three upgrades, the mine speed upgrade and, once registered, the vault
// perks), created in the game's fixed creation order and sorted by Priority with ties keeping
// that order; relays every item's OnUpgraded as OnItemUpgraded. Created once by the gameplay
// services and kept for the scene, so subscribers of the items stay valid.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "economy/upgrades/UpgradeItemBase.h"
#include "platform/events/Event.h"

// Registers the upgrade kinds of this library with the type registry (again: nothing).
void RegisterUpgradeItemTypes();

class UpgradesController {
public:
    // The kinds in the order they are created (ties of Priority keep it). A registered kind
    // not listed comes after them, in the registry's order.
    static constexpr std::array<std::string_view, 14> CreationOrder = {
        "MineEventRateOfFireUpgrade",      "NumberLevelUpgrade",
        "OfflineIncomeUpgrade",            "RateOfFireUpgrade",
        "AddNumberValueVaultItem",         "AddWheelValueVaultItem",
        "GoldOreDropChanceVaultItem",      "MultiplyChanceVaultItem",
        "OfflineEarningAmountVaultItem",   "OfflineEarningHourVaultItem",
        "SideRewardedAutotapVaultItem",    "SideRewardedMoneyVaultItem",
        "SideRewardedSpeedVaultItem",      "SideRewardedStartCountVaultItem",
    };

    // Registers this library's kinds, creates every registered kind and sorts the list.
    UpgradesController();
    UpgradesController(const UpgradesController&) = delete;
    UpgradesController& operator=(const UpgradesController&) = delete;
    ~UpgradesController();

    // (item, level as stored after the upgrade)
    Platform::Event<UpgradeItemBase*, int> OnItemUpgraded;

    // Sorted by Priority, ascending; ties in creation order.
    const std::vector<std::unique_ptr<UpgradeItemBase>>& AllUpgradeItems() const { return _items; }

    // The given registered class names in creation order (listed kinds first, then the rest
    // as given).
    static std::vector<std::string_view> InCreationOrder(const std::vector<std::string_view>& classNames);

    // The first item that is a T (or derives from T); nullptr when there is none.
    template <typename T> T* GetUpgradeItem() const {
        for (const auto& item : _items)
            if (auto* t = dynamic_cast<T*>(item.get())) return t;
        return nullptr;
    }
    template <typename T> std::optional<float> GetUpgradeItemGameValueFloat() const {
        if (const T* item = GetUpgradeItem<T>()) return item->GameValueFloat();
        return std::nullopt;
    }
    template <typename T> std::optional<int> GetUpgradeItemGameValueInt() const {
        if (const T* item = GetUpgradeItem<T>()) return item->GameValueInt();
        return std::nullopt;
    }
    template <typename T> std::optional<float> GetUpgradeItemGameValueSecondaryFloat() const {
        if (const T* item = GetUpgradeItem<T>()) return item->GameValueSecondaryFloat();
        return std::nullopt;
    }
    template <typename T> std::optional<int> GetUpgradeItemGameValueSecondaryInt() const {
        if (const T* item = GetUpgradeItem<T>()) return item->GameValueSecondaryInt();
        return std::nullopt;
    }
    // Stored level of the first T back to 1 (no event); nothing when there is none.
    template <typename T> void ResetSaveDataForUpgradeItem() {
        if (T* item = GetUpgradeItem<T>()) item->ResetSaveData();
    }
    // Level 1 stored for every item of the list (no events).
    void ResetSaveDataForAllUpgradeItems();

    // The table prices (no multiplier) of levels 1 .. stored level - 1, summed in 64 bits and
    // saturated at UpgradeItemBase::SaturatedValue (the walk stops there); a level the table
    // cannot price adds nothing.
    int CalculateCumulativePriceForUpgradeItem(const UpgradeItemBase& item) const;
    // The cumulative price of the first T, whose level is then set back to 1 (no event); 0
    // when there is none.
    template <typename T> int CalculateRefundAndResetUpgrade() {
        T* item = GetUpgradeItem<T>();
        if (item == nullptr) return 0;
        const int refund = CalculateCumulativePriceForUpgradeItem(*item);
        item->ResetSaveData();
        return refund;
    }

private:
    void UpgradeItem_OnUpgraded(UpgradeItemBase* item, int level);

    std::vector<std::unique_ptr<UpgradeItemBase>> _items;
};
