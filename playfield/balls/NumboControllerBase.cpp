/*
 * Runs a numbered ball from start to end: Initialize sets it falling, contacts change its velocity
 * and number, and it ends in a grinder, outside the map rectangle or through a forced end.
 * Contacts mostly set state and velocity; OnFrame then advances the shown count, the grinding and
 * the collision timers, while OnPhysicsStep handles the nudge at rest, gravity and depth.
 * CollisionActive gates bumper hits, _isMoneyAdded makes the payout happen once, and
 * _destroyRaised makes the end be announced once. Initialize must come first, since the per-frame
 * work is skipped until it has finished.
 */
#include "playfield/balls/NumboControllerBase.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/numbers/Decimal.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/balls/NumboManager.h"

using namespace Platform;

namespace {

// Kept as a double because float cannot hold 2147483647 and would round it up to 2147483648, which
// would make a "greater than" test miss that very value.
constexpr double Int32MaxValue = 2147483647.0;

// The tolerance is relative for large values and absolute below 1: around 1000 a difference of
// 0.001 still counts as equal, near zero only 0.000001 does.
bool NearlyEqual(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-6f * std::max(scale, 1.f);
}

// A side value outside the four cases gives the zero vector, so GrindTravel then moves the ball
// nowhere.
Vector3 SideDirection(GrinderSide side) {
    switch (side) {
    case GrinderSide::Bottom: return Vector3::Down();
    case GrinderSide::Top: return Vector3::Up();
    case GrinderSide::Right: return Vector3::Right();
    case GrinderSide::Left: return Vector3::Left();
    }
    return Vector3::Zero();
}

// Turning about the forward axis changes x and y only, so a turned force or velocity stays in the
// plane of play.
Vector3 TurnAboutForward(const Vector3& v, float degrees) { return Quaternion::AngleAxis(degrees, Vector3::Forward()) * v; }

} // namespace

NumboControllerBase::NumboControllerBase(const NumboControllerBase& other)
    : Component(other),
      numboRigidBody(other.numboRigidBody),
      visualParent(other.visualParent),
      negativeMaterial(other.negativeMaterial),
      _numberDefaultMaterial(other._numberDefaultMaterial),
      _scale(other._scale) {
    // A copy starts fresh: not initialised, number 0, plinko multiplier 1, no money added,
    // no tweens, no manager (the state fields keep their defaults).
}

// The copy constructor takes over the source ball's references, so until they are remapped the
// copy still names the source's body and visual parent. Without this step, moving the clone would
// drive the ball it was copied from. The materials are shared on purpose of use and need no
// remapping.
void NumboControllerBase::OnCloned(const CloneContext& context) {
    context.Remap(numboRigidBody);
    context.Remap(visualParent);
}

const GameConfigs& NumboControllerBase::Configs() { return GameConfigs::Current(); }

Vector3 NumboControllerBase::GrindTravel(GrinderSide side) { return SideDirection(side) * 2.f; }

// --- Start ---------------------------------------------------------------------------------------

uint32_t NumboControllerBase::HookedContactLayers() {
    // Builds a bit mask with one bit per layer, so layer 5 adds the value 32. An index outside 0
    // to 31 is left out, because shifting a 32-bit value by such an amount is undefined in C++. A
    // layer that OnCollisionStart or OnTriggerStay handles must also be listed here.
    uint32_t layers = 0;
    for (const int layer : {TagsAndLayers::BumperLayerIndex(), TagsAndLayers::GrinderLayerIndex(),
                            TagsAndLayers::GiftBoxLayerIndex(), TagsAndLayers::ObstacleLayerIndex(),
                            TagsAndLayers::MoneyOffersPinControllerLayerIndex(), TagsAndLayers::BrickLayerIndex(),
                            TagsAndLayers::PlinkoLayerIndex()})
        if (layer >= 0 && layer < 32) layers |= 1u << static_cast<unsigned>(layer);
    return layers;
}

