#pragma once
// SafeAreaFitter: fits its rectangle to the screen's safe area (the part not covered by a
// notch or rounded corners), by anchors, in the layout pass. Put it on a full-screen child
// of a screen-space canvas and build the screen inside it.
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class SafeAreaFitter : public UiBehaviour, public ILayoutSelfController {
public:
    PLATFORM_CLONEABLE(SafeAreaFitter)

    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override {}
    void Apply();
    void OnCreate() override;
};

} // namespace Platform
