#pragma once
// FadingNotificationItem: one floating text of a FadingNotificationWidget. Started at a point
// with an end point, it moves along its motion curve over motionDuration seconds of game time
// while fading out (alpha = 1 - curve), then runs its completion callback and deactivates its
// object, which puts it back in its widget's pool.
#include <functional>
#include <string>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Platform

class FadingNotificationItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FadingNotificationItem)

    // The curve used when none is set: an ease-out from (0, 0) to (1, 1) (quick start,
    // gentle stop).
    static Platform::AnimationCurve DefaultMotionCurve();

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> itemText;
    Platform::Ref<Platform::Text> shadowText;           // optional: gets the same text
    Platform::AnimationCurve motionCurve = DefaultMotionCurve();
    float motionDuration = 1.5f;

    // Positions are anchored positions in the widget's rectangle.
    void StartNotification(const Platform::Vector2& startPosition, const Platform::Vector2& endPosition,
                           std::string text, std::function<void()> onComplete = {});
    // Deactivates at once without calling the completion callback.
    void Collect();
    bool IsAlive() const;

    void OnCreate() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void Apply(float progress);

    Platform::Ref<Platform::RectTransform> _rect;
    Platform::Vector2 _startPosition;
    Platform::Vector2 _endPosition;
    float _startTime = 0.f;
    bool _running = false;
    std::function<void()> _onComplete;
};
