#include "offers/panels/OffersInstaller.h"

#include "core/ui/panels/GameplayPanel.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shoppanel/QuickBundleShopButton.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "offers/panels/OffersScreenLinks.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "offers/popups/PopupOffersController.h"
#include "offers/sidepanel/ExtrasSidePanel.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

OffersInstaller::Installed OffersInstaller::Install(GameplayPanel& gameplay, PopupOffersController* popupOffers) {
    Installed installed;
    // One bundle panel per catalogue bundle, with the ids the controller gives its bundle offers.
    std::vector<int> bundleIDs;
    const GameIAPManager* catalogue = popupOffers != nullptr && popupOffers->gameIAPManager
                                          ? popupOffers->gameIAPManager.Get()
                                          : GameIAPManager::Instance;
    if (catalogue != nullptr)
        for (size_t i = 0; i < catalogue->bundleProducts.size(); ++i)
            if (catalogue->bundleProducts[i]) bundleIDs.push_back(static_cast<int>(i) + 1);

    // The side panel at the playfield's edge (its own factory places it under the trash can).
    installed.SidePanel = ExtrasSidePanel::Create(gameplay);

    // The popups over everything but the settings popup, one main panel per display style.
    for (int style = 0; style < PopupOffersMainPanel::DisplayStyleCount; ++style) {
        int siblingIndex = -1;
        Platform::RectTransform& parent = FullScreenPanelLayout::PanelParent(gameplay, siblingIndex);
        PopupOffersMainPanel* main = PopupOffersMainPanel::Create(parent, static_cast<PopupDisplayStyle>(style), bundleIDs);
        if (siblingIndex >= 0) main->GetTransform().SetSiblingIndex(siblingIndex);
        installed.MainPanels.push_back(main);
    }

    std::vector<QuickBundleShopButton*> quick;
    for (const auto& ref : gameplay.quickBundleShopButtons)
        if (Platform::Button* button = ref.Get())
            if (auto* bundleButton = button->GetComponentInParent<QuickBundleShopButton>()) quick.push_back(bundleButton);
    gameplay.screenLinks = OffersScreenLinks::Install(gameplay.screenLinks, &gameplay, installed.MainPanels,
                                                      installed.SidePanel, popupOffers, std::move(quick));
    return installed;
}