// Resets the contact state, gives the ball its number and sends it straight down at the configured
// start speed. MakeClone relies on this order: whatever it wants to differ in a clone, such as the
// velocity, the closed bumper gate or the list of slots, it must set after this call, which would
// overwrite it.
void NumboControllerBase::Initialize(float startNumber, const Rect& boundary) {
    SetContactLayers(HookedContactLayers());
    _boundary = boundary;
    CompletelyIgnoreCollision = false;
    CollisionActive = true;
    ScaleProcess();
    CollidedSlotControllers.clear();
    Number = startNumber;
    OnInitialize(startNumber);
    Rigidbody* body = numboRigidBody.Get();
    // The depth is recorded once here, and PhysicsStep holds the ball to it from then on. Without
    // a body the transform's own depth serves.
    _initialPosZ = body != nullptr ? body->Position().z : GetTransform().Position().z;
    if (body != nullptr) body->SetVelocity(Vector3::Down() * Configs().StartNumboSpeed);
    // Set before the event is raised, so a subscriber already sees an initialised ball.
    IsInitialized = true;
    if (OnNumboInitialized.HasSubscribers()) OnNumboInitialized.Raise();
}

void NumboControllerBase::ScaleProcess() {
    const GameConfigs& c = Configs();
    _numboMinScale = c.NumboMinScale;
    _numboMaxScale = c.NumboMaxScale;
    _numboScaleExtraction = c.NumboScaleExtraction;
    _scale = c.EnableExtremeScale ? CalculateExtremeScale(Number) : c.NumboStartScale;
    GetTransform().SetLocalScale(Vector3(_scale, _scale, _scale));
}

float NumboControllerBase::CalculateExtremeScale(float number) const {
    const GameConfigs& c = Configs();
    // The two bounds are sorted because std::clamp needs the lower one first, while the config may
    // also map large numbers to small balls.
    const float lo = std::min(c.NumboMinExtremeScale, c.NumboMaxExtremeScale);
    const float hi = std::max(c.NumboMinExtremeScale, c.NumboMaxExtremeScale);
    const float mapped = GenericUtilities::Remap(0.f, static_cast<float>(c.NumboMaxExtremeValue), c.NumboMinExtremeScale,
                                                 c.NumboMaxExtremeScale, std::fabs(number));
    // Clamping lets a NaN through, since comparisons with it fail, so it is caught before it can
    // reach the transform.
    if (std::isnan(mapped)) return lo;
    return std::clamp(mapped, lo, hi);
}

// Does nothing when the magnitude is the configured default speed, in which case the ball keeps
// the velocity Initialize gave it. Otherwise the direction is turned by up to 4 degrees either
// way, so balls pushed alike do not follow the same path.
void NumboControllerBase::AddInitialForce(float magnitude, const Vector3& direction, ForceMode mode) {
    if (NearlyEqual(magnitude, Configs().NumboInitializedDefaultSpeed)) return;
    Rigidbody* body = numboRigidBody.Get();
    if (body == nullptr) return;
    const Vector3 turned = TurnAboutForward(direction, Random::Range(-4.f, 4.f));
    body->AddForce(turned * magnitude, mode);
}

// --- Field object operations ---------------------------------------------------------------------

void NumboControllerBase::ApplyForce(float power, const Vector3& direction, ForceMode mode) {
    if (Rigidbody* body = numboRigidBody.Get()) body->AddForce(direction * power, mode);
}

void NumboControllerBase::SetVelocity(float power, const Vector3& direction) {
    if (Rigidbody* body = numboRigidBody.Get()) body->SetVelocity(direction * power);
}

// Only announces the end; this method does not destroy the object itself.
void NumboControllerBase::ForceDestroySelf() { RaiseDestroyed(); }

// OnFrame counts the duration down and then restores the normal layer. A second call replaces the
// time left instead of adding to it.
void NumboControllerBase::IgnoreCollisionCompletelyForATime(float duration) {
    CompletelyIgnoreCollision = true;
    _completelyIgnoreCollisionTimer = duration;
    SwitchLayerForCollision(true);
}

