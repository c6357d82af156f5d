#pragma once
// WheelInstaller: puts the wheel stage's screens into a built gameplay screen: the HUD (under
// the trash can and the dragged piece) and the step tutorial over it, the locked areas' screens
// of the stage, and the wheel hooks into the screen's links. Install it before the first-play
// tutorial, like the other screens of the gameplay screen.
class GameplayPanel;
class WheelSystemUIPanel;

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
class WheelTutorialControllerPanel;
} // namespace Kaltro::Tallix::WheelSystem

class WheelInstaller {
public:
    struct Installed {
        WheelSystemUIPanel* Hud = nullptr;
        Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel* Tutorial = nullptr;
    };
    // manager: the scene's wheel stage (none: the HUD stays hidden and the stage's hooks answer
    // neutrally).
    static Installed Install(GameplayPanel& gameplay, Kaltro::Tallix::WheelSystem::WheelSystemManager* manager);
};
