/*
 * Decides from what the player owns whether a bundle or one of its fallbacks is on offer.
 * ReadExtra stores identifiers, ResolveReferences links them, and PostInitialize then has
 * UpdateInternalAvailability make the first choice and record it as active bundle, override and
 * availability. SubProducts and the inherited reads follow that record. MarkAsDirty asks for a new
 * choice, which HandleDirtyState makes before it raises OnUpdate.
 */
#include "marketing/InAppPurchase/IAPBundle.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

// Sets a flag for the lifetime of the guard; a bundle that is already being worked on (a
// bundle inside itself, a fallback chain back to it) is not entered again.
class ReentryGuard {
public:
    explicit ReentryGuard(bool &flag) : _flag(flag), _entered(!flag) { _flag = true; }
    ~ReentryGuard() {
        // A refused guard leaves the flag set, because the outer guard still needs it.
        if (_entered) _flag = false;
    }
    bool Entered() const { return _entered; }

private:
    bool &_flag;
    bool _entered;
};

} // namespace

// On re-entry Consumable is the neutral answer: it ends the inner walk, while the outer one goes
// on to its remaining products.
ProductType IAPBundle::productType() const {
    ReentryGuard guard(_typeGuard);
    if (!guard.Entered()) return ProductType::Consumable;
    for (const IAPProductPtr &product : SubProducts()) {
        if (product != nullptr && product.get() != this && product->productType() == ProductType::NonConsumable)
            return ProductType::NonConsumable;
    }
    return ProductType::Consumable;
}

void IAPBundle::Initialize(IAPPlatformData platformData) { IAPProduct::Initialize(std::move(platformData)); }

// Returns a copy, so a caller's loop stays valid if the active bundle changes meanwhile. A
// fallback of the fallback is not followed.
std::vector<IAPProductPtr> IAPBundle::SubProducts() const {
    const IAPBundle *active = ActiveBundle();
    if (active != nullptr && active != this && !active->_subProducts.empty()) return active->_subProducts;
    return _subProducts;
}

std::vector<IAPBundlePtr> IAPBundle::FallbackBundles() const {
    std::vector<IAPBundlePtr> bundles;
    for (const auto &weak : _fallbackBundles) {
        if (IAPBundlePtr bundle = weak.lock()) bundles.push_back(std::move(bundle));
    }
    return bundles;
}

// The raw pointer keeps nothing alive, so a fallback needs another owner while the pointer is in
// use.
IAPBundle *IAPBundle::ActiveBundle() const {
    IAPBundlePtr active = _activeBundle.lock();
    return active != nullptr ? active.get() : const_cast<IAPBundle *>(this);
}

void IAPBundle::SetFallbackBundles(const std::vector<IAPBundlePtr> &bundles) {
    _fallbackBundles.assign(bundles.begin(), bundles.end());
}

// Reads _subProducts, not SubProducts, so the answer concerns the own contents even while a
// fallback is active. An empty bundle is valid.
bool IAPBundle::IsBundleValid(const IAPBundle &bundle) {
    for (const IAPProductPtr &product : bundle._subProducts) {
        if (product == nullptr || product.get() == &bundle) continue;
        if (product->productType() == ProductType::NonConsumable && product->IsPurchased()) return false;
    }
    return true;
}

bool IAPBundle::IsBundleRequirementsMet(const IAPBundle &bundle) {
    for (const IAPProductPtr &product : bundle._requiredProducts) {
        if (product != nullptr && product.get() != &bundle && !product->IsPurchased()) return false;
    }
    return true;
}

IAPBundlePtr IAPBundle::FindFallbackBundle() const {
    const std::vector<IAPBundlePtr> fallbacks = FallbackBundles();
    if (fallbacks.empty()) return nullptr;
    // What is still sellable of the own contents.
    std::vector<const IAPProduct *> sellable;
    for (const IAPProductPtr &product : _subProducts) {
        if (product == nullptr) continue;
        if (product->productType() == ProductType::Consumable || !product->IsPurchased())
            sellable.push_back(product.get());
    }
    for (const IAPBundlePtr &fallback : fallbacks) {
        if (fallback.get() == this) continue;
        // With own products A, B and C, where A is NonConsumable and owned, sellable holds two, so
        // fallbacks of two products go on to the next test.
        if (fallback->_subProducts.size() != sellable.size()) continue;
        const bool allOwn = std::all_of(
            fallback->_subProducts.begin(), fallback->_subProducts.end(), [this](const IAPProductPtr &product) {
                return std::find(_subProducts.begin(), _subProducts.end(), product) != _subProducts.end();
            });
        if (allOwn) return fallback;
    }
    // No fallback fits the contents. With an owned one as override, IsPurchased of this bundle
    // answers true as well.
    for (const IAPBundlePtr &fallback : fallbacks) {
        if (fallback.get() != this && fallback->IsPurchased()) return fallback;
    }
    return nullptr;
}

