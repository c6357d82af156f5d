#include "playfield/field/WormholeEnterPortal.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/field/WormholeExitPortal.h"

using namespace Platform;

namespace {
// A door slides to its place (local position) with the doors' ease.
TweenHandle SlideDoor(SceneObject& door, const Vector3& localTarget, float duration) {
    return Tweens::LocalMove(door.GetTransform(), localTarget, duration).SetEase(Ease::InSine);
}

// A ball the portal may take: in play, free (not being swallowed, waiting in an exit or being
// ground, all of which hold it kinematic).
bool MayTake(const NumboControllerBase* ball) {
    if (!WormholeExitPortal::IsInPlay(ball) || !ball->IsInitialized || ball->IsMoneyAdded()) return false;
    const Rigidbody* body = ball->numboRigidBody.Get();
    return body == nullptr || !body->IsKinematic();
}
} // namespace

WormholeEnterPortal::WormholeEnterPortal(const WormholeEnterPortal& other)
    : Component(other), leftDoor(other.leftDoor), rightDoor(other.rightDoor), portalParticle(other.portalParticle),
      effectRange(other.effectRange), doorXOffsetOnOpening(other.doorXOffsetOnOpening),
      capturedNumboSpinAroundItselfCount(other.capturedNumboSpinAroundItselfCount) {}

void WormholeEnterPortal::OnCloned(const CloneContext& context) {
    context.Remap(leftDoor);
    context.Remap(rightDoor);
    context.Remap(portalParticle);
}

void WormholeEnterPortal::OnStart() {
    if (!IsOpen)
        if (ParticleSystem* effect = portalParticle.Get()) effect->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void WormholeEnterPortal::Initialize() {
    if (SceneObject* door = leftDoor.Get()) _leftDoorLocalPosition = door->GetTransform().LocalPosition();
    if (SceneObject* door = rightDoor.Get()) _rightDoorLocalPosition = door->GetTransform().LocalPosition();
    for (Collider*& c : _overlappedColliders) c = nullptr;
    ResetClosedTimer();
    IsOpen = false;
    CanVacuumNumbo = false;
    if (ParticleSystem* effect = portalParticle.Get()) effect->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    IsInitialized = true;
}

void WormholeEnterPortal::ResetClosedTimer() { _closedTimer = GameConfigs::Current().WormholeBecomeReadyDurationAfterSwallow; }

void WormholeEnterPortal::OnFrame() {
    if (!IsInitialized) return;
    ProcessClosedTimer();
    TryStartSwallowNumboControllerSequence();
}

void WormholeEnterPortal::ProcessClosedTimer() {
    if (IsOpen) return;
    // Runs on while the doors open (they are not open yet): it stands where the opening left it.
    _closedTimer -= Time::Delta();
    if (_closedTimer > 0.f) return;
    Open(OpenDuration);
    ResetClosedTimer();
}

void WormholeEnterPortal::Open(float duration) {
    // A close still under way hands its ball on first; an opening under way ends at once.
    if (_closeSequence.IsActive()) _closeSequence.Complete();
    if (_openSequence.IsActive()) _openSequence.Complete();
    Ref<WormholeEnterPortal> self(this);
    SequenceHandle sequence = Tweens::NewSequence();
    // Each door slides along its own X axis out of the way (from its closed place, so that no
    // opening ever carries a door further out).
    if (SceneObject* door = leftDoor.Get())
        sequence.Insert(0.f, SlideDoor(*door, _leftDoorLocalPosition + door->GetTransform().LocalRotation() *
                                                                          Vector3(-doorXOffsetOnOpening, 0.f, 0.f),
                                       duration));
    if (SceneObject* door = rightDoor.Get())
        sequence.Insert(0.f, SlideDoor(*door, _rightDoorLocalPosition + door->GetTransform().LocalRotation() *
                                                                           Vector3(doorXOffsetOnOpening, 0.f, 0.f),
                                       duration));
    if (leftDoor.Get() == nullptr && rightDoor.Get() == nullptr) sequence.AppendInterval(duration);
    sequence.OnStart([self] {
        if (WormholeEnterPortal* portal = self.Get())
            if (ParticleSystem* effect = portal->portalParticle.Get()) effect->Play(true);
    });
    sequence.OnComplete([self] {
        if (WormholeEnterPortal* portal = self.Get()) {
            portal->IsOpen = true;
            portal->CanVacuumNumbo = true;
        }
    });
    sequence.SetLink(&Object());
    _openSequence = sequence;
}

void WormholeEnterPortal::Close(float delay, float duration, std::function<void()> completion) {
    IsOpen = false;
    CanVacuumNumbo = false;
    if (_closeSequence.IsActive()) _closeSequence.Complete();
    Ref<WormholeEnterPortal> self(this);
    // The completion runs once: when the doors are shut, or when the close is cut short (so a
    // swallowed ball is never left waiting at the portal).
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay);
    if (SceneObject* door = leftDoor.Get()) sequence.Insert(delay, SlideDoor(*door, _leftDoorLocalPosition, duration));
    if (SceneObject* door = rightDoor.Get()) sequence.Insert(delay, SlideDoor(*door, _rightDoorLocalPosition, duration));
    if (leftDoor.Get() == nullptr && rightDoor.Get() == nullptr) sequence.AppendInterval(duration);
    sequence.OnComplete([self] {
        if (WormholeEnterPortal* portal = self.Get())
            if (ParticleSystem* effect = portal->portalParticle.Get()) effect->Stop(true);
    });
    sequence.OnKill([pending] {
        if (!*pending) return;
        std::function<void()> run = std::move(*pending);
        *pending = nullptr;
        run();
    });
    sequence.SetLink(&Object());
    _closeSequence = sequence;
}

