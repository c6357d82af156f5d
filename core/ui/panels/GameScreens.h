#pragma once
// GameScreens: builds the game's whole interface in code, in the shared look (UiTheme):
// a screen-space canvas for a portrait phone screen (reference 1080 x 1920, matched by
// width) with a safe-area root; the loading screen; the gameplay screen (top HUD with the
// level text and the money, mine-money and gold counters; the merge board with its
// add-number buttons in the lower part of the screen, under the playfield; the next-map
// price button, the settings button and popup, the drag layer, the trash can, the
// notification and info widgets, the bonus-level hint and the mine stage's fade); the
// finish-success and finish-fail screens; the ad-break notice; and the UI manager, set up
// and activated last so that it catches the game manager's first state change.
#include <functional>

#include "platform/math/Vector2.h"

namespace Platform {
class Canvas;
class RectTransform;
} // namespace Platform

class AdInformerController;
class GameManager;
class GameplayPanel;
class GameplayScreenLinks;
class IAPCurrencyManager;
class LoadingPanel;
class FinishFailPanel;
class FinishSuccessPanel;
class PreviousEarningsManager;
class UIManager;
class UpgradesController;

class GameScreens {
public:
    // The scene's services the screens listen to (each may be missing).
    struct Services {
        std::function<::IAPCurrencyManager*()> GoldManager;
        PreviousEarningsManager* PreviousEarnings = nullptr;
        AdInformerController* AdInformer = nullptr;
        std::function<UpgradesController*()> Upgrades;
        GameplayScreenLinks* ScreenLinks = nullptr;
        float LoadingDuration = 3.f;
    };
    struct Built {
        Platform::Canvas* Canvas = nullptr;
        Platform::RectTransform* SafeArea = nullptr;
        UIManager* Manager = nullptr;
        LoadingPanel* Loading = nullptr;
        GameplayPanel* Gameplay = nullptr;
        FinishSuccessPanel* FinishSuccess = nullptr;
        FinishFailPanel* FinishFail = nullptr;
    };

    // The share of the screen's height, from the bottom, the merge board area takes; the
    // playfield camera is framed above it.
    static constexpr float BoardAreaHeightShare = 0.34f;
    // The HUD above the playfield (top bar and info row) ends this far below the top of the
    // screen, in canvas units (1080 wide); the playfield camera frames the map between there
    // and the board.
    static constexpr float HudTopHeight = 226.f;
    // The next-map button in the playfield's lower right corner, in canvas units.
    static constexpr Platform::Vector2 NextMapButtonSize{200.f, 140.f};

    static Built Build(GameManager& gameManager, const Services& services);
};
