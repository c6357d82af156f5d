/*
 * Builds one object of each registered upgrade kind, owns them for its lifetime and keeps them
 * sorted by priority. Construction registers the kinds, lists their names in a fixed order,
 * creates and subscribes to each object, and sorts last. An item's upgrade event comes back here
 * and is raised again as OnItemUpgraded, so a listener needs only one subscription for the whole
 * set.
 */
#include "economy/upgrades/UpgradesController.h"

#include <algorithm>
#include <cstdint>

#include "core/utilities/GenericUtilities.h"
#include "core/utilities/ReflectionUtilities.h"
#include "platform/registry/TypeRegistry.h"

#define GAME_UPGRADE_ITEM_TYPES(X)                                                                                     \
    X(UpgradeItemBase)                                                                                                 \
    X(MineEventRateOfFireUpgrade)                                                                                      \
    X(NumberLevelUpgrade)                                                                                              \
    X(OfflineIncomeUpgrade)                                                                                            \
    X(RateOfFireUpgrade)
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterUpgradeItemTypes, GAME_UPGRADE_ITEM_TYPES)

UpgradesController::UpgradesController() {
    // Must come first: the query below finds only types already registered.
    RegisterUpgradeItemTypes();
    const std::vector<std::string_view> kinds =
        InCreationOrder(ReflectionUtilities::GetInheritedClassTypes({Platform::TypeRegistry::NameOf<UpgradeItemBase>()}));
    for (std::string_view kind : kinds) {
        std::unique_ptr<UpgradeItemBase> item = ReflectionUtilities::CreateInstanceFromTypeName<UpgradeItemBase>(kind);
        // A name that yields no object is skipped, so the list holds no null items.
        if (item == nullptr) continue;
        item->OnUpgraded.Subscribe(this, &UpgradesController::UpgradeItem_OnUpgraded);
        _items.push_back(std::move(item));
    }
    // Stability matters because RateOfFireUpgrade and MineEventRateOfFireUpgrade both have
    // priority 0; their creation order decides which comes first.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

UpgradesController::~UpgradesController() {
    for (auto& item : _items) item->OnUpgraded.Unsubscribe(this);
}

std::vector<std::string_view> UpgradesController::InCreationOrder(const std::vector<std::string_view>& classNames) {
    std::vector<std::string_view> ordered;
    ordered.reserve(classNames.size());
    for (std::string_view listed : CreationOrder)
        if (std::find(classNames.begin(), classNames.end(), listed) != classNames.end()) ordered.push_back(listed);
    // Names missing from CreationOrder follow in the order given: with C, A listed, the input A,
    // B, C becomes C, A, B.
    for (std::string_view name : classNames)
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(name);
    return ordered;
}

void UpgradesController::ResetSaveDataForAllUpgradeItems() {
    for (auto& item : _items) item->ResetSaveData();
}

int UpgradesController::CalculateCumulativePriceForUpgradeItem(const UpgradeItemBase& item) const {
    // The stored level is at most GenericUtilities::MaxStoredLevel, and the walk ends once the
    // sum has saturated, so a huge level from bad data costs a bounded walk.
    const int level = item.Level();
    int64_t sum = 0;
    // Sums the levels already bought, at table prices without multiplier: at level 4 with prices
    // 10, 20 and 30 the result is 60, and at level 1 it is 0.
    for (int l = 1; l < level; ++l) {
        const int price = item.GetPriceForLevel(l);
        // Unbuyable entries would otherwise swamp the sum.
        if (price <= 0 || price == GenericUtilities::UnbuyablePrice) continue;
        sum += price;
        if (sum >= UpgradeItemBase::SaturatedValue) return UpgradeItemBase::SaturatedValue;
    }
    return static_cast<int>(sum);
}

void UpgradesController::UpgradeItem_OnUpgraded(UpgradeItemBase* item, int level) {
    if (OnItemUpgraded.HasSubscribers()) OnItemUpgraded.Raise(item, level);
}
