#pragma once
// WormholeEnterPortal: the mouth of a wormhole. Closed, it counts down
// WormholeBecomeReadyDurationAfterSwallow and then opens its two doors (0.5 s); open, it
// swallows the nearest ball within effectRange: the ball is drawn in, spinning and shrinking,
// over CaptureDuration while the doors close (from 0.2 s to 0.7 s), and is then handed on
// (OnNumboEnteredPortal) with its scale from before. The countdown runs again from the moment
// the doors started closing, so the portal can swallow again WormholeBecomeReady... seconds
// after a capture.
//
// A ball that is already held (kinematic: being swallowed, waiting in an exit, or being
// ground) is never taken; a query that finds no ball it may take leaves the portal open.
#include <functional>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Collider;
}
class NumboControllerBase;

class WormholeEnterPortal : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WormholeEnterPortal)

    static constexpr int ColliderBufferSize = 4;
    static constexpr float OpenDuration = 0.5f;
    static constexpr float CloseDelay = 0.2f;
    static constexpr float CloseDuration = 0.5f;
    static constexpr float CaptureDuration = 0.7f;

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> leftDoor;
    Platform::Ref<Platform::SceneObject> rightDoor;
    Platform::Ref<Platform::ParticleSystem> portalParticle;
    float effectRange = 2.5f;
    float doorXOffsetOnOpening = 1.f;
    int capturedNumboSpinAroundItselfCount = 5;

    // --- State.
    bool IsOpen = false;
    bool CanVacuumNumbo = false;
    bool IsInitialized = false;
    float ClosedTimer() const { return _closedTimer; }
    bool IsOpening() const { return _openSequence.IsActive(); }
    bool IsClosing() const { return _closeSequence.IsActive(); }
    // The ball being swallowed now (none between captures).
    NumboControllerBase* CapturedNumbo() const { return _captured.Get(); }

    // (ball, scale before capture)
    Platform::Event<NumboControllerBase*, Platform::Vector3> OnNumboEnteredPortal;

    WormholeEnterPortal() = default;
    WormholeEnterPortal(const WormholeEnterPortal& other);

    void Initialize();
    void ResetClosedTimer();
    void ProcessClosedTimer();
    // The doors slide open over duration (a running opening is completed first, and so is a
    // running close, which hands its ball on).
    void Open(float duration);
    // Closed at once for capturing; the doors slide back after delay over duration, then the
    // effect stops and completion runs (also when the close is cut short).
    void Close(float delay, float duration, std::function<void()> completion);
    void TryStartSwallowNumboControllerSequence();
    // The ball of the nearest collider among the first count of the buffer (a tie goes to the
    // later one) that may be taken; none when there is none.
    NumboControllerBase* GetClosestNumboController(int count);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void CompleteCapture();

    Platform::Vector3 _leftDoorLocalPosition, _rightDoorLocalPosition;
    float _closedTimer = 0.f;
    Platform::Collider* _overlappedColliders[ColliderBufferSize] = {};
    Platform::SequenceHandle _openSequence, _closeSequence;
    Platform::Ref<NumboControllerBase> _captured;
    Platform::SequenceHandle _captureSequence;
    Platform::Vector3 _capturedScale;
};
