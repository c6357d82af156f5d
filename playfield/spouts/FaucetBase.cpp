/*
 * Keeps the state that spouts share and hands each change to a subclass hook after the new value
 * is stored, so the hooks read current values. A drop goes through RequestDropNumber: crowding
 * test, drop speed, then the OnDropped event. Initialize has to run before OnFrame does anything,
 * and OnDestroy clears the subscribers and ends the endless movement tween.
 */
#include "playfield/spouts/FaucetBase.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Layers.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"

using namespace Platform;

const GameConfigs& FaucetBase::Configs() { return GameConfigs::Current(); }

void FaucetBase::OnCloned(const CloneContext& context) {
    context.Remap(spawnPoint);
    context.Remap(smokeExplosionParticle);
}

// Takes over the scene settings only. Subscribers, tween, multipliers and the initialised flag
// start at their defaults, so a copy needs its own Initialize.
FaucetBase::FaucetBase(const FaucetBase& other)
    : Component(other),
      spawnPoint(other.spawnPoint),
      movementType(other.movementType),
      horizontalDistance(other.horizontalDistance),
      outEase(other.outEase),
      inEase(other.inEase),
      smokeExplosionParticle(other.smokeExplosionParticle) {}

// The larger multiplier wins and they do not stack: boost 2 with tap 1.5 gives 2.
float FaucetBase::TotalSpeedMultiplier() const { return std::max(CurrentBoostMultiplier, TapSpeedUpMultiplier); }

void FaucetBase::Initialize(const std::vector<std::shared_ptr<Material>>& materials) {
    _initialPosition = GetTransform().Position();
    TryHandleMovement();
    _overlapSphereColiders.fill(nullptr);
    _conditionCheckList.clear();
    _conditionCheckList.reserve(8);
    // The multipliers are reset before OnInitialize, because a subclass may compute its first
    // speed from them there.
    CurrentBoostMultiplier = 1.f;
    TapSpeedUpMultiplier = 1.f;
    IsInitialized = true;
    OnInitialize(materials);
}

void FaucetBase::TryHandleMovement() {
    if (movementType != MovementType::Linear) return;
    // Ends the sequence of an earlier Initialize, so that two loops never move the same transform.
    _moveSequence.Kill();
    const float distance = std::max(horizontalDistance, MinHorizontalDistance);
    const float speed = Configs().FaucetMovementSpeed;
    // Distance 3 at speed 1.5 gives 2 s for each of the four legs; a speed of zero or less gives
    // legs of no duration.
    const float leg = speed > 0.f ? distance / speed : 0.f;
    Transform& t = GetTransform();
    SequenceHandle sequence = Tweens::NewSequence();
    // Absolute and relative legs alternate: with distance 2 the local x goes to 2, back to 0, on
    // to -2 and back to 0, where the loop restarts.
    sequence.Append(Tweens::LocalMoveX(t, distance, leg).SetEase(outEase));
    sequence.Append(Tweens::LocalMoveX(t, -distance, leg).SetRelative(true).SetEase(inEase));
    sequence.Append(Tweens::LocalMoveX(t, -distance, leg).SetEase(outEase));
    sequence.Append(Tweens::LocalMoveX(t, distance, leg).SetRelative(true).SetEase(inEase));
    sequence.SetLoops(-1, LoopType::Restart).SetAutoKill(false).SetLink(&Object());
    _moveSequence = sequence;
}

void FaucetBase::SetPausedState(bool paused) {
    IsPaused = paused;
    OnPausedStateChange(paused);
}

void FaucetBase::ActivateBoost(float multiplier) {
    CurrentBoostMultiplier = multiplier;
    IsBoosted = true;
    OnBoostStart();
}

void FaucetBase::EndBoost() {
    IsBoosted = false;
    CurrentBoostMultiplier = 1.f;
    OnBoostEnd();
}

void FaucetBase::SetTapSpeedUpMultiplier(float multiplier) {
    TapSpeedUpMultiplier = multiplier;
    OnTapSpeedUpMultiplierChange();
}

