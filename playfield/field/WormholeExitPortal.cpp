/*
 * Throws queued balls out of a wormhole exit, one at a time. AssignToQueue stores a ball with its
 * scale in a ring buffer; OnFrame takes the oldest one and opens the cap, the end of the opening
 * throws the ball, and Close turns the cap back. IsPlayingTween spans that whole cycle and holds
 * OnFrame off until the exit is idle. ReleaseNumbo is the shared last step that puts a held ball
 * back into play, and it needs nothing from an exit.
 */
#include "playfield/field/WormholeExitPortal.h"

#include <cmath>
#include <memory>

#include "core/config/GameConfigs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"

using namespace Platform;

namespace {
constexpr float RadToDeg = 57.29578f;
constexpr float DegToRad = 1.f / RadToDeg;

// A cap turn: the cap's local rotation from where it is to target (none: the time alone).
TweenHandle TurnCap(const Ref<SceneObject>& cap, const Quaternion& target, float duration) {
    // The cap is held by reference and looked up at each step, so a cap destroyed in mid-turn does
    // no harm and the tween still runs its time.
    return Tweens::To(
        [cap]() { return cap.Get() != nullptr ? cap->GetTransform().LocalRotation() : Quaternion::Identity(); },
        [cap](Quaternion q) {
            if (SceneObject* o = cap.Get()) o->GetTransform().SetLocalRotation(q);
        },
        target, duration);
}
} // namespace

// Takes over the scene settings alone. The queue and the running tweens stay with the source, so
// no ball can be thrown by two exits.
WormholeExitPortal::WormholeExitPortal(const WormholeExitPortal& other)
    : Component(other), ventCapTransform(other.ventCapTransform), spawnPoint(other.spawnPoint),
      particleSystem(other.particleSystem), angle(other.angle) {}

void WormholeExitPortal::OnCloned(const CloneContext& context) {
    context.Remap(ventCapTransform);
    context.Remap(spawnPoint);
    context.Remap(particleSystem);
}

bool WormholeExitPortal::IsInPlay(const NumboControllerBase* ball) {
    return ball != nullptr && !ball->IsDestroyed() && !ball->Object().IsDestroyed() && !ball->IsDestroyRaised();
}

void WormholeExitPortal::Initialize() {
    _throwPower = GameConfigs::Current().WormholeThrowPower;
    // Refilling the ring drops whatever was still waiting in it.
    _numboDatas.assign(InitialQueueCapacity, NumboData{});
    _head = 0;
    _count = 0;
    // Must be read while the cap is shut, because both Open and Close work from this rotation.
    if (SceneObject* cap = ventCapTransform.Get()) _originalVentCapLocalQuaternion = cap->GetTransform().LocalRotation();
    // The cone is centred on the exit's up axis turned half a turn, in the playfield plane.
    const Vector3 up = GetTransform().Up();
    // Gives the cone's lower edge in degrees. With up = (0, 1) the centre is -90, so an angle of
    // 60 starts at -120 and reaches to -60.
    _angleStart = std::atan2(-up.y, -up.x) * RadToDeg - angle * 0.5f;
    IsPlayingTween = false;
    IsInitialized = true;
}

void WormholeExitPortal::AssignToQueue(NumboControllerBase* ball, const Vector3& scale) {
    if (ball == nullptr) return;
    if (_count == _numboDatas.size()) {
        // Full: unroll the ring into a vector twice the size.
        std::vector<NumboData> grown(std::max<size_t>(_numboDatas.size() * 2, InitialQueueCapacity));
        // The modulo follows the ring past its end: with size 4 and head 3, old slots 3, 0, 1, 2
        // become 0, 1, 2, 3, which keeps the order of arrival.
        for (size_t i = 0; i < _count; ++i) grown[i] = _numboDatas[(_head + i) % _numboDatas.size()];
        _numboDatas = std::move(grown);
        _head = 0;
    }
    // The first free slot lies count places after the head: head 3 and count 2 in a ring of 4 give
    // slot 1. The growth above makes sure that it is free and that the size is not zero.
    _numboDatas[(_head + _count) % _numboDatas.size()] = NumboData{Ref<NumboControllerBase>(ball), scale};
    ++_count;
}

bool WormholeExitPortal::PopQueue(NumboData& out) {
    if (_count == 0) return false;
    NumboData& front = _numboDatas[_head];
    out = front;
    // Clears the used slot, so the ring keeps no reference to a ball that has left.
    front = NumboData{};
    _head = (_head + 1) % _numboDatas.size();
    --_count;
    return true;
}

void WormholeExitPortal::OnFrame() {
    if (!IsInitialized || IsPlayingTween) return;
    // The oldest ball still in play comes out; the ones gone meanwhile are dropped.
    NumboData next;
    while (PopQueue(next)) {
        NumboControllerBase* ball = next.Numbo.Get();
        if (!IsInPlay(ball)) continue;
        OpenAndThrowNumbo(ball, next.Scale);
        return;
    }
}

void WormholeExitPortal::OpenAndThrowNumbo(NumboControllerBase* ball, const Vector3& scale) {
    Ref<WormholeExitPortal> self(this);
    // The ball may be destroyed while the cap turns, so the callback keeps a reference and looks
    // it up only at the throw.
    Ref<NumboControllerBase> numbo(ball);
    Open(OpenDuration, [self, numbo, scale] {
        if (WormholeExitPortal* portal = self.Get()) portal->ThrowNumboController(numbo.Get(), scale);
    });
}

