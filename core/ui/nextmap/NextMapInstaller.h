#pragma once
// NextMapInstaller: puts the next-map task mode into a built gameplay screen: the task button
// where the next-map price button stands (the gameplay screen shows one of the two by
// NextMapBehaviourType) and the task popup over the screen (both under the trash can and the
// dragged piece), and its hooks into the screen's links. Install it before the first-play
// tutorial, which fades the task button.
#include <functional>

class GameplayPanel;
class NextMapAchievementButton;
class NextMapAchievementPopup;
class NumboAchievementManager;

class NextMapInstaller {
public:
    struct Installed {
        NextMapAchievementButton* Button = nullptr;
        NextMapAchievementPopup* Popup = nullptr;
    };
    // achievements: the scene's task manager (made when the game starts after loading).
    static Installed Install(GameplayPanel& gameplay, std::function<NumboAchievementManager*()> achievements);
};
