#pragma once
// OffersInstaller: puts the popup offers and the side panel of boosts into a built gameplay
// screen: one main popup panel per display style over everything but the settings popup (only
// the preferred one is used), the side panel at the playfield's left edge, and the offers'
// hooks into the screen's links. Install it before the first-play tutorial, like the other
// screens of the gameplay screen.
#include <vector>

class ExtrasSidePanel;
class GameplayPanel;
class PopupOffersController;
class PopupOffersMainPanel;

class OffersInstaller {
public:
    struct Installed {
        std::vector<PopupOffersMainPanel*> MainPanels;
        ExtrasSidePanel* SidePanel = nullptr;
    };
    // popupOffers: the scene's popup offers controller (none: nothing is ever shown).
    static Installed Install(GameplayPanel& gameplay, PopupOffersController* popupOffers);
};
