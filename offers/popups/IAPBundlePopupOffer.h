#pragma once
// IAPBundlePopupOffer: the time-based offer of one catalogue bundle, key "Bundle_{id}" (ids
// from 1 in catalogue order). Its stamps are the configuration's integer-list field
// "ShopBundle{id}PopupTimeStamps", found by name in the configuration's field table; a bundle
// without such a field keeps two stamps of 2147483647 and is never offered by the clock (its
// panel can still be opened elsewhere, and a declined show comes back through the missed-offer
// pick). Its panel buys the bundle and the catalogue grants it, so the close does nothing here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "marketing/InAppPurchase/IAPBundle.h"
#include "offers/popups/IAPProductPopupOfferBase.h"

struct GameConfigs;

class IAPBundlePopupOffer : public IAPProductPopupOfferBase {
public:
    using IAPBundle = KaltroGames::Marketing::InAppPurchase::IAPBundle;

    IAPBundlePopupOffer(int32_t bundleID, std::shared_ptr<IAPBundle> iapBundle, ::GameplayController* gameplayController,
                        ::PopupOffersController* popupOffersController);

    int32_t BundleID() const { return _bundleID; }
    const std::shared_ptr<IAPBundle>& Bundle() const { return _iapBundle; }

    std::string_view Key() const override { return _key; }
    bool IsTimeBased() const override { return true; }
    std::span<const int> PopupShowTimeArray() const override { return _showTimeArray; }
    // The bundle is available and not owned.
    bool IsEnabled() const override;

    // The stamps of bundle id in a configuration: its "ShopBundle{id}PopupTimeStamps" list, or
    // two stamps of 2147483647 when it has no such integer-list field.
    static std::vector<int> StampsFromConfiguration(const GameConfigs& configs, int32_t bundleID);

private:
    int32_t _bundleID = 0;
    std::shared_ptr<IAPBundle> _iapBundle;
    std::string _key;
    std::vector<int> _showTimeArray;
};
