#pragma once
// WatchedLayoutBehaviour: the base of the interface components whose public fields or
// surroundings feed layout (layout groups, size fitters, the safe-area and banner fitters).
// Such a component gets a rectangle when made, is watched by the layout rebuilder while it is
// enabled (its LayoutInputsChanged is asked each frame), and marks its object for layout when
// it is enabled or disabled. FirstLook tells a derived class's first answer after enabling;
// PositionChanged watches the object's own position, for a fitter that places its object.
#include "platform/math/Vector3.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class WatchedLayoutBehaviour : public UiBehaviour {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // True on the first call after enabling, false after.
    bool FirstLook();
    // Whether the local position changed since the last call (true on the first look).
    bool PositionChanged();

private:
    bool _seen = false;
    Vector3 _seenPosition;
};

} // namespace Platform