// Straight down is 0 degrees and adds the minimum, straight up is 180 and adds the maximum. A
// sideways direction is 90, so with a range of 2 to 6 it adds 4 to the base speed.
float FaucetBase::CalculateDropSpeed(const Vector3& spawnDirection, bool boosted) {
    const GameConfigs& c = Configs();
    const float base = boosted ? c.NumboInitializedBoostedSpeed : c.NumboInitializedDefaultSpeed;
    const Vector2 down(0.f, -1.f);
    const Vector2 flat(spawnDirection.x, spawnDirection.y);
    float angle = 0.f;
    const double lengths = static_cast<double>(flat.x * flat.x + flat.y * flat.y) * 1.0;
    // A direction with almost no x-y part has no usable angle; it keeps 0 and avoids a division by
    // zero.
    if (lengths >= 1e-15) {
        // Rounding can push the quotient just past 1, for which acos would return NaN.
        const double cosine = std::clamp(static_cast<double>(Vector2::Dot(down, flat)) / std::sqrt(lengths), -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
    }
    return base + GenericUtilities::Remap(0.f, 180.f, c.NumboInitialStartMinSpeed, c.NumboInitialStartMaxSpeed, angle);
}

bool FaucetBase::RequestDropNumber() {
    if (!IsConditionSatisfied()) return false;
    if (IsBoosted)
        if (ParticleSystem* smoke = smokeExplosionParticle.Get()) smoke->Play(true);
    // Set before the event is raised, so subscribers can read the speed of this drop.
    DropSpeed = CalculateDropSpeed(SpawnDirection(), IsBoosted);
    if (OnDropped.HasSubscribers()) OnDropped.Raise(this);
    return true;
}

// Passes when no ball is near and refuses when the distinct balls reach the limit. In between, the
// first slow ball decides by the number of colliders found. With a limit of 3, two balls of two
// colliders each pass if both are fast, but are refused if one is slow, since 4 is not below 3.
bool FaucetBase::IsConditionSatisfied() {
    const GameConfigs& c = Configs();
    if (!c.FaucetHasSpawnCondition || !IsInitialized) return true;
    const Vector3 centre = GetTransform().Position() + Vector3::Up() * c.FaucetSpawnConditionHeightOffset;
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    const uint32_t mask = Layers::Mask(layer);
    const int found = Physics::OverlapSphereNonAlloc(centre, c.FaucetSpawnConditionRadius, _overlapSphereColiders.data(),
                                                     OverlapBufferSize, mask, QueryTriggers::Collide);
    _conditionCheckList.clear();
    // Only the first found entries belong to this query; later ones may be left over from an
    // earlier call.
    for (int i = 0; i < found; ++i) {
        Collider* collider = _overlapSphereColiders[static_cast<size_t>(i)];
        if (collider == nullptr) continue;
        NumboControllerBase* ball = collider->Object().GetComponentInParent<NumboControllerBase>();
        if (ball == nullptr) continue;
        // A ball with several colliders is listed once.
        if (std::find(_conditionCheckList.begin(), _conditionCheckList.end(), ball) == _conditionCheckList.end())
            _conditionCheckList.push_back(ball);
    }
    const int balls = static_cast<int>(_conditionCheckList.size());
    if (balls == 0) return true;
    if (balls >= c.FaucetMaxAcceptableNumboInRadius) return false;
    for (NumboControllerBase* ball : _conditionCheckList) {
        const Rigidbody* body = ball->numboRigidBody.Get();
        // A ball without a rigid body counts as standing still.
        const float speed = body != nullptr ? body->Velocity().Magnitude() : 0.f;
        if (speed <= c.FaucetNumboMinVelocityCheck) return found < c.FaucetMaxAcceptableNumboInRadius;
    }
    return true;
}

void FaucetBase::OnFrame() {
    if (!IsInitialized) return;
    // The key is read before OnFrameStep, so the step already sees the new pause state. The step
    // also runs while paused; a subclass that must stand still has to check IsPaused itself.
    if (Input::GetKeyDown(Key::O)) SetPausedState(!IsPaused);
    OnFrameStep();
}

void FaucetBase::OnDestroy() {
    OnDropped.Clear();
    _moveSequence.Kill();
}
