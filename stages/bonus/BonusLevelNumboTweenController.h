#pragma once
// BonusLevelNumboTweenController: the shrink of a bonus map object when the player's number
// takes it: a scale tween down to nearly nothing. The tween ends with its object (it is
// linked to it and killed when the controller is destroyed), and KillShrink stops it, so a
// restored object never vanishes later.
#include <functional>

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

class BonusLevelNumboTweenController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BonusLevelNumboTweenController)

    static constexpr float ShrunkScale = 0.005f;

    float shrinkDuration = 0.25f;
    Platform::Ease shrinkEase = Platform::Ease::InBack;

    // Scales the object to 0.005 in every axis over shrinkDuration; onComplete (when given)
    // once it has shrunk. A running shrink is replaced.
    void ShrinkAndDisappear(std::function<void()> onComplete = {});
    // Stops a running shrink without its completion.
    void KillShrink();
    bool IsShrinking() const { return _scaleTween.IsActive(); }

    void OnDestroy() override;
    // A copy runs no shrink of the original's.
    void OnCloned(const Platform::CloneContext&) override { _scaleTween = Platform::TweenHandle(); }

private:
    Platform::TweenHandle _scaleTween;
};
