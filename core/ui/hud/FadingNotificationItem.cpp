/*
 * Moves a text along a line while fading it out, then calls back and deactivates its object.
 * StartNotification stores the flight and shows its first pose, OnFrame advances it on game time
 * through motionCurve, and Collect ends it early. _running gates the frame work, while IsAlive
 * looks at the object's active flag instead.
 */
#include "core/ui/hud/FadingNotificationItem.h"

#include <utility>

#include "platform/math/Mathf.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

Platform::AnimationCurve FadingNotificationItem::DefaultMotionCurve() {
    // Slope 2 at the start and 0 at the end: v = 2t - t^2.
    return Platform::AnimationCurve({Platform::Keyframe(0.f, 0.f, 2.f, 2.f), Platform::Keyframe(1.f, 1.f, 0.f, 0.f)});
}

void FadingNotificationItem::OnCreate() { _rect = &Platform::RectTransform::Of(Object()); }

void FadingNotificationItem::StartNotification(const Platform::Vector2& startPosition,
                                               const Platform::Vector2& endPosition, std::string text,
                                               std::function<void()> onComplete) {
    // Looked up again because a start may come before OnCreate, or after OnCloned has reset the
    // reference.
    if (!_rect) _rect = &Platform::RectTransform::Of(Object());
    // The shadow copies the string first, since the label's line may move it away.
    if (Platform::Text* shadow = shadowText.Get()) shadow->SetText(text);
    if (Platform::Text* label = itemText.Get()) label->SetText(std::move(text));
    _startTime = Platform::Time::GameTime();
    _startPosition = startPosition;
    _endPosition = endPosition;
    _onComplete = std::move(onComplete);
    _running = true;
    // Shows the start pose at once, so the previous flight's faded end pose does not linger until
    // the next frame.
    Apply(0.f);
}

void FadingNotificationItem::Apply(float progress) {
    // One progress value drives both: at 0.75 the alpha is 0.25 and three quarters of the way is
    // done.
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->Alpha = 1.f - progress;
    if (Platform::RectTransform* rect = _rect.Get())
        rect->SetAnchoredPosition(_startPosition + (_endPosition - _startPosition) * progress);
}

void FadingNotificationItem::OnFrame() {
    if (!_running) return;
    const float elapsed = Platform::Time::GameTime() - _startTime;
    // A duration of 0 or less jumps to the end and avoids the division.
    const float t = motionDuration > 0.f ? Platform::Mathf::Clamp01(elapsed / motionDuration) : 1.f;
    // Clamped again because a curve may overshoot 0..1, which would carry the item past its end
    // points.
    Apply(Platform::Mathf::Clamp01(motionCurve.Evaluate(t)));
    if (elapsed <= motionDuration) return;
    _running = false;
    // Taken out first: the callback may start this item's next text elsewhere.
    std::function<void()> onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (onComplete) onComplete();
    Object().SetActive(false);
}

void FadingNotificationItem::Collect() {
    _running = false;
    // The pending callback is dropped without being called.
    _onComplete = nullptr;
    Object().SetActive(false);
}

bool FadingNotificationItem::IsAlive() const { return Object().ActiveSelf(); }

void FadingNotificationItem::OnCloned(const Platform::CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(itemText);
    context.Remap(shadowText);
    // Cleared so that the copy looks up its own rectangle; a copy taken in mid-flight starts idle.
    _rect.Reset();
    _running = false;
    _onComplete = nullptr;
}