void NumboControllerBase::SwitchLayerForCollision(bool useNonColliding) {
    const int layer = useNonColliding ? TagsAndLayers::NonCollidingNumboLayerIndex()
                                      : TagsAndLayers::NumboControllerLayerIndex();
    // A negative index means there is no such layer, and the ball then stays on the one it has.
    if (layer < 0) return;
    Object().SetLayerRecursively(layer);
}

// Pulls the ball to the target while it shrinks and spins, all three at once over the same
// duration. The handle is also kept in _dragSequence, which lets KillTweens stop the drag and
// NumboDuplication refuse to clone a ball that is being dragged.
SequenceHandle NumboControllerBase::DragInto(const Vector3& target, int spinCount, float duration,
                                             Vector3& scaleBeforeDragging) {
    // Reports the settled scale, not the transform's present one, which may be in the middle of
    // the swelling after a bumper hit.
    scaleBeforeDragging = Vector3(_scale, _scale, _scale);
    _dragSequence.Kill();
    // At least one spin, because the duration is divided by this count: 4 spins in 1 second take
    // 0.25 seconds each.
    const int spins = std::max(spinCount, 1);
    const float safeDuration = std::max(duration, 0.f);
    Ref<NumboControllerBase> self(this);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Pause();
    // The ball leaves the physics when the sequence starts, not when it is built. The callback
    // holds a reference it checks first, so a ball gone by then is skipped. A kinematic body also
    // makes PhysicsStep and NudgeWhenAtRest stand back, so gravity does not work against the move.
    sequence.OnStart([self, safeDuration] {
        NumboControllerBase* ball = self.Get();
        if (ball == nullptr) return;
        ball->CompletelyIgnoreCollision = true;
        ball->_completelyIgnoreCollisionTimer = safeDuration;
        ball->SwitchLayerForCollision(true);
        if (Rigidbody* body = ball->numboRigidBody.Get()) body->SetIsKinematic(true);
    });
    Transform& t = GetTransform();
    sequence.Join(Tweens::Move(t, target, safeDuration));
    sequence.Join(Tweens::Scale(t, Vector3(0.01f, 0.01f, 0.01f), safeDuration));
    TweenHandle spin = Tweens::LocalRotate(t, Vector3(0.f, 0.f, 360.f), safeDuration / static_cast<float>(spins),
                                           RotateMode::FastBeyond360)
                           .SetRelative(true)
                           .SetEase(Ease::Linear)
                           .SetLoops(spins, LoopType::Restart);
    sequence.Join(spin);
    sequence.SetLink(&Object());
    sequence.Play();
    _dragSequence = sequence;
    return sequence;
}

// --- Per physics step and per frame -----------------------------------------------------------------

void NumboControllerBase::OnPhysicsStep() {
    NudgeWhenAtRest();
    PhysicsStep();
}

// Frees a ball that has come to rest. The slow time must be unbroken: one step at or above
// RestSpeed, or a kinematic body, starts the wait again from zero.
void NumboControllerBase::NudgeWhenAtRest() {
    Rigidbody* body = numboRigidBody.Get();
    if (body == nullptr || body->IsKinematic() || !IsInitialized || _destroyRaised || !RestNudgeEnabled) {
        _restTimer = 0.f;
        return;
    }
    const Vector3 v = body->Velocity();
    // Compares squares, which gives the same answer as comparing speeds without a square root.
    if (v.SqrMagnitude() >= RestSpeed * RestSpeed) {
        _restTimer = 0.f;
        return;
    }
    _restTimer += Time::FixedDelta();
    if (_restTimer < RestNudgeDelay) return;
    _restTimer = 0.f;
    const float side = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    // The kick goes left or right at random and half as strongly upward, on top of the little
    // velocity left, so a ball balanced on an edge can fall off either side.
    body->SetVelocity(v + Vector3(side * RestNudgeSpeed, RestNudgeSpeed * 0.5f, 0.f));
}