void WormholeEnterPortal::TryStartSwallowNumboControllerSequence() {
    if (!CanVacuumNumbo) return;
    const Vector3 centre = GetTransform().Position();
    const int count = Physics::OverlapSphereNonAlloc(centre, effectRange, _overlappedColliders, ColliderBufferSize,
                                                     Layers::Mask(TagsAndLayers::NumboControllerLayerIndex()),
                                                     QueryTriggers::Collide);
    if (count <= 0) return;
    NumboControllerBase* ball = GetClosestNumboController(count);
    if (ball == nullptr) return; // nothing it may take: open and capturing still
    CanVacuumNumbo = false;
    _captured = Ref<NumboControllerBase>(ball);
    _captureSequence = ball->DragInto(centre, capturedNumboSpinAroundItselfCount, CaptureDuration, _capturedScale);
    Ref<WormholeEnterPortal> self(this);
    Close(CloseDelay, CloseDuration, [self] {
        if (WormholeEnterPortal* portal = self.Get()) portal->CompleteCapture();
    });
}

NumboControllerBase* WormholeEnterPortal::GetClosestNumboController(int count) {
    const Vector3 centre = GetTransform().Position();
    NumboControllerBase* best = nullptr;
    float bestDistance = 0.f;
    const int n = count < ColliderBufferSize ? count : ColliderBufferSize;
    for (int i = 0; i < n; ++i) {
        Collider* collider = _overlappedColliders[i];
        if (collider == nullptr) continue;
        NumboControllerBase* ball = collider->Object().GetComponentInParent<NumboControllerBase>();
        if (!MayTake(ball)) continue;
        const float distance = (collider->GetTransform().Position() - centre).SqrMagnitude();
        // Less or equal: a tie goes to the later collider.
        if (best == nullptr || distance <= bestDistance) {
            best = ball;
            bestDistance = distance;
        }
    }
    return best;
}

void WormholeEnterPortal::CompleteCapture() {
    NumboControllerBase* ball = _captured.Get();
    const Vector3 scale = _capturedScale;
    _captured.Reset();
    // The ball sits at the portal, shrunk, before it is handed on.
    if (_captureSequence.IsActive()) _captureSequence.Complete();
    _captureSequence = SequenceHandle();
    if (!WormholeExitPortal::IsInPlay(ball)) return;
    if (OnNumboEnteredPortal.HasSubscribers() && !IsDestroyed())
        OnNumboEnteredPortal.Raise(ball, scale);
    else
        // Nowhere to go: let go where it is.
        WormholeExitPortal::ReleaseNumbo(*ball, scale, GetTransform().Position(), Vector3::Zero());
}

void WormholeEnterPortal::OnDestroy() {
    _openSequence.Kill();
    _closeSequence.Kill();
    OnNumboEnteredPortal.Clear();
}
