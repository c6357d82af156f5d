/*
 * Builds the wheel HUD and its tutorial on the gameplay screen, then hooks both into the screen's
 * links. The HUD comes first because the tutorial keeps a pointer to it, and the links come last
 * because they take both panels and the stage manager.
 */
#include "stages/wheel/ui/WheelInstaller.h"

#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/GameplayScreenLinks.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/UITrashCan.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/WheelScreenLinks.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"

using namespace Platform;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel;

WheelInstaller::Installed WheelInstaller::Install(GameplayPanel& gameplay, WheelSystemManager* manager) {
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    Installed installed;

    installed.Hud = WheelSystemUIPanel::Create(screen);
    installed.Hud->WheelSystemManager = manager;
    gameplay.PutWithHud(installed.Hud->Object());

    // The tutorial's hints over the HUD.
    installed.Tutorial = WheelTutorialControllerPanel::Create(screen);
    installed.Tutorial->wheelSystemManager = manager;
    installed.Tutorial->wheelSystemUiPanel = installed.Hud;
    // The side panel of boosts through the screen's links as they are when the tutorial runs
    // (screens installed later wrap these).
    const Ref<GameplayPanel> gameplayRef(&gameplay);
    // Holds a Ref and looks the panel up on each call, so a call after the panel is gone, or while
    // it has no links, does nothing.
    installed.Tutorial->setExtraSidePanelActive = [gameplayRef](bool active) {
        if (GameplayPanel* panel = gameplayRef.Get(); panel != nullptr && panel->screenLinks != nullptr)
            panel->screenLinks->SetSidePanelActive(active);
    };
    gameplay.PutWithHud(installed.Tutorial->Object());

    // The links already in place are passed in before the member is replaced, so the wheel's links
    // can build on them.
    gameplay.screenLinks =
        WheelScreenLinks::Install(gameplay.screenLinks, installed.Hud, installed.Tutorial, manager);
    return installed;
}
