/*
 * Turns ball contacts into lost points, cracks, a short jump and finally an explosion. Initialize
 * sets the points and the rest position and arms the hit guard. OnCollisionNumbo then filters
 * contacts, takes a point through HandleDamageTake, raises the events and refreshes the look,
 * while OnFrame arms the guard again after its delay. The jump runs as a tween sequence outside
 * this class, so unloading, disabling and destroying each kill it.
 */
#include "playfield/field/ObstacleController.h"

#include <algorithm>
#include <cstdint>

#include "core/utilities/GenericUtilities.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"

using namespace Platform;

// Copies the links and the look only. Points, listeners and the private material start empty, so a
// clone ignores contacts until its own Initialize, which also makes its own material copy.
ObstacleController::ObstacleController(const ObstacleController& other)
    : Component(other), valueText(other.valueText), referanceTransform(other.referanceTransform),
      meshRenderer(other.meshRenderer), obstacleMaterial(other.obstacleMaterial),
      explosionParticle(other.explosionParticle), crackTextures(other.crackTextures),
      largeObstacle(other.largeObstacle) {}

// The copied references still point into the source object, so they are redirected to the clone's
// own parts. The material and the crack textures are shared assets and stay as they are.
void ObstacleController::OnCloned(const CloneContext& context) {
    context.Remap(valueText);
    context.Remap(referanceTransform);
    context.Remap(meshRenderer);
    context.Remap(explosionParticle);
}

// A destroyed ball can still be reachable for a while, so the destroyed flag is checked as well as
// the reference.
NumboControllerBase* ObstacleController::LastCollidedNumboController() const {
    NumboControllerBase* ball = _lastCollidedNumboController.Get();
    return ball != nullptr && !ball->Object().IsDestroyed() ? ball : nullptr;
}

bool ObstacleController::IsPunching() const { return _sequence.IsActive(); }

int ObstacleController::CrackStage() const {
    if (_perCollisionChangeForTexture <= 0) return 0;
    // Subtracted in 64 bits, so large full points minus a negative value can't overflow.
    const int64_t lost = static_cast<int64_t>(_defaultValue) - static_cast<int64_t>(obstacleValue);
    // A stored value above the full one has lost nothing yet: no crack.
    return static_cast<int>(std::max<int64_t>(0, lost / _perCollisionChangeForTexture));
}

void ObstacleController::Initialize(int defaultValue, int value) {
    CollisionActive = true;
    _inactiveCollisionDurationTimer = 0.f;
    _lastCollidedNumboController.Reset();
    _defaultValue = defaultValue;
    // Whole-number division, with one more step than there are textures. With 3 textures and 20
    // points a step is 5, so the stages begin at 15, 10 and 5 points left. With 3 points the step
    // is 0, and CrackStage then reports no crack at all.
    _perCollisionChangeForTexture = defaultValue / (static_cast<int>(crackTextures.size()) + 1);
    // A private copy, made once, so the cracks never reach the other pieces sharing the material.
    if (!_privateMaterial) {
        const MeshRenderer* renderer = meshRenderer.Get();
        // The assigned material wins over the renderer's own. With neither there is no private
        // copy, and cracks are skipped.
        const std::shared_ptr<Material>& source =
            obstacleMaterial ? obstacleMaterial : (renderer != nullptr ? renderer->SharedMaterial() : obstacleMaterial);
        if (source) _privateMaterial = std::make_shared<Material>(*source);
    }
    if (MeshRenderer* renderer = meshRenderer.Get())
        if (_privateMaterial) renderer->SetSharedMaterial(_privateMaterial);
    obstacleValue = value;
    UpdateValueText();
    if (SceneObject* marker = referanceTransform.Get()) {
        GetTransform().SetPosition(marker->GetTransform().Position());
        marker->SetActive(false);
    }
    // Taken after the move to the marker, because each jump starts from this position and returns
    // to it.
    _defaultPosition = GetTransform().Position();
    // Comes after the points, the step and the material copy, all of which it reads; a restored,
    // damaged obstacle thus shows its cracks at once.
    ChangeDetailMapTexture();
    IsInitialized = true;
}

void ObstacleController::UpdateValueText() {
    if (TextLabel3D* label = valueText.Get())
        label->SetText(GenericUtilities::KiloFormatNumber(static_cast<int32_t>(obstacleValue), 0));
}

