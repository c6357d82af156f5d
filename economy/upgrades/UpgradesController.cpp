#include "economy/upgrades/UpgradesController.h"

#include <algorithm>
#include <cstdint>

#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"

UpgradesController::UpgradesController() {
    Add(std::make_unique<NumberLevelUpgrade>());
    Add(std::make_unique<RateOfFireUpgrade>());
    Add(std::make_unique<OfflineIncomeUpgrade>());
    std::stable_sort(_items.begin(), _items.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

UpgradesController::~UpgradesController() {
    for (auto& item : _items) item->OnUpgraded.Unsubscribe(this);
}

void UpgradesController::Add(std::unique_ptr<UpgradeItemBase> item) {
    item->OnUpgraded.Subscribe(this, &UpgradesController::UpgradeItem_OnUpgraded);
    _items.push_back(std::move(item));
}

void UpgradesController::UpgradeItem_OnUpgraded(UpgradeItemBase* item, int level) { OnItemUpgraded.Raise(item, level); }

int UpgradesController::CalculateRefundAndReset(UpgradeItemBase& item) {
    int64_t sum = 0;
    const int level = item.Level();
    // A stored level from bad data is not walked past a million levels.
    for (int l = 1; l < level && l < 1000000; ++l) {
        sum += item.GetPriceForLevel(l);
        if (sum >= 2147483646) {
            sum = 2147483646;
            break;
        }
    }
    item.ResetSaveData();
    return static_cast<int>(sum < 0 ? 0 : sum);
}
