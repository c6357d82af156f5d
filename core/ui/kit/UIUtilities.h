#pragma once
// UIUtilities: small interface operations: the attention wobble of a watch-an-ad button,
// a pivot change that keeps a rectangle where it is and the fade of a canvas group.
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace Platform

class UIUtilities {
public:
    // An endless wobble of the button (wait 1 s, grow to 1.1, rock about the screen axis
    // -8/8/-8/8/0 degrees, shrink to 1, wait 1 s), kept after each round; none (an inactive
    // handle) for no button. It dies with the button's object.
    static Platform::SequenceHandle CreateRewardedButtonSequence(Platform::Button* button);
    // Sets the pivot and moves the rectangle so that it stays where it was on the screen
    // (rotation and scale included). Nothing for no rectangle.
    static void SetPivotWithPosition(Platform::RectTransform* rect, const Platform::Vector2& pivot);
    // A tween of the group's alpha to the value over the duration (linear until eased). A group
    // destroyed while it runs reads as alpha 0 and is no longer written.
    static Platform::TweenHandle FadeCanvasGroup(const Platform::Ref<Platform::CanvasGroup>& group, float alpha,
                                                 float duration);
};
