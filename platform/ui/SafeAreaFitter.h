#pragma once
// SafeAreaFitter: fits its rectangle to the screen's safe area (the part not covered by a
// notch or rounded corners), by anchors, in the layout pass. Put it on a full-screen child
// of a screen-space canvas and build the screen inside it.
#include "platform/math/Vector3.h"
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/WatchedLayoutBehaviour.h"

namespace Platform {

class SafeAreaFitter : public WatchedLayoutBehaviour, public ILayoutSelfController {
public:
    PLATFORM_CLONEABLE(SafeAreaFitter)

    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override {}
    void Apply();
    // The screen and its safe area are watched by the layout (LayoutRebuilder); the fitter
    // itself watches its own position, which it sets (a move from outside is put back).
    bool LayoutInputsChanged() override;
};

} // namespace Platform
