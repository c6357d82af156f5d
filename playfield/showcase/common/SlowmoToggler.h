#pragma once
// SlowmoToggler: slow motion for the showcase scenes. Slowmo(true) runs game time at a quarter
// of its speed, Slowmo(false) at full speed; it works under the time-scale holds (a hold still
// stops time, and releasing the last one returns to the slow or normal speed). Bound to the
// "SLOW-MO" toggle every showcase scene gets on its gameplay screen.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayPanel;
class ImageToggle;

class SlowmoToggler : public Platform::Component {
public:
    static constexpr float SlowTimeScale = 0.25f;

    // Slow motion on (time scale 0.25) or off (1), unless a hold stops time.
    void Slowmo(bool on);
    bool IsSlowmo() const { return _on; }

    // Builds the labelled "SLOW-MO" toggle in the upper left corner of the gameplay screen, under
    // the HUD's info row (clear of the money counter) with a SlowmoToggler bound to it. Null panel: the toggler alone on
    // an object of its own. Returns the toggler; a screen that has one already keeps it (the
    // game scene gives every showcase one, so a builder's own call changes nothing).
    static SlowmoToggler* CreateToggle(GameplayPanel* gameplay);

    void OnDestroy() override;

private:
    bool _on = false;
};
