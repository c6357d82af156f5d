/*
 * Drives the player's number object through a journey made of tweens: a straight move to the
 * path's first point, then a tween of _travelledDistance whose updates look up the place on the
 * drawn path. Initialize must come first, since it stores the start position, start number and
 * contact layer that later steps use. Contacts go out as events, and a handler may call
 * MoveBackToStart, which kills the running tweens, raises _movementGeneration and sends the object
 * home.
 */
#include "stages/bonus/MainPlayerController.h"

#include <algorithm>
#include <climits>

#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/MainPlayerTweenController.h"
#include "stages/bonus/NumboMeshGenerator.h"

using Platform::Ease;
using Platform::TweenHandle;
using Platform::Tweens;
using Platform::Vector3;

namespace Kaltro::Tallix::BonusLevel {

namespace {
Vector3 OnField(Vector3 p) {
    p.z = 0.f;
    return p;
}
} // namespace

// Copies the tuning, number, material and component references only. Events, tweens, the draw
// controller and the stored start keep their defaults, and IsInitialized stays false, so a copy
// needs its own Initialize before it can travel.
MainPlayerController::MainPlayerController(const MainPlayerController& other)
    : Platform::Component(other),
      minTravelledDistanceToReversePath(other.minTravelledDistanceToReversePath),
      mainPlayerTweenController(other.mainPlayerTweenController),
      moveSpeed(other.moveSpeed),
      overlapRadius(other.overlapRadius),
      number(other.number),
      mainPlayerColorMaterial(other.mainPlayerColorMaterial),
      numboMeshGenerator(other.numboMeshGenerator) {}

void MainPlayerController::OnCloned(const Platform::CloneContext& context) {
    context.Remap(mainPlayerTweenController);
    context.Remap(numboMeshGenerator);
}

void MainPlayerController::Initialize(DrawController* drawController) {
    if (!mainPlayerTweenController) mainPlayerTweenController = GetComponent<MainPlayerTweenController>();
    if (!numboMeshGenerator) numboMeshGenerator = GetComponentInChildren<NumboMeshGenerator>(true);
    // The place and number at this moment are what a send-back restores, so both have to be set
    // before Initialize; calling it again moves the start to wherever the object then stands.
    _startingPosition = GetTransform().Position();
    _initialNumber = number;
    if (mainPlayerTweenController) mainPlayerTweenController->Initialize();
    if (numboMeshGenerator) numboMeshGenerator->Initialize(mainPlayerColorMaterial, number);
    _tweens.clear();
    _tweens.reserve(8);
    _drawController = drawController;
    _overlappedColliders.fill(nullptr);
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    _overlapLayer = Platform::Layers::Mask(layer);
    // The contact check looks for the map's objects on that layer: the player's own object
    // must not be one of them, or it would meet itself on every step.
    if (layer >= 0 && Object().Layer() == layer) {
        Platform::Log::Warning("MainPlayerController: the player's object stood on the NumboController layer; moved to "
                               "the default layer.");
        Object().SetLayer(0);
    }
    IsInitialized = true;
}

// Adds in 64 bits and clamps before narrowing, so the sum cannot overflow: 2147483647 + 1 stays
// 2147483647 instead of wrapping to a negative number.
int MainPlayerController::SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// The widest case, -2147483648 times itself, is 2 to the power 62 and still fits in 64 bits, so
// clamping after the multiplication is enough.
int MainPlayerController::SaturatingMultiply(int a, int b) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>(std::clamp<int64_t>(product, INT_MIN, INT_MAX));
}

void MainPlayerController::SetNumber(int numberToSet) {
    const int old = number;
    number = numberToSet;
    if (OnNumberUpdated.HasSubscribers()) OnNumberUpdated.Raise(number);
    if (numboMeshGenerator) numboMeshGenerator->NumboNumberIncrease(old, number);
}

void MainPlayerController::IncreaseNumber(int numberToAdd) {
    const int old = number;
    number = SaturatingAdd(old, numberToAdd);
    if (mainPlayerTweenController) mainPlayerTweenController->PlayAdditionTweener();
    if (OnNumberUpdated.HasSubscribers()) OnNumberUpdated.Raise(number);
    if (numboMeshGenerator) numboMeshGenerator->NumboNumberIncrease(old, number);
}

void MainPlayerController::MultiplyNumber(int numberToMultiply) {
    const int old = number;
    number = SaturatingMultiply(numberToMultiply, old);
    if (mainPlayerTweenController) mainPlayerTweenController->PlayMultiplicationTweener();
    if (OnNumberUpdated.HasSubscribers()) OnNumberUpdated.Raise(number);
    if (numboMeshGenerator) numboMeshGenerator->NumboNumberIncrease(old, number);
}

// The present position is passed as the fallback, so a path without samples leaves the player in
// place, where the one-argument lookup would give the origin.
Vector3 MainPlayerController::PathPosition(float distance) const {
    const Vector3 here = GetTransform().Position();
    if (!_drawController) return OnField(here);
    return OnField(_drawController->GetWorldPositionByDistance(distance, here));
}

void MainPlayerController::Track(const TweenHandle& tween) {
    std::erase_if(_tweens, [](const TweenHandle& t) { return !t.IsActive(); });
    _tweens.push_back(tween);
}

void MainPlayerController::StartJourney() { MoveToFirstLineIndexWorldPosition(); }

