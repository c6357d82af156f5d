#pragma once
// UpgradesController: holds one instance of every upgrade kind, ordered by Priority, and
// forwards each item's upgrade as OnItemUpgraded. Created once by the gameplay controller.
#include <memory>
#include <optional>
#include <vector>

#include "economy/upgrades/UpgradeItemBase.h"
#include "platform/events/Event.h"

class UpgradesController {
public:
    // Creates NumberLevelUpgrade, RateOfFireUpgrade and OfflineIncomeUpgrade.
    UpgradesController();
    UpgradesController(const UpgradesController&) = delete;
    UpgradesController& operator=(const UpgradesController&) = delete;
    ~UpgradesController();

    // (item, level as stored after the upgrade)
    Platform::Event<UpgradeItemBase*, int> OnItemUpgraded;

    const std::vector<std::unique_ptr<UpgradeItemBase>>& UpgradeItems() const { return _items; }

    // The first item of kind T; nullptr when there is none.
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
    // Stored level of the item of kind T back to 1.
    template <typename T> void ResetSaveDataForUpgradeItem() {
        if (T* item = GetUpgradeItem<T>()) item->ResetSaveData();
    }
    // The table prices (no multiplier) of levels 1 .. stored level - 1, summed with
    // saturation, and the item's level reset to 1; 0 when the kind is missing.
    template <typename T> int CalculateRefundAndResetUpgrade() {
        T* item = GetUpgradeItem<T>();
        return item == nullptr ? 0 : CalculateRefundAndReset(*item);
    }

private:
    int CalculateRefundAndReset(UpgradeItemBase& item);
    void Add(std::unique_ptr<UpgradeItemBase> item);
    void UpgradeItem_OnUpgraded(UpgradeItemBase* item, int level);

    std::vector<std::unique_ptr<UpgradeItemBase>> _items;
};
