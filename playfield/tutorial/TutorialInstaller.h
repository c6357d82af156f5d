#pragma once
// TutorialInstaller: puts the first-play tutorial into a built gameplay screen: the tutorial's
// hints over the screen (under the trash can and the dragged piece), its faders on the screen's
// buttons that exist, and its hooks into the screen's links. Install it after every screen that
// has a button the tutorial fades.
#include <functional>

class GameplayPanel;
class SlotManagerBase;
class TutorialControlllerPanel;

class TutorialInstaller {
public:
    // currentSockets: the current normal map's sockets (none between maps).
    static TutorialControlllerPanel* Install(GameplayPanel& gameplay, std::function<SlotManagerBase*()> currentSockets);
};
