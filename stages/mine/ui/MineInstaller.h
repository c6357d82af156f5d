#pragma once
// MineInstaller: puts the mine event's screens into a built gameplay screen: the HUD button at
// the playfield's top right, the popup over the screen, and the in-stage screen over the
// board's area (all under the trash can and the dragged piece); the button and popup as the
// gameplay screen's mine button and popup, and the mine's hooks into the screen's links.
// Install it before the first-play tutorial, like the other screens of the gameplay screen.
class GameplayPanel;
class LiveEventManagerBase;
class MineLiveEventButton;
class MineLiveEventPopup;
class MineLiveEventUIPanel;

class MineInstaller {
public:
    struct Installed {
        MineLiveEventButton* Button = nullptr;
        MineLiveEventPopup* Popup = nullptr;
        MineLiveEventUIPanel* StageScreen = nullptr;
    };
    // mineEvent: the scene's mine event (none: the screens stay hidden; the popup and button
    // find it at the screen's initialisation when it is there by then).
    static Installed Install(GameplayPanel& gameplay, LiveEventManagerBase* mineEvent);
};