void ObstacleController::ChangeDetailMapTexture() {
    const int stage = CrackStage();
    if (stage < 1 || crackTextures.empty() || !_privateMaterial) return;
    // At 0 points the stage can pass the last texture: in the example of 20 points it is 4, which
    // is held at index 2.
    const size_t index = static_cast<size_t>(std::min(stage - 1, static_cast<int>(crackTextures.size()) - 1));
    _privateMaterial->SetTexture(DetailMapID, crackTextures[index]);
}

ObstacleController::HitResult ObstacleController::OnCollisionNumbo(const Vector3& contactPoint, NumboControllerBase& ball) {
    if (!IsInitialized || obstacleValue <= 0 || Object().IsDestroyed() || !Object().ActiveInHierarchy())
        return HitResult::Ignored;
    // The hit guard: the remembered ball, while it is still in play, waits out the guard; any
    // other ball counts at once and starts the guard again. With no ball remembered (or the
    // remembered one gone) only an armed guard lets a contact through.
    if (NumboControllerBase* last = LastCollidedNumboController()) {
        // If ball A hits and touches again 0.05 s later, it is ignored. If ball B hits in between,
        // A counts again at once, since only the latest ball is remembered.
        if (last == &ball && !CollisionActive) return HitResult::Ignored;
        // Without this, a second ball hitting 0.08 s after the first would be guarded for only the
        // remaining 0.02 s.
        _inactiveCollisionDurationTimer = 0.f;
    } else if (!CollisionActive) {
        return HitResult::Ignored;
    }
    // The guard closes before any event is raised, so a listener that leads to another contact of
    // the same ball can't take a second point.
    CollisionActive = false;
    _lastCollidedNumboController = Ref<NumboControllerBase>(&ball);

    const bool exploded = HandleDamageTake();
    if (OnSpawnParticle.HasSubscribers()) OnSpawnParticle.Raise(contactPoint);
    // Raised after the point is taken, so listeners read the new value. On the last hit
    // OnDestroyObstacle has already been raised by then.
    if (SaveData.HasSubscribers()) SaveData.Raise();
    UpdateValueText();
    // Standing still after the explosion: no jump (its object is hidden by now).
    if (!exploded && Object().ActiveInHierarchy())
        AnimationCollisionNumbo(_defaultPosition + (_defaultPosition - contactPoint) * PunchFactor);
    ChangeDetailMapTexture();
    return exploded ? HitResult::Exploded : HitResult::Hit;
}

bool ObstacleController::HandleDamageTake() {
    // An obstacle already at 0 returns false here, so it can't explode twice.
    if (obstacleValue <= 0) return false;
    --obstacleValue;
    if (obstacleValue > 0) return false;
    // The explosion leaves the obstacle first, so it plays on once the obstacle is hidden.
    if (ParticleSystem* explosion = explosionParticle.Get()) {
        explosion->GetTransform().SetParent(nullptr, true);
        // Once detached it no longer goes away with the obstacle, so it has to remove itself when
        // it ends.
        explosion->Main.OnStop = ParticleSystem::StopAction::Destroy;
        explosion->Play(true);
    }
    if (OnDestroyObstacle.HasSubscribers()) OnDestroyObstacle.Raise(this);
    return true;
}

// With rest at x = 2 and contact at x = 1, the destination is 2.2: away from the ball, reached in
// 0.15 s and left again in another 0.15 s.
void ObstacleController::AnimationCollisionNumbo(const Vector3& destination) {
    Transform& t = GetTransform();
    // A hit can arrive in the middle of an earlier jump, so the obstacle goes back to rest before
    // the new one starts.
    t.SetPosition(_defaultPosition);
    _sequence.Kill();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(Tweens::Move(t, destination, PunchHalfDuration));
    sequence.Append(Tweens::Move(t, _defaultPosition, PunchHalfDuration));
    sequence.SetLink(&Object());
    _sequence = sequence;
}

void ObstacleController::OnFrame() {
    if (!IsInitialized || CollisionActive) return;
    _inactiveCollisionDurationTimer += Time::Delta();
    // The limit must be exceeded: with frames of 0.04 s the guard opens on the third, at 0.12 s.
    if (_inactiveCollisionDurationTimer > MAX_INACTIVE_COLLISION_DURATION) {
        _inactiveCollisionDurationTimer = 0.f;
        CollisionActive = true;
    }
}

void ObstacleController::UnloadLevel() {
    _sequence.Kill();
    // The empty handle makes IsPunching report false from here on.
    _sequence = SequenceHandle();
}

void ObstacleController::OnDisable() { _sequence.Kill(); }

void ObstacleController::OnDestroy() {
    _sequence.Kill();
    SaveData.Clear();
    OnSpawnParticle.Clear();
    OnDestroyObstacle.Clear();
}
