#pragma once
// TutorialDragDropWidget: the tutorial's "drag from here to there" hint. A hand appears where
// the widget stands, presses down (a ring shows under its fingertip), moves to the drop target,
// lets go and fades, over and over while the widget is enabled. The target's position is taken
// when the widget is enabled: move the widget or its target, then disable and enable it again
// to restart the gesture.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
} // namespace Platform

class TutorialDragDropWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TutorialDragDropWidget)

    // The hand (its alpha through handGroup when set, else the image's colour) and the ring.
    Platform::Ref<Platform::Image> handImage;
    Platform::Ref<Platform::CanvasGroup> handGroup;
    Platform::Ref<Platform::Image> tapImage;
    // Where the hand moves to.
    Platform::Ref<Platform::SceneObject> dropTarget;
    float pauseTime = 0.5f;
    float tapAnimationTime = 0.25f;
    float moveAnimationTime = 1.5f;

    // One pass of the gesture: the pause and both taps once, and the move (negative times as 0).
    float CycleDuration() const;
    const Platform::SequenceHandle& Sequence() const { return _sequence; }
    float HandAlpha() const;
    float TapAlpha() const;

    // The default look under parent, centred and enabled: a white pointing hand whose fingertip
    // is the widget's point, with a ring under the fingertip. dropTarget is left unset.
    static TutorialDragDropWidget* Create(Platform::RectTransform& parent, float size = 180.f);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void SetHandAlpha(float alpha);
    void SetTapAlpha(float alpha);

    Platform::SequenceHandle _sequence;
};
