#pragma once
// TweenHandle: the game's handle to a tween (or to any sequence, which converts to it).
// Safe to keep after the tween is gone: see TweenControls.
#include "platform/tween/TweenControls.h"

namespace Platform {

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenKey key) : TweenControls<TweenHandle>(key) {}

    // Plays from the given value to the current one instead (relative: from current +
    // value). The start is shown at once. Only before the tween starts and before it goes
    // into a sequence; not for punches, shakes and axis-add rotations.
    TweenHandle From(bool relative = false);
};

} // namespace Platform