void NumboControllerBase::PhysicsStep() {
    Rigidbody* body = numboRigidBody.Get();
    if (body == nullptr || body->IsKinematic()) return;
    body->AddForce(Vector3::Down() * (Configs().physicsGravity * Time::FixedDelta()), ForceMode::Force);
    if (!IsInitialized) return;
    const Vector3 p = body->Position();
    // Puts the ball back at its starting depth when a contact has pushed it out of the plane. The
    // position is written only when it differs, and not before Initialize has recorded the depth.
    if (p.z != _initialPosZ) body->SetPosition(Vector3(p.x, p.y, _initialPosZ));
}

void NumboControllerBase::OnFrame() {
    if (!IsInitialized || _destroyRaised) return;
    const float dt = Time::Delta();
    if (_counting) CountUpStep(dt);
    if (_grinding) {
        GrindStep(dt);
        // Grinding can end the ball within this step, and the timers and the boundary test below
        // must not run on a ball that is finished.
        if (_destroyRaised || IsDestroyed()) return;
    }
    // A bumper hit closes the gate, and this timer reopens it once the closed time exceeds
    // MaxInactiveCollisionDuration.
    if (!CollisionActive) {
        _inactiveCollisionDurationTimer += dt;
        if (_inactiveCollisionDurationTimer > MaxInactiveCollisionDuration) {
            _inactiveCollisionDurationTimer = 0.f;
            CollisionActive = true;
        }
    }
    if (CompletelyIgnoreCollision) {
        _completelyIgnoreCollisionTimer -= dt;
        if (_completelyIgnoreCollisionTimer <= 0.f) {
            CompletelyIgnoreCollision = false;
            SwitchLayerForCollision(false);
        }
    }
    const Vector3 p = GetTransform().Position();
    if (!_boundary.Contains(Vector2(p.x, p.y))) {
        // Leaving the map rectangle: the manager forgets the ball; the object goes either way.
        KillTweens();
        RaiseDestroyed();
        Object().Destroy();
    }
}

// The flag is set before the event is raised, so a subscriber that ends the ball again from its
// handler does not cause a second event.
void NumboControllerBase::RaiseDestroyed() {
    if (_destroyRaised) return;
    _destroyRaised = true;
    if (OnNumboDestroyed.HasSubscribers()) OnNumboDestroyed.Raise(this);
}

// Stops the frame-driven count and grinding as well as the tweens. A grinding cut short here never
// reaches GrindComplete, and GrindStep tests _grinding again after its callbacks for that reason.
void NumboControllerBase::KillTweens() {
    _onBumperCollisionSequence.Kill();
    _counting = false;
    _grinding = false;
    _grinder = Ref<Component>();
    _dragSequence.Kill();
    _delayedCloneCall.Kill();
}

void NumboControllerBase::OnDestroy() {
    KillTweens();
    // A ball destroyed by anything else (a parent, a scene reload) leaves its manager's list
    // without raising anything while the scene is tearing down.
    if (!_destroyRaised) {
        _destroyRaised = true;
        if (NumboManager* manager = Manager.Get()) manager->ForgetNumboController(this);
    }
    AddMoney.Clear();
    OnNumboDestroyed.Clear();
    SplashParticleSpawn.Clear();
    OnNumboInitialized.Clear();
}

// --- Contacts ---------------------------------------------------------------------------------------

