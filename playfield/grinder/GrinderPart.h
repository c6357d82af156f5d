#pragma once
// GrinderPart: a rotating piece of a grinder; it turns endlessly (one turn per 2 s).
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

class GrinderPart : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GrinderPart)

    static constexpr float TurnSeconds = 2.f;

    bool reverseRotation = false;
    Platform::TweenHandle Sequence;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // The tween id of the rotation (0: none).
    virtual int RotationTweenId() const { return 0; }
    void StartRotation();
};
