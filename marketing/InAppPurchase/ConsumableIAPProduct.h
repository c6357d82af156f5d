#pragma once
// ConsumableIAPProduct: a product that can be bought again and again (gold packs, the
// contents of bundles). It has a configured count, an optional override count set by the
// game and the count text shown on screen, FormatCountText(Count). The game's shop kinds
// derive from it and replace FormatCountText.
#include "marketing/InAppPurchase/IAPProduct.h"

#include <cstdint>
#include <optional>

namespace KaltroGames::Marketing::InAppPurchase {

class ConsumableIAPProduct : public IAPProduct {
public:
    ProductType productType() const override { return ProductType::Consumable; }
    // As the base, then CountText = FormatCountText(Count).
    void Initialize(IAPPlatformData platformData) override;
    // The count as a decimal number text; an empty text means none.
    virtual std::string FormatCountText(int count);

    // The override count when set, else the configured count.
    int Count() const { return _overrideCount.has_value() ? *_overrideCount : _count; }
    int ConfiguredCount() const { return _count; }
    std::optional<int> OverrideCount() const { return _overrideCount; }
    // The last formatted count.
    const std::string &CountText() const { return _countText; }

    // Stores the override, recomputes CountText and marks the product dirty.
    void SetOverrideCount(int count);
    // The configured count (the asset's "Count").
    void SetCount(int count) { _count = count; }

protected:
    bool ReadExtra(const nlohmann::json &object, std::string_view sourceName) override;

private:
    int _count = 0;
    std::optional<int> _overrideCount;
    std::string _countText;
};

} // namespace KaltroGames::Marketing::InAppPurchase
