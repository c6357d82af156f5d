#pragma once
// IAPBundle: a product that sells several products at once (its sub-products). A bundle may
// need other products owned first (required products) and may fall back to another bundle
// when one of its own non-consumable sub-products is already owned: the fallback with
// exactly the still-sellable sub-products becomes the active bundle and the override, so
// identifier, title, icon and price then come from it. Its type comes from its sub-products.
//
// The bundle holds its sub-products and required products; fallbacks are weak links to
// bundles of the catalogue. The asset names all three by identifier ("SubProducts",
// "RequiredProducts", "FallbackBundles").
#include "marketing/InAppPurchase/IAPProduct.h"

#include <memory>
#include <vector>

namespace KaltroGames::Marketing::InAppPurchase {

class IAPBundle;
using IAPBundlePtr = std::shared_ptr<IAPBundle>;

class IAPBundle : public IAPProduct {
public:
    // NonConsumable when any product of SubProducts is, else Consumable.
    ProductType productType() const override;
    void Initialize(IAPPlatformData platformData) override;
    // UpdateInternalAvailability; an owned bundle saves each of SubProducts as owned; dirty.
    void PostInitialize() override;
    // SaveAsPurchased on every product of SubProducts, then on the bundle itself.
    void SaveAsPurchased() override;
    // Own sub-products, then SubProducts, then the bundle.
    void MarkAsDirty() override;
    // When dirty: UpdateInternalAvailability, then OnUpdate(this) and clear.
    void HandleDirtyState() override;

    // The active bundle's sub-products when it has any, else the own ones.
    std::vector<IAPProductPtr> SubProducts() const;
    const std::vector<IAPProductPtr> &OwnSubProducts() const { return _subProducts; }
    const std::vector<IAPProductPtr> &RequiredProducts() const { return _requiredProducts; }
    std::vector<IAPBundlePtr> FallbackBundles() const;
    // The bundle whose contents are offered now: this or a fallback.
    IAPBundle *ActiveBundle() const;

    void SetSubProducts(std::vector<IAPProductPtr> products) { _subProducts = std::move(products); }
    void SetRequiredProducts(std::vector<IAPProductPtr> products) { _requiredProducts = std::move(products); }
    void SetFallbackBundles(const std::vector<IAPBundlePtr> &bundles);

    // No own non-consumable sub-product is owned.
    static bool IsBundleValid(const IAPBundle &bundle);
    // Every required product is owned.
    static bool IsBundleRequirementsMet(const IAPBundle &bundle);
    // The fallback to switch to, or nullptr.
    IAPBundlePtr FindFallbackBundle() const;
    void UpdateInternalAvailability();

    bool ResolveReferences(const IAPProductLookup &find, std::string_view sourceName) override;

protected:
    bool ReadExtra(const nlohmann::json &object, std::string_view sourceName) override;

private:
    std::vector<IAPProductPtr> _subProducts;
    std::vector<IAPProductPtr> _requiredProducts;
    std::vector<std::weak_ptr<IAPBundle>> _fallbackBundles;
    std::weak_ptr<IAPBundle> _activeBundle;
    std::vector<std::string> _subProductIDs;
    std::vector<std::string> _requiredProductIDs;
    std::vector<std::string> _fallbackBundleIDs;
    // Guards a fallback chain that comes back to this bundle while it is being updated.
    bool _updating = false;
    mutable bool _typeGuard = false;
};

} // namespace KaltroGames::Marketing::InAppPurchase
