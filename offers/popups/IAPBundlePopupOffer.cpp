/*
 * Builds a bundle's key and stamp list once, at construction, and tells the product offer base
 * whether the bundle may still be sold. A configuration changed later does not reach the copied
 * stamps.
 */
#include "offers/popups/IAPBundlePopupOffer.h"

#include <string>
#include <utility>
#include <variant>

#include "core/config/GameConfigs.h"
#include "offers/popups/PopupOfferConditions.h"

// The base is initialised before the members, so it copies the shared pointer before the std::move
// below empties the parameter.
IAPBundlePopupOffer::IAPBundlePopupOffer(int32_t bundleID, std::shared_ptr<IAPBundle> iapBundle,
                                         ::GameplayController* gameplayController,
                                         ::PopupOffersController* popupOffersController)
    : IAPProductPopupOfferBase(iapBundle, gameplayController, popupOffersController), _bundleID(bundleID),
      _iapBundle(std::move(iapBundle)), _key("Bundle_" + std::to_string(bundleID)),
      _showTimeArray(StampsFromConfiguration(PopupOfferConditions::Configs(), bundleID)) {}

// Bundle 3, for example, looks up "ShopBundle3PopupTimeStamps"; a field of another kind counts as
// no field.
std::vector<int> IAPBundlePopupOffer::StampsFromConfiguration(const GameConfigs& configs, int32_t bundleID) {
    const std::string name = "ShopBundle" + std::to_string(bundleID) + "PopupTimeStamps";
    const Platform::FieldInfo* field = GameConfigs::Fields().Find(name);
    if (field != nullptr && field->Kind == Platform::FieldKind::IntList) {
        const Platform::FieldValue value = GameConfigs::Fields().Get(configs, *field);
        if (const auto* stamps = std::get_if<std::vector<int>>(&value)) return *stamps;
    }
    // No stamp field for this bundle: never due.
    return {2147483647, 2147483647};
}

// IAPProductPopupOfferBase::CanBeShown calls this, so an owned bundle closes the offer there.
bool IAPBundlePopupOffer::IsEnabled() const {
    return _iapBundle != nullptr && _iapBundle->IsAvailable() && !_iapBundle->IsPurchased();
}
