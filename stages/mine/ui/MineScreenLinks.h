#pragma once
// MineScreenLinks: the gameplay screen's hooks with the mine event's screens added (the HUD
// button, the popup and the in-stage screen). Every hook runs the links it wraps first. At the
// screen's initialisation the button, popup and in-stage screen get the scene's mine event;
// the button's request opens the popup, the popup's enter or exit starts the screen's fade into
// or out of the mine; the event's finish hides the popup. The mine overlay is the in-stage
// screen (active and shown at the end of a change into the mine, hidden at the start of a
// change away).
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class GameplayPanel;
class MineLiveEventButton;
class MineLiveEventManager;
class MineLiveEventPopup;
class MineLiveEventUIPanel;

class MineScreenLinks : public ForwardingScreenLinks {
public:
    MineScreenLinks(GameplayScreenLinks* inner, GameplayPanel* gameplay, MineLiveEventButton* button,
                    MineLiveEventPopup* popup, MineLiveEventUIPanel* stageScreen);
    ~MineScreenLinks() override;
    MineScreenLinks(const MineScreenLinks&) = delete;
    MineScreenLinks& operator=(const MineScreenLinks&) = delete;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, GameplayPanel* gameplay, MineLiveEventButton* button,
                                        MineLiveEventPopup* popup, MineLiveEventUIPanel* stageScreen);

    void InitializePanels(GameplayController& controller) override;
    void PrepareDelayedNormalLevel() override;
    void SetMineOverlayActive(bool active) override;
    void CollectOverlayNotifications() override;
    bool IsMineEventEnabled() override;
    Platform::Event<>* MinePopupRequestedEvent() override;

private:
    void Unsubscribe();

    Platform::Ref<GameplayPanel> _gameplay;
    Platform::Ref<MineLiveEventButton> _button;
    Platform::Ref<MineLiveEventPopup> _popup;
    Platform::Ref<MineLiveEventUIPanel> _stageScreen;
    Platform::Ref<MineLiveEventManager> _mine;
};
