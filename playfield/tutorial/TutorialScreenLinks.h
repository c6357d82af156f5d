#pragma once
// TutorialScreenLinks: the gameplay screen's hooks with the first-play tutorial added. Every
// hook runs the links it wraps first; the delayed show initialises and shows the tutorial, the
// screen's hide (the map left) undoes its freezes. The tutorial turns the side panel of boosts
// on and off through the wrapped links.
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class TutorialControlllerPanel;

class TutorialScreenLinks : public ForwardingScreenLinks {
public:
    TutorialScreenLinks(GameplayScreenLinks* inner, TutorialControlllerPanel* tutorial);
    ~TutorialScreenLinks() override;
    TutorialScreenLinks(const TutorialScreenLinks&) = delete;
    TutorialScreenLinks& operator=(const TutorialScreenLinks&) = delete;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, TutorialControlllerPanel* tutorial);

    void InitializeTutorial(GameManager* gameManager) override;
    void ShowTutorial() override;
    void UnloadLevel() override;

private:
    Platform::Ref<TutorialControlllerPanel> _tutorial;
};