void WormholeExitPortal::Open(float duration, std::function<void()> completion) {
    // Killed before the flag is set: the old sequence's OnKill can clear IsPlayingTween, and in
    // the other order the new opening would run with the exit marked idle.
    _openTweener.Kill();
    IsPlayingTween = true;
    Ref<WormholeExitPortal> self(this);
    // The completion runs once: when the cap is open, or when the opening is cut short.
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    auto finish = [pending] {
        if (!*pending) return;
        // Moved out and emptied before it runs, so a second call to finish, even one from inside
        // the completion, finds nothing left to do.
        std::function<void()> run = std::move(*pending);
        *pending = nullptr;
        run();
    };
    SequenceHandle sequence = Tweens::NewSequence();
    if (ventCapTransform.Get() != nullptr)
        sequence.Append(TurnCap(ventCapTransform, _originalVentCapLocalQuaternion * Quaternion::AngleAxis(90.f, Vector3::Right()),
                                duration));
    else
        sequence.AppendInterval(duration);
    sequence.OnStart([self] {
        if (WormholeExitPortal* portal = self.Get())
            if (ParticleSystem* effect = portal->particleSystem.Get()) effect->Play(true);
    });
    // The ball is thrown first, then the close starts. With the close already active, the OnKill
    // below leaves IsPlayingTween set and the next ball has to wait for the cap to shut.
    sequence.OnComplete([self, finish] {
        finish();
        if (WormholeExitPortal* portal = self.Get(); portal != nullptr && !portal->IsDestroyed())
            portal->Close(CloseDelay, CloseDuration);
    });
    sequence.OnKill([self, finish] {
        finish();
        // Cut short without closing: the exit is free again.
        if (WormholeExitPortal* portal = self.Get(); portal != nullptr && !portal->_closeTweener.IsActive())
            portal->IsPlayingTween = false;
    });
    sequence.SetLink(&Object());
    _openTweener = sequence;
}

void WormholeExitPortal::Close(float delay, float duration) {
    _closeTweener.Kill();
    Ref<WormholeExitPortal> self(this);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay);
    if (ventCapTransform.Get() != nullptr)
        sequence.Append(TurnCap(ventCapTransform, _originalVentCapLocalQuaternion, duration));
    else
        sequence.AppendInterval(duration);
    sequence.OnStart([self] {
        // Stops emitting; what is already out finishes.
        if (WormholeExitPortal* portal = self.Get())
            if (ParticleSystem* effect = portal->particleSystem.Get()) effect->Stop(true);
    });
    // Done (or cut short): idle again.
    sequence.OnKill([self] {
        if (WormholeExitPortal* portal = self.Get()) portal->IsPlayingTween = false;
    });
    sequence.SetLink(&Object());
    _closeTweener = sequence;
}

Vector3 WormholeExitPortal::ThrowDirection(float degreesIntoCone) const {
    const float theta = (_angleStart + degreesIntoCone) * DegToRad;
    const Vector3 direction(std::cos(theta), std::sin(theta), 0.f);
    // Sine and cosine already give unit length; the test catches an angle that is not finite,
    // whose NaN length compares false and gives a zero direction. ReleaseNumbo then applies no
    // impulse.
    return direction.Magnitude() > 1e-5f ? direction.Normalized() : Vector3::Zero();
}

void WormholeExitPortal::ThrowNumboController(NumboControllerBase* ball, const Vector3& scale) {
    // Checked again, as the ball may have gone out of play since it left the queue.
    if (!IsInPlay(ball)) return;
    const SceneObject* point = spawnPoint.Get();
    const Vector3 position = point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
    const Vector3 direction = ThrowDirection(Random::Range(0.f, angle));
    ReleaseNumbo(*ball, scale, position, direction * _throwPower);
}

// Undoes the capture: place, physics and scale all come back here. The enter portal and the
// wormhole call it too when a ball has no exit to go to.
void WormholeExitPortal::ReleaseNumbo(NumboControllerBase& ball, const Vector3& scale, const Vector3& position,
                                      const Vector3& impulse) {
    if (!IsInPlay(&ball)) return;
    Transform& t = ball.GetTransform();
    t.SetPosition(position);
    if (Rigidbody* body = ball.numboRigidBody.Get()) {
        // The body gets the position as well as the transform, so that both agree from the start.
        body->SetPosition(position);
        // Comes before the velocity and the impulse, so that they act on a body that moves freely.
        // It also makes the ball one that an enter portal may take again.
        body->SetIsKinematic(false);
        // The throw alone sets it going: nothing of its fall before the capture is left.
        body->SetVelocity(Vector3::Zero());
    }
    // The ball grows back while it is already flying; the tween is linked to the ball, not to the
    // exit, which may go sooner.
    Tweens::Scale(t, scale, ScaleBackDuration).SetLink(&ball.Object());
    if (impulse.SqrMagnitude() > 0.f) ball.ApplyForce(1.f, impulse, ForceMode::Impulse);
}

void WormholeExitPortal::OnDestroy() {
    _openTweener.Kill();
    _closeTweener.Kill();
    IsPlayingTween = false;
}
