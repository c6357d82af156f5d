/*
 * Passes the screen's hooks on to the wrapped links and then to the tutorial panel, if it still
 * exists. The panel in turn holds a function that calls back into this object, so the two must be
 * parted before either is replaced.
 */
#include "playfield/tutorial/TutorialScreenLinks.h"

#include <memory>

#include "playfield/tutorial/TutorialControlllerPanel.h"

TutorialScreenLinks::TutorialScreenLinks(GameplayScreenLinks* inner, TutorialControlllerPanel* tutorial)
    : ForwardingScreenLinks(inner), _tutorial(tutorial) {
    // The qualified call goes straight to the forwarding base, past any override in this class.
    if (tutorial != nullptr)
        tutorial->setExtraSidePanelActive = [this](bool active) { ForwardingScreenLinks::SetSidePanelActive(active); };
}

TutorialScreenLinks::~TutorialScreenLinks() {
    // The function captures this object and would dangle if the panel outlived it.
    if (TutorialControlllerPanel* tutorial = _tutorial.Get()) tutorial->setExtraSidePanelActive = nullptr;
}

GameplayScreenLinks* TutorialScreenLinks::Install(GameplayScreenLinks* inner, TutorialControlllerPanel* tutorial) {
    static std::unique_ptr<TutorialScreenLinks> installed;
    installed.reset(); // the old links let go of their panel before the new ones take it
    // Built before the reset, the new links would lose their function to the old destructor when
    // both use the same panel.
    installed = std::make_unique<TutorialScreenLinks>(inner, tutorial);
    return installed.get();
}

void TutorialScreenLinks::InitializeTutorial(GameManager* gameManager) {
    ForwardingScreenLinks::InitializeTutorial(gameManager);
    if (TutorialControlllerPanel* tutorial = _tutorial.Get()) tutorial->Initialize(gameManager);
}

void TutorialScreenLinks::ShowTutorial() {
    ForwardingScreenLinks::ShowTutorial();
    if (TutorialControlllerPanel* tutorial = _tutorial.Get()) tutorial->ShowTutorial();
}

void TutorialScreenLinks::UnloadLevel() {
    ForwardingScreenLinks::UnloadLevel();
    if (TutorialControlllerPanel* tutorial = _tutorial.Get()) tutorial->LeaveLevel();
}