void NumboControllerBase::OnCollisionStart(const Collision& collision) {
    if (collision.OtherObject == nullptr || _destroyRaised) return;
    SceneObject& other = *collision.OtherObject;
    const int layer = collision.OtherLayer;
    const Vector3 ballPosition = GetTransform().Position();
    const Vector3 otherPosition = other.GetTransform().Position();
    Rigidbody* body = numboRigidBody.Get();
    const GameConfigs& c = Configs();

    if (layer == TagsAndLayers::BumperLayerIndex()) {
        NumboBumperHit hit;
        if (NumboLinks::FindBumper(other, hit)) OnCollisionBumper(hit, otherPosition);
        return;
    }
    if (layer == TagsAndLayers::GrinderLayerIndex()) {
        // A ball already paid out ignores further grinder contacts.
        if (_isMoneyAdded) return;
        NumboGrinderHit hit;
        if (NumboLinks::FindGrinder(other, hit) && hit.Grinder != nullptr) OnCollisionGrinder(*hit.Grinder, hit.Side);
        return;
    }
    if (layer == TagsAndLayers::GiftBoxLayerIndex()) {
        // The gift box is told of the hit even when the ball has no body; the rebound needs both a
        // body and a true answer.
        if (NumboLinks::HitGiftBox(other, *this) && body != nullptr)
            body->SetVelocity((ballPosition - otherPosition) * (c.StartNumboSpeed * 0.3f));
        return;
    }
    if (layer == TagsAndLayers::ObstacleLayerIndex()) {
        // A collision without contact points falls back to the ball's centre.
        const Vector3 point = collision.ContactCount > 0 ? collision.GetContact(0).Point : ballPosition;
        if (NumboLinks::HitObstacle(other, point, *this) && body != nullptr)
            body->SetVelocity((ballPosition - otherPosition) * (c.StartNumboSpeed * 0.4f));
        return;
    }
    if (layer == TagsAndLayers::MoneyOffersPinControllerLayerIndex()) {
        if (body != nullptr) body->SetVelocity((ballPosition - otherPosition) * (c.NumboCollisionBumperForceSpeed * 0.3f));
        return;
    }
    if (layer == TagsAndLayers::BrickLayerIndex()) {
        const Vector3 point = collision.ContactCount > 0 ? collision.GetContact(0).Point : ballPosition;
        // A brick takes a whole number, so one beyond the int range is held at the nearest end of
        // it.
        NumboLinks::HitBrick(other, NumberConvert::SaturatingToInt32(Number), point);
        return;
    }
}

// The multiplier stays after the ball leaves the plinko area, until another one replaces it, and
// is used when the ball reaches a grinder. An object without a multiplier leaves the earlier one
// in place.
void NumboControllerBase::OnTriggerStay(Collider& other) {
    if (other.Object().Layer() != TagsAndLayers::PlinkoLayerIndex()) return;
    float multiplier = 1.f;
    if (NumboLinks::FindPlinkoMultiplier(other.Object(), multiplier)) PlinkoMultiplier = multiplier;
}

// --- Bumper hit ---------------------------------------------------------------------------------------

int NumboControllerBase::RoundedNumber(double number) {
    const int64_t rounded = NumberConvert::RoundToInt64Saturating(number);
    if (rounded > 2147483647LL) return 2147483646;
    return NumberConvert::ClampToInt32(rounded);
}

// A positive limit caps the number both before and after the operation; zero or less means no
// limit. With a limit of 100, 150 plus 5 starts from 100 and returns 100, while 150 plus -20
// returns 80. The limit works upward only, so negative results pass.
float NumboControllerBase::ApplyOperation(float number, MathOperationType operation, float bumperNumber, int limit) {
    const float limitValue = static_cast<float>(limit);
    if (limit > 0 && number > limitValue) number = limitValue;
    float result = number;
    switch (operation) {
    case MathOperationType::Addition: result = bumperNumber + number; break;
    case MathOperationType::Multiplication: result = bumperNumber * number; break;
    case MathOperationType::None: break;
    }
    // Multiplying infinity by zero, for example, gives NaN, which would then spoil each later sum,
    // so the number from before the operation is returned.
    if (std::isnan(result)) {
        Log::Error("Numbo number operation gave no number; the number is kept");
        return number;
    }
    // Compared as double so that 2147483648, the first float above the int range, is caught.
    if (static_cast<double>(result) > Int32MaxValue) return NumberCeiling;
    if (limit > 0 && result > limitValue) return limitValue;
    return result;
}

