#pragma once
// TutorialTapWidget: the tutorial's "tap here" hint: a hand that presses down and a ring
// that pops out from under it and fades, repeating after a pause while enabled.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/ui/Image.h"

namespace Sorvel::UI::Widgets {

class TutorialTapWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TutorialTapWidget)

    Platform::Ref<Platform::Image> HandImage;
    Platform::Ref<Platform::Image> TapImage;
    float PauseTime = 1.5f;      // between taps
    float AnimationTime = 0.5f;  // of one tap

    // Builds the default look: a hand (a white circle) and a ring, centred on the parent.
    static TutorialTapWidget* Create(Platform::RectTransform& parent, float size = 160.f);

    const Platform::SequenceHandle& Sequence() const { return _sequence; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void SetTapAlpha(float alpha);

    Platform::SequenceHandle _sequence;
};

} // namespace Sorvel::UI::Widgets
