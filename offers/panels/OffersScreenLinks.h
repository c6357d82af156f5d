#pragma once
// OffersScreenLinks: the gameplay screen's hooks with the popup offers and the side panel of
// boosts added. One frame after the screen's initialisation the side panel and the main popup
// panel of the preferred display style are initialised (the other styles' panels stay hidden);
// a claimed close asks the side panel to start a boost popup's boost, and a bundle popup's
// first close reveals its quick-bundle button (shop on, Numbo stage), whose tap shows that
// bundle's popup. Every hook runs the links it wraps first.
#include <vector>

#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class ExtrasSidePanel;
class GameplayPanel;
class IAPBundlePopupOfferPanel;
class PopupOfferPanelBase;
class PopupOffersController;
class PopupOffersMainPanel;
class QuickBundleShopButton;

class OffersScreenLinks : public ForwardingScreenLinks {
public:
    OffersScreenLinks(GameplayScreenLinks* inner, GameplayPanel* gameplay, std::vector<PopupOffersMainPanel*> mainPanels,
                      ExtrasSidePanel* sidePanel, PopupOffersController* popupOffers,
                      std::vector<QuickBundleShopButton*> quickBundleButtons);
    ~OffersScreenLinks() override;
    OffersScreenLinks(const OffersScreenLinks&) = delete;
    OffersScreenLinks& operator=(const OffersScreenLinks&) = delete;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, GameplayPanel* gameplay,
                                        std::vector<PopupOffersMainPanel*> mainPanels, ExtrasSidePanel* sidePanel,
                                        PopupOffersController* popupOffers,
                                        std::vector<QuickBundleShopButton*> quickBundleButtons);

    // The index PreferredPopupDisplayStyle picks among count main panels (limited to 0 .. count - 1).
    static int DisplayStyleIndex(int preferred, int count);
    // The main panel in use (none before the delayed initialisation).
    PopupOffersMainPanel* ActiveMainPanel() const { return _active.Get(); }

    void InitializeSidePanelAndOffers(GameplayController& controller) override;
    void PrepareDelayedNormalLevel() override;
    void SetSidePanelActive(bool active) override;

private:
    void MainPanel_OnPanelClosed(PopupOfferPanelBase* panel, bool claimed);
    void MainPanel_OnBundlePopupOfferShown(int bundleID);
    void RevealQuickBundleButton(int bundleID);
    void Unsubscribe();

    Platform::Ref<GameplayPanel> _gameplay;
    std::vector<Platform::Ref<PopupOffersMainPanel>> _mainPanels;
    Platform::Ref<ExtrasSidePanel> _sidePanel;
    Platform::Ref<PopupOffersController> _popupOffers;
    std::vector<Platform::Ref<QuickBundleShopButton>> _quickBundleButtons;
    Platform::Ref<PopupOffersMainPanel> _active;
};