// Returns false when the gate is closed or the ball has ended. An accepted hit closes the gate at
// once, so further contacts with the bumper in the same bounce do not apply the operation again.
bool NumboControllerBase::OnCollisionBumper(const NumboBumperHit& hit, const Vector3& hitObjectPosition) {
    if (!CollisionActive || _destroyRaised) return false;
    CollisionActive = false;
    _inactiveCollisionDurationTimer = 0.f;
    const GameConfigs& c = Configs();

    // The rebound velocity is worked out once and also handed to the clones, which launch around
    // the same direction even after a delay.
    const Vector3 velocity = (GetTransform().Position() - hitObjectPosition) * (c.NumboCollisionBumperForceSpeed * 0.3f);
    if (Rigidbody* body = numboRigidBody.Get()) body->SetVelocity(velocity);
    if (hit.Bumper != nullptr) NumboLinks::PlayBumperCollisionAnimation(*hit.Bumper);

    if (c.CanNumboDuplicateOnBumperCollision) {
        // Without a delay the ball clones at once and returns, so its own number and scale stay as
        // they were. With a delay the code below still runs, and the clones later copy the number
        // the ball has by then.
        if (NearlyEqual(c.DelayDuplicationFunction, 0.f)) {
            NumboDuplication(hit, velocity);
            return true;
        }
        Ref<NumboControllerBase> self(this);
        // Copies what the delayed call may need and leaves the bumper out, so that call does not
        // depend on the bumper still being there.
        NumboBumperHit delayed;
        delayed.Operation = hit.Operation;
        delayed.Number = hit.Number;
        delayed.Slot = hit.Slot;
        _delayedCloneCall = Tweens::DelayedCall(
            c.DelayDuplicationFunction,
            [self, delayed, velocity] {
                NumboControllerBase* ball = self.Get();
                // Skipped when the ball is gone, grinding, captured or being destroyed.
                if (ball == nullptr || ball->IsDestroyed() || ball->Object().IsDestroyed()) return;
                ball->NumboDuplication(delayed, velocity);
            },
            true);
    }

    const int from = RoundedNumber(Number);
    // Number takes its final value here and keeps its fraction; the rounded pair only drives the
    // count shown on the ball.
    Number = ApplyOperation(Number, hit.Operation, hit.Number, c.NumboLimitForLevel);
    const int to = RoundedNumber(Number);

    if (c.EnableExtremeScale) {
        _scale = CalculateExtremeScale(static_cast<float>(to));
    } else {
        // Each hit shrinks the ball by a fixed step within the configured bounds: 1.0 with a step
        // of 0.05 becomes 0.95.
        _scale -= _numboScaleExtraction;
        if (_scale < _numboMinScale) _scale = _numboMinScale;
        if (_scale > _numboMaxScale) _scale = _numboMaxScale;
    }
    NumboNumberIncreaseSequence(from, to);
    NumboScaleSequence();
    OnBumperCollision();
    NumboLinks::PlayBumperHitFeedback();
    return true;
}

// The count-up runs on the ball's own frames (no tween, so nothing is allocated): linear over
// CountUpSeconds from the number before the hit to the number after it.
void NumboControllerBase::NumboNumberIncreaseSequence(int from, int to) {
    _countFrom = from;
    _countTo = to;
    _countFactor = 0.f;
    _countElapsed = 0.f;
    _counting = true;
}

// Moves only the shown number, as Number already holds the result. Halfway from 10 to 30 it shows
// 20.
void NumboControllerBase::CountUpStep(float dt) {
    if (!_counting) return;
    _countElapsed += std::max(dt, 0.f);
    const float factor = std::min(_countElapsed / CountUpSeconds, 1.f);
    if (factor >= 1.f) _counting = false;
    // A frame that makes no progress, such as one with zero delta time, causes no redraw.
    if (factor == _countFactor) return;
    _countFactor = factor;
    // Decimal keeps large whole numbers and their difference exact, where float would already lose
    // digits above 16777216; only the final value becomes a float.
    const Decimal a(static_cast<int64_t>(_countFrom));
    const Decimal b(static_cast<int64_t>(_countTo));
    OnNumboNumberChanged((a + (b - a) * Decimal::FromFloat(factor)).ToFloat());
}

