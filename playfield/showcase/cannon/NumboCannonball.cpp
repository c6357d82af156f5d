/*
 * Runs an aim-and-fire cycle in which an animation separates the press from the shot. OnFrame aims
 * and starts the clip, and the helper's finished event then calls CreateNumboController and
 * CreateSmokeParticle, so the ball follows the aim at the clip's end, not at the press. _listening
 * records whether that event is subscribed and keeps OnEnable, which OnFrame also calls as a
 * retry, from subscribing twice. The ball manager is cached and can refuse a shot when it has no
 * room.
 */
#include "playfield/showcase/cannon/NumboCannonball.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboBouncyController.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/showcase/cannon/NumboCannonballAnimationHelper.h"

using namespace Platform;

// Where a fired ball's scale starts.
static constexpr float StartScale = 0.001f;

NumboManager* NumboCannonball::LevelNumboManager() {
    // Searched on first use and kept; searched again only once the kept one is gone.
    if (_levelNumboManager.Get() == nullptr) _levelNumboManager = Ref<NumboManager>(Scene::FindComponent<NumboManager>());
    return _levelNumboManager.Get();
}

// Not normalised: the result is shorter than 1 if the right axis leaves the X-Y plane, which
// AimAlong keeps it in.
Vector2 NumboCannonball::CannonballShootDirection() const {
    const Vector3 right = GetTransform().Right();
    return {right.x, right.y};
}

Vector2 NumboCannonball::GetCursorWorldPosition() const {
    const Vector2 pointer = Input::PointerPosition();
    Camera* camera = Camera::Main();
    if (camera == nullptr) return {pointer.x, pointer.y};
    // For a camera at z = -10 looking straight along z, a depth of 10 lands on the plane z = 0.
    // Without a camera, the raw pointer coordinates are returned above.
    const float depth = std::fabs(camera->GetTransform().Position().z);
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth));
    return {world.x, world.y};
}

Vector2 NumboCannonball::DirectionFromCannonballTo(const Vector2& point) const {
    const Vector3 at = GetTransform().Position();
    const float dx = point.x - at.x;
    const float dy = point.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Written as a negated comparison so that NaN also ends here, before the division. From a
    // cannon at the origin, the point (3, 4) gives (0.6, 0.8).
    if (!(distance > MinAimDistance) || !std::isfinite(distance)) return {0.f, 0.f};
    return {dx / distance, dy / distance};
}

void NumboCannonball::AimAlong(const Vector2& d) {
    if (d.x == 0.f && d.y == 0.f) return; // exactly on the cannon: keep the last aim
    // Look along d with the world forward as up, then a quarter turn about the own down axis:
    // the right axis ends up along d.
    const Quaternion look = Quaternion::LookRotation(Vector3(d.x, d.y, 0.f), Vector3::Forward());
    // The look rotation puts the forward axis along d. The quarter turn stands on the right of the
    // product, so it acts in the cannon's own frame and brings the right axis to where forward
    // was.
    GetTransform().SetRotation(look * Quaternion::AngleAxis(90.f, Vector3::Down()));
}

void NumboCannonball::UpdateLookDirection() { AimAlong(DirectionFromCannonballTo(GetCursorWorldPosition())); }

NumboBouncyController* NumboCannonball::CreateNumboController() {
    NumboManager* manager = LevelNumboManager();
    if (manager == nullptr) return nullptr;
    if (numboBouncyControllerTemplate == nullptr) {
        Log::Error("The cannon has no bouncy-ball template; nothing is fired");
        return nullptr;
    }
    // Asked before instantiating, so a full playfield creates nothing; the refusal is silent.
    if (!manager->HasRoomForBall()) return nullptr;
    // Without a muzzle, the ball starts at the cannon's own position.
    const Vector3 at = muzzleTransform ? muzzleTransform->GetTransform().Position() : GetTransform().Position();
    SceneObject* object = Scene::Instantiate(*numboBouncyControllerTemplate, at, Quaternion::Identity());
    auto* ball = object != nullptr ? object->GetComponent<NumboBouncyController>() : nullptr;
    if (ball == nullptr) {
        Log::Error("The cannon's bouncy-ball template holds no NumboBouncyController; nothing is fired");
        // The copy is of no use without its controller and would otherwise stay in the scene.
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    // Comes first, so the ball has its value and bounds before the manager subscribes to it and
    // the force sets it moving.
    ball->Initialize(numboValue, manager->SafeRectConstraint());
    manager->SubscribeNumboControllersEvents(ball);
    const Vector2 d = CannonballShootDirection();
    ball->AddInitialForce(numboShootForce, Vector3(d.x, d.y, 0.f), numboForceMode);
    // Runs after Initialize, so the small starting scale replaces any scale set there.
    TweenScaleOfNumboController(ball);
    // Reached only by completed shots; each refusal above returns without counting.
    ++_firedCount;
    return ball;
}

void NumboCannonball::TweenScaleOfNumboController(NumboBouncyController* ball) {
    if (ball == nullptr) return;
    Transform& t = ball->GetTransform();
    t.SetLocalScale(Vector3(StartScale, StartScale, StartScale));
    // A transform tween dies with its object, so a ball ground or swallowed mid-way ends it.
    Tweens::Scale(t, numboScale, scaleTweenDuration).SetEase(scaleTweenEase).SetLink(&ball->Object());
}

void NumboCannonball::CreateSmokeParticle() {
    ParticleSystem* smoke = fireSmokeParticle.Get();
    if (smoke == nullptr) return;
    // Smoke left from the previous shot is stopped and cleared, so that quick shots each get a
    // fresh puff.
    if (smoke->IsPlaying() || smoke->IsEmitting()) {
        smoke->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        smoke->Clear(true);
    }
    smoke->Play(true);
}

void NumboCannonball::NumboCannonballAnimationHelper_onAnimationClipFinished() {
    // The result is ignored, so a refused shot still puffs smoke.
    CreateNumboController();
    CreateSmokeParticle();
}

void NumboCannonball::OnEnable() {
    if (_listening) return;
    // Without a helper _listening stays false, and OnFrame tries again on the next frame.
    if (NumboCannonballAnimationHelper* helper = numboCannonballAnimationHelper.Get()) {
        helper->onAnimationClipFinished.Subscribe(this, &NumboCannonball::NumboCannonballAnimationHelper_onAnimationClipFinished);
        _listening = true;
    }
}

void NumboCannonball::OnDisable() {
    if (!_listening) return;
    if (NumboCannonballAnimationHelper* helper = numboCannonballAnimationHelper.Get())
        helper->onAnimationClipFinished.Unsubscribe(this);
    // Cleared even when the helper is already gone, so that the next enable can subscribe to a new
    // one.
    _listening = false;
}

void NumboCannonball::OnFrame() {
    if (!_listening) OnEnable(); // the relay may be wired after the cannon was enabled
    // Aims before the press is handled, and goes on aiming while the clip plays.
    UpdateLookDirection();
    if (Input::GetPointerDown())
        if (NumboCannonballAnimationHelper* helper = numboCannonballAnimationHelper.Get()) helper->CrossFade(fadeOutLength);
}

void NumboCannonball::OnCloned(const CloneContext& context) {
    context.Remap(muzzleTransform);
    context.Remap(numboCannonballAnimationHelper);
    context.Remap(fireSmokeParticle);
    _levelNumboManager.Reset();
    // The subscription was made for the source cannon, so the copy has to make its own when it is
    // enabled or on its first frame.
    _listening = false;
}
