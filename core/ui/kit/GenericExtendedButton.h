#pragma once
// GenericExtendedButton: a GenericButton that also runs the toolkit's own transition
// (colour tint or sprite swap) and shows DeactiveImage only while it is disabled. Its press
// scale eases in game time, so it holds still while the game's time scale is 0.
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

#include "core/ui/kit/GenericButton.h"

class GenericExtendedButton : public GenericButton {
public:
    PLATFORM_CLONEABLE(GenericExtendedButton)

    // Shown only in the Disabled state (hidden at creation).
    Platform::Ref<Platform::Image> DeactiveImage;

    void OnCreate() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void RunStateTransition(Platform::SelectionState state, bool instant) override;
    float FrameDelta() const override;
};