void MainPlayerController::MoveToFirstLineIndexWorldPosition() {
    Platform::Transform& transform = GetTransform();
    // Without samples the first point is where the player stands (it does not move).
    const Vector3 first = (_drawController && !_drawController->LineDatas().empty())
                              ? _drawController->LineDatas().front().WorldPosition
                              : transform.Position();
    Track(Tweens::Move(transform, OnField(first), moveSpeed)
              .SetSpeedBased()
              .SetEase(Ease::Linear)
              .SetId(MAIN_PLAYER_TWEENERS_ID)
              .SetTarget(&transform)
              .OnStart([this] {
                  if (OnMovementStarted.HasSubscribers()) OnMovementStarted.Raise();
              })
              .OnUpdate([this] { OverlappedCollidersCheck(); })
              .OnComplete([this] { FollowLinePath(); }));
}

void MainPlayerController::FollowLinePath() {
    _travelledDistance = 0.f;
    Platform::Transform& transform = GetTransform();
    const float length = _drawController ? _drawController->LineLength() : 0.f;
    // Distance is what gets tweened, not position, so speed stays even around bends: a path of 18
    // units at 9 units a second takes 2 seconds.
    Track(Tweens::To([this] { return _travelledDistance; }, [this](float d) { _travelledDistance = d; }, length,
                     moveSpeed)
              .SetSpeedBased()
              .SetEase(Ease::Linear)
              .SetId(MAIN_PLAYER_TWEENERS_ID)
              .SetTarget(&transform)
              .SetLink(&Object())
              .OnUpdate([this] {
                  // The count is taken before the check because a handler may call MoveBackToStart
                  // inside it. If the count went from 3 to 4, this update belongs to a killed
                  // tween, and writing the path position would pull the player off its new course.
                  const uint32_t generation = _movementGeneration;
                  OverlappedCollidersCheck();
                  // A contact that stopped or turned the player leaves its place alone.
                  if (generation != _movementGeneration) return;
                  GetTransform().SetPosition(PathPosition(_travelledDistance));
              })
              .OnComplete([this] {
                  if (OnMovementEnded.HasSubscribers()) OnMovementEnded.Raise(false);
                  _travelledDistance = 0.f;
              }));
}

void MainPlayerController::OverlappedCollidersCheck() {
    // With the default offset and radius the sphere reaches from the object's position to 1.2
    // above it. One call reports at most OverlapCapacity colliders, and no contact is remembered,
    // so an object is raised again on each step that still touches it.
    const Vector3 centre = GetTransform().Position() + _yOffset;
    const int found = Platform::Physics::OverlapSphereNonAlloc(centre, overlapRadius, _overlappedColliders.data(),
                                                               OverlapCapacity, _overlapLayer,
                                                               Platform::QueryTriggers::Collide);
    for (int i = 0; i < found; ++i) {
        Platform::Collider* collider = _overlappedColliders[static_cast<size_t>(i)];
        if (collider != nullptr && OnBumpedSomething.HasSubscribers()) OnBumpedSomething.Raise(*collider);
    }
}

void MainPlayerController::MoveBackToStart(std::function<void()> onComplete) {
    KillTweenersAssignedToIDs();
    BackToStartingPoint(std::move(onComplete));
}

void MainPlayerController::KillTweenersAssignedToIDs() {
    ++_movementGeneration;
    for (TweenHandle& t : _tweens) t.Kill();
    _tweens.clear();
    // Reaches tweens by id, including those of another player object that were never in _tweens;
    // KillTweenersAssignedToIDsIfNeeded stays with its own list.
    Tweens::Kill(MAIN_PLAYER_TWEENERS_ID);
}

void MainPlayerController::KillTweenersAssignedToIDsIfNeeded() {
    ++_movementGeneration;
    for (TweenHandle& t : _tweens) t.Kill();
    _tweens.clear();
}

// Goes home in one or two legs. The straight move is built paused; after 4.5 travelled units,
// above the default 1.5, the distance first runs back to 0 in half a second and then starts it,
// while at exactly 1.5 it starts at once. Neither leg checks contacts, so nothing is bumped on the
// way.
void MainPlayerController::BackToStartingPoint(std::function<void()> onComplete) {
    Platform::Transform& transform = GetTransform();
    TweenHandle home = Tweens::Move(transform, _startingPosition, moveSpeed)
                           .SetSpeedBased()
                           .SetEase(Ease::Linear)
                           .SetId(MAIN_PLAYER_TWEENERS_ID)
                           .SetTarget(&transform)
                           .OnComplete([this] {
                               // The number is restored on arrival, before the event, so
                               // OnMovementEnded handlers already read the start number.
                               SetNumber(_initialNumber);
                               if (OnMovementEnded.HasSubscribers()) OnMovementEnded.Raise(true);
                           })
                           .Pause();
    // Tracked while still paused, so a kill during the way back also removes the waiting move.
    Track(home);
    if (_travelledDistance > minTravelledDistanceToReversePath) {
        Track(Tweens::To([this] { return _travelledDistance; }, [this](float d) { _travelledDistance = d; }, 0.f,
                         moveSpeed)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .SetId(MAIN_PLAYER_TWEENERS_ID)
                  .SetTarget(&transform)
                  .SetLink(&Object())
                  .OnUpdate([this] { GetTransform().SetPosition(PathPosition(_travelledDistance)); })
                  .OnComplete([home, onComplete = std::move(onComplete)]() mutable {
                      if (onComplete) onComplete();
                      home.Play();
                  }));
    } else {
        home.Play();
    }
}

// The tween callbacks hold a raw this; killing them here keeps them from running on a destroyed
// object. Only the object's own tweens are killed, leaving others with the same id alone.
void MainPlayerController::OnDestroy() { KillTweenersAssignedToIDsIfNeeded(); }

} // namespace Kaltro::Tallix::BonusLevel