void IAPBundle::UpdateInternalAvailability() {
    ReentryGuard guard(_updating);
    if (!guard.Entered()) {
        Platform::Log::Error("IAPBundle: the fallbacks of \"" + OwnProductID() +
                             "\" come back to it; the repeat is not followed");
        return;
    }
    bool availability = false;
    if (IsBundleValid(*this)) {
        _activeBundle.reset();
        SetOverrideProductSilently(nullptr);
        availability = IsBundleRequirementsMet(*this);
    } else if (IAPBundlePtr fallback = FindFallbackBundle()) {
        _activeBundle = fallback;
        SetOverrideProductSilently(fallback);
        // The fallback's requirements count here, not those of this bundle.
        availability = IsBundleRequirementsMet(*fallback) && (IsBundleValid(*fallback) || fallback->IsPurchased());
    } else {
        _activeBundle.reset();
        // Cleared before IsPurchased is asked, because that follows the override and would
        // otherwise answer for the former fallback.
        SetOverrideProductSilently(nullptr);
        availability = IsBundleRequirementsMet(*this) && IsPurchased();
    }
    SetIsDirty(true);
    StoreInternalAvailability(availability);
}

void IAPBundle::PostInitialize() {
    // Comes first because IsPurchased and SubProducts below read the override and active bundle
    // set here.
    UpdateInternalAvailability();
    if (IsPurchased()) {
        for (const IAPProductPtr &product : SubProducts()) {
            if (product != nullptr && product.get() != this) product->SaveAsPurchased();
        }
    }
    // Saving NonConsumable contents as owned can make the bundle invalid, so the next
    // HandleDirtyState has to choose again.
    MarkAsDirty();
}

void IAPBundle::SaveAsPurchased() {
    {
        // The inner scope frees _updating before the base call, whose virtual MarkAsDirty would
        // otherwise skip the sub-products.
        ReentryGuard guard(_updating);
        if (guard.Entered()) {
            for (const IAPProductPtr &product : SubProducts()) {
                if (product != nullptr && product.get() != this) product->SaveAsPurchased();
            }
        }
    }
    IAPProduct::SaveAsPurchased();
}

void IAPBundle::MarkAsDirty() {
    ReentryGuard guard(_updating);
    if (guard.Entered()) {
        // The active list may lack own products: with own A and B and active B, this loop reaches
        // A. Marking B twice changes nothing.
        for (const IAPProductPtr &product : _subProducts) {
            if (product != nullptr && product.get() != this) product->MarkAsDirty();
        }
        for (const IAPProductPtr &product : SubProducts()) {
            if (product != nullptr && product.get() != this) product->MarkAsDirty();
        }
    }
    IAPProduct::MarkAsDirty();
}

void IAPBundle::HandleDirtyState() {
    if (!IsDirty()) return;
    // This sets the dirty flag again, so the flag is cleared after it. Clearing before OnUpdate
    // keeps a mark made by a handler for the next round.
    UpdateInternalAvailability();
    SetIsDirty(false);
    OnUpdate.Raise(this);
}

bool IAPBundle::ResolveReferences(const IAPProductLookup &find, std::string_view sourceName) {
    bool clean = IAPProduct::ResolveReferences(find, sourceName);
    std::vector<IAPProductPtr> products;
    // The call stands left of && so that it runs even when clean is already false.
    clean = ResolveIDList(_subProductIDs, "SubProducts", find, sourceName, products) && clean;
    // _subProducts holds shared pointers, so a link to itself would keep the bundle alive for
    // good.
    std::erase_if(products, [this](const IAPProductPtr &product) {
        if (product.get() != this) return false;
        Platform::Log::Error("IAPBundle: \"" + OwnProductID() + "\" names itself among its SubProducts; left out");
        return true;
    });
    _subProducts = std::move(products);
    clean = ResolveIDList(_requiredProductIDs, "RequiredProducts", find, sourceName, products) && clean;
    _requiredProducts = std::move(products);
    clean = ResolveIDList(_fallbackBundleIDs, "FallbackBundles", find, sourceName, products) && clean;
    _fallbackBundles.clear();
    for (const IAPProductPtr &product : products) {
        if (auto bundle = std::dynamic_pointer_cast<IAPBundle>(product); bundle != nullptr && bundle.get() != this) {
            _fallbackBundles.push_back(bundle);
        } else {
            Platform::Log::Error(std::string(sourceName) + ": product " + OwnProductID() +
                                 ": FallbackBundles entry \"" + product->OwnProductID() +
                                 "\" is not another bundle; it is left out");
            clean = false;
        }
    }
    return clean;
}

bool IAPBundle::ReadExtra(const nlohmann::json &object, std::string_view sourceName) {
    bool clean = ReadIDList(object, "SubProducts", _subProductIDs, sourceName);
    clean = ReadIDList(object, "RequiredProducts", _requiredProductIDs, sourceName) && clean;
    clean = ReadIDList(object, "FallbackBundles", _fallbackBundleIDs, sourceName) && clean;
    return clean;
}

} // namespace KaltroGames::Marketing::InAppPurchase