// Swells the ball to 1.5 times its present size in one jump, then shrinks it to the new _scale
// over 0.15 seconds: from 1.0 it jumps to 1.5 and settles at 0.95.
void NumboControllerBase::NumboScaleSequence() {
    Transform& t = GetTransform();
    t.SetLocalScale(t.LocalScale() * 1.5f);
    _onBumperCollisionSequence = Tweens::Scale(t, Vector3(_scale, _scale, _scale), 0.15f).SetEase(Ease::Linear);
}

// --- Clone -----------------------------------------------------------------------------------------------

void NumboControllerBase::NumboDuplication(const NumboBumperHit& hit, const Vector3& velocity) {
    if (_destroyRaised || _isMoneyAdded || _dragSequence.IsActive()) return;
    Rigidbody* body = numboRigidBody.Get();
    if (body == nullptr || body->IsKinematic()) return;
    Component* slot = hit.Slot.Get();
    if (slot != nullptr) {
        // A slot clones a given ball once. It is recorded before the clones are made, so they
        // inherit it and do not multiply at the same slot again. A hit without a slot has no such
        // guard.
        for (const auto& seen : CollidedSlotControllers)
            if (seen.Get() == slot) return;
        CollidedSlotControllers.push_back(hit.Slot);
        if (Configs().NumboDestroyBumperOnCollision) NumboLinks::DestroySlotBumper(*slot);
    }
    // The clamp turns a negative configured count into zero and stops a large one at
    // MaxClonesPerHit.
    const int count = std::clamp(Configs().NumboDuplicateCount, 0, MaxClonesPerHit);
    for (int i = 0; i < count; ++i) MakeClone(velocity);
}

void NumboControllerBase::MakeClone(const Vector3& velocity) {
    // Room is checked for each clone, so one hit may make fewer than the configured count. A ball
    // without a manager has no such limit.
    if (NumboManager* manager = Manager.Get(); manager != nullptr && !manager->HasRoomForBall()) return;
    Transform& t = GetTransform();
    SceneObject* copy = Scene::Instantiate(Object(), t.Position(), t.Rotation());
    if (copy == nullptr) return;
    NumboControllerBase* clone = copy->GetComponent<NumboControllerBase>();
    if (clone == nullptr) {
        copy->Destroy();
        return;
    }
    // Done before Initialize, which raises OnNumboInitialized: a handler added later would miss
    // it.
    if (NumboManager* manager = Manager.Get()) manager->SubscribeNumboControllersEvents(clone);
    clone->Initialize(Number, _boundary);
    // Initialize opened the gate and cleared the slot list, so both are set after it. The closed
    // gate and the time without collisions let the clone move clear of the ball and bumper it
    // starts on.
    clone->CollisionActive = false;
    clone->CollidedSlotControllers = CollidedSlotControllers;
    clone->IgnoreCollisionCompletelyForATime(CloneIgnoreCollisionDuration);
    const float angle = Configs().NumboDuplicatedRandomAngle;
    // Spreads the clones and makes them faster than the rebound: at speed 5 and an angle of 30, a
    // clone leaves within 30 degrees either way at 6 to 7.
    const Vector3 turned = TurnAboutForward(velocity, Random::Range(-angle, angle)) * Random::Range(1.2f, 1.4f);
    if (Rigidbody* cloneBody = clone->numboRigidBody.Get()) cloneBody->SetVelocity(turned);
}

// --- Grinder -------------------------------------------------------------------------------------------

