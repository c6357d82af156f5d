#pragma once
// WheelScreenLinks: the gameplay screen's hooks with the wheel stage's screens added (the HUD and
// the step tutorial). Every hook runs the links it wraps first. At the screen's initialisation
// the HUD gets the scene's wheel stage and starts hidden; the wheel overlay is the HUD (shown,
// then OnShown, at the end of a change into the stage; hidden at the start of a change away);
// money changes and the map's end go to the HUD; the four wheel-tutorial hooks go to the
// tutorial panel, whose completion ends the HUD's tutorial mode.
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class WheelSystemUIPanel;

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
class WheelTutorialControllerPanel;
} // namespace Kaltro::Tallix::WheelSystem

class WheelScreenLinks : public ForwardingScreenLinks {
public:
    WheelScreenLinks(GameplayScreenLinks* inner, WheelSystemUIPanel* hud,
                     Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel* tutorial,
                     Kaltro::Tallix::WheelSystem::WheelSystemManager* manager);
    WheelScreenLinks(const WheelScreenLinks&) = delete;
    WheelScreenLinks& operator=(const WheelScreenLinks&) = delete;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, WheelSystemUIPanel* hud,
                                        Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel* tutorial,
                                        Kaltro::Tallix::WheelSystem::WheelSystemManager* manager);

    void InitializePanels(GameplayController& controller) override;
    void SetWheelOverlayActive(bool active) override;
    void MainPlayerCurrencyUpdated(int total) override;
    void UnloadLevel() override;
    bool IsWheelSystemEnabled() override;
    void InitializeWheelTutorial(GameManager* gameManager) override;
    Platform::Event<>* WheelTutorialCompletedEvent() override;
    void ShowWheelTutorial() override;
    void SetIsWheelTutorialActive(bool active) override;

private:
    Platform::Ref<WheelSystemUIPanel> _hud;
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel> _tutorial;
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> _manager;
};
