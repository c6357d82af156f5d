#pragma once
// FaucetPipe: what a timer-driven pipe spout needs of its bendable pipe: start a bulge that
// travels to the tip, hear when it reaches the tip, the tip's place and direction, and the
// pipe's renderer. The pipe itself implements it.
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"

namespace Platform {
class MeshRenderer;
}

class FaucetPipe {
public:
    virtual ~FaucetPipe() = default;
    // A bulge with a speed and trigger distance (0: the pipe's defaults).
    virtual void DoExtrusion(float speed, float triggerDistance) = 0;
    // Raised once per bulge, when it comes within its trigger distance of the tip (at the
    // latest when it reaches the tip).
    virtual Platform::Event<>& OnExtrusionTrigger() = 0;
    // The tip's world point and the pipe's direction there; false when there is none.
    virtual bool TryGetTipPoint(Platform::Vector3& position, Platform::Vector3& direction) = 0;
    virtual Platform::MeshRenderer* PipeRenderer() = 0;
};