void NumboControllerBase::OnCollisionGrinder(Component& grinder, GrinderSide side) {
    if (_isMoneyAdded || _destroyRaised) return;
    Rigidbody* body = numboRigidBody.Get();
    if (body != nullptr) body->SetIsKinematic(true);
    _isMoneyAdded = true;

    const Vector3 position = GetTransform().Position();
    const Vector3 target = position + GrindTravel(side);
    Vector3 splash = position;
    // Shifts the splash from the ball's centre toward the grinder; the point is fixed now and does
    // not follow the ball.
    switch (side) {
    case GrinderSide::Bottom: splash.y -= ParticleSafePosition; break;
    case GrinderSide::Top: splash.y += ParticleSafePosition; break;
    case GrinderSide::Right: splash.x += ParticleSafePosition; break;
    case GrinderSide::Left: splash.x -= ParticleSafePosition; break;
    }

    Decimal money = Decimal::FromFloat(Number) * Decimal::FromFloat(PlinkoMultiplier);
    // A number of 50 with a multiplier of 1.5 pays 75. The cap is 2147483648 because it is a power
    // of two and so survives the conversion to float exactly.
    if (money > Decimal(2147483647)) money = Decimal(int64_t{2147483648});
    Number = money.ToFloat();
    Decimal start = Decimal::FromFloat(Number);
    // The count-down starts from a whole number within the int range, so a capped payout of
    // 2147483648 counts down from 2147483647.
    start = start > Decimal(2147483647) ? Decimal(2147483647) : Decimal::Round(start);

    if (AddMoney.HasSubscribers()) AddMoney.Raise(this, Number, side);

    // The grinding runs on the ball's own frames (no tweens, so nothing is allocated): the
    // count-down over 0.3 s, the bouncing move 2 units into the grinder over 0.5 s, the splash
    // at 0.4 s and the completion at 0.5 s.
    _counting = false; // the count-down takes over the shown number
    _countFrom = start.ToDouble();
    _countFactor = 0.f;
    _grindSide = side;
    _grinding = true;
    _grindSplashed = false;
    _grindElapsed = 0.f;
    _grindStart = position;
    _grindTarget = target;
    _grindSplash = splash;
    // Held as a checked reference, because the grinder may be gone before the grinding completes.
    _grinder = Ref<Component>(&grinder);
}

// The stages run in a fixed order, so a single long frame still performs them all: the count
// reaches zero, the ball arrives at its target, the splash is raised and the grinding completes.
void NumboControllerBase::GrindStep(float dt) {
    if (!_grinding) return;
    _grindElapsed += std::max(dt, 0.f);
    const float countFactor = std::min(_grindElapsed / GrindCountDownSeconds, 1.f);
    if (countFactor != _countFactor) {
        _countFactor = countFactor;
        const Decimal from = Decimal::FromDouble(_countFrom);
        // Counts down in a straight line: from 75, half of GrindCountDownSeconds leaves 37.5.
        OnNumboNumberChanged((from - from * Decimal::FromFloat(countFactor)).ToFloat());
        if (!_grinding) return; // the redraw may end the ball
    }
    const float move = Easing::Evaluate(Ease::InOutBounce, std::min(_grindElapsed / GrindSeconds, 1.f));
    GetTransform().SetPosition(_grindStart + (_grindTarget - _grindStart) * move);
    if (!_grindSplashed && _grindElapsed >= GrindSplashSeconds) {
        _grindSplashed = true;
        if (SplashParticleSpawn.HasSubscribers()) {
            const Material* material = _numberDefaultMaterial.get();
            // The splash takes the colour of the ball's default material, or white when it has
            // none.
            const Color color = material != nullptr ? material->GetColor() : Color::White();
            SplashParticleSpawn.Raise(color, _grindSplash, _grindSide);
        }
        if (!_grinding) return;
    }
    if (_grindElapsed >= GrindSeconds) {
        // Cleared before the grinder is told, so the completion cannot run twice. The end is
        // announced last, after the grinder has dealt with the ball.
        _grinding = false;
        if (Component* g = _grinder.Get()) NumboLinks::GrindComplete(*g, *this);
        _grinder = Ref<Component>();
        RaiseDestroyed();
    }
}
