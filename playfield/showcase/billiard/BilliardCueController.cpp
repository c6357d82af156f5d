/*
 * Turns a pointer drag into a strike and readies the cue for the next one. OnFrame reads press and
 * release, and during a drag moves the cue by the pointer's world offset from _initialPos, turning
 * it toward the ball. The release locks input and plays a sequence that carries the cue to the
 * ball, whose completion calls the ball's StartMovement. The ball's OnBallStopped event closes the
 * circle: the cue is placed behind the ball, _initialPos is renewed and input is unlocked.
 */
#include "playfield/showcase/billiard/BilliardCueController.h"

#include <algorithm>
#include <cmath>

#include "playfield/showcase/billiard/BilliardBall.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/CloneContext.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace {

// Depth is dropped so that lengths and directions are measured in the playfield plane alone.
Vector3 Flat(const Vector3& v) { return {v.x, v.y, 0.f}; }

} // namespace

void BilliardCueController::OnCreate() {
    _initialPos = GetTransform().Position();
    // The ball waits at the cue's tip end, _offset along the cue's own up axis.
    if (BilliardBall* ball = billiardBall.Get())
        ball->GetTransform().SetPosition(GetTransform().TransformPoint({0.f, _offset, 0.f}));
}

// Drops the old subscription before adding one, so repeated calls don't subscribe twice.
// _listenedBall remembers the ball really subscribed to, which may differ from billiardBall if
// that was replaced in the meantime.
void BilliardCueController::Listen(bool on) {
    if (BilliardBall* old = _listenedBall.Get()) old->OnBallStopped.Unsubscribe(this);
    _listenedBall.Reset();
    if (!on) return;
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return;
    _listenedBall = billiardBall;
    ball->OnBallStopped.Subscribe(this, &BilliardCueController::BilliardBall_OnBallStopped);
}

void BilliardCueController::OnEnable() { Listen(true); }

void BilliardCueController::OnStart() {
    // A ball given after the cue was enabled is listened to from the first frame on.
    if (!_listenedBall && billiardBall) Listen(true);
}
void BilliardCueController::OnDisable() { Listen(false); }

void BilliardCueController::OnDestroy() {
    Listen(false);
    _strikeSequence.Kill();
}

void BilliardCueController::OnCloned(const CloneContext& context) {
    context.Remap(billiardBall);
    context.Remap(billiardHoleTransform);
    // Emptied and not remapped, because the clone has subscribed to nothing yet; its own OnEnable
    // or OnStart does that. The lines below make it ready even if it was copied in mid-strike.
    _listenedBall.Reset();
    _strikeSequence = SequenceHandle();
    _isDragging = false;
    _canInteractable = true;
}

Vector2 BilliardCueController::PointerWorldPoint(const Vector2& pointer) {
    Camera* camera = Camera::Main();
    if (camera == nullptr) return pointer;
    // For a camera looking straight along Z, this depth lands on the plane Z = 0: a camera at Z =
    // -10 looks 10 units ahead.
    const float depth = std::fabs(camera->GetTransform().Position().z);
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth));
    return {world.x, world.y};
}

Vector2 BilliardCueController::GetDistanceVectorToInitialDragStart(const Vector2& pointerScreenPosition) const {
    return PointerWorldPoint(pointerScreenPosition) - _dragStartPosition;
}

void BilliardCueController::ButtonPressed() {
    if (!Input::GetPointerDown() || _isDragging || !_canInteractable) return;
    // A press on the interface (the slow-motion switch, the board) is not a pull of the cue.
    if (UiEventSystem::IsPointerOverUIObject()) return;
    _dragStartPosition = PointerWorldPoint(Input::PointerPosition());
    _isDragging = true;
}

void BilliardCueController::ButtonReleased() {
    if (!Input::GetPointerUp() || !_isDragging || !_canInteractable) return;
    // Locked before ReleaseAndShoot, which unlocks again at once when there is nothing to shoot.
    // In the other order that unlock would be overwritten and the cue would stay dead.
    _canInteractable = false;
    _isDragging = false;
    ReleaseAndShoot();
}

void BilliardCueController::TurnToward(const Vector3& v) {
    const Vector3 flat = Flat(v);
    const float length = flat.Magnitude();
    if (!(length > MinShootDistance)) return; // no direction: keep the cue as it is
    const Quaternion look = Quaternion::LookRotation(flat, Vector3::Back());
    // A vector 3 units long with 2 degrees per unit turns the cue by 96 degrees, so the length
    // passed in matters and not just the direction.
    const float degrees = 90.f + length * yawMultiplierPerUnit;
    GetTransform().SetRotation(look * Quaternion::AngleAxis(degrees, Vector3::Right()));
}

void BilliardCueController::UpdateOrientation() {
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return;
    TurnToward(ball->GetTransform().Position() - GetTransform().Position());
}

Vector2 BilliardCueController::GetShootDirection() const {
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return Vector2::Zero();
    const Vector3 d = ball->GetTransform().Position() - GetTransform().Position();
    const Vector2 flat{d.x, d.y};
    const float length = flat.Magnitude();
    if (!(length > MinShootDistance)) return Vector2::Zero();
    return flat / length;
}

float BilliardCueController::StrikeDuration(float distance) const {
    // Sorting the two limits lets them be set in either order; std::clamp requires the lower one
    // first.
    const float low = std::min(minSequenceDuration, maxSequenceDuration);
    const float high = std::max(minSequenceDuration, maxSequenceDuration);
    if (!(distance > MinShootDistance)) return low;
    // With the default settings a distance of 4 takes 0.25 seconds, while 40 would take 0.025 and
    // is raised to 0.05.
    const float duration = sequenceSpeedPerUnitDistance / distance;
    // Needed before the clamp, which would let a NaN through.
    if (!std::isfinite(duration)) return high;
    return std::clamp(duration, low, high);
}

void BilliardCueController::ReleaseAndShoot() {
    BilliardBall* ball = billiardBall.Get();
    const Vector2 direction = GetShootDirection();
    const Vector3 ballAt = ball != nullptr ? ball->GetTransform().Position() : Vector3::Zero();
    const Vector3 cueAt = GetTransform().Position();
    // This is the whole gap between cue and ball, not just the pull: a cue resting 2 units away
    // and pulled straight back by 3 shoots with a distance of 5, and a tap without a pull still
    // shoots with 2.
    const float distance = Vector2(ballAt.x - cueAt.x, ballAt.y - cueAt.y).Magnitude();
    if (ball == nullptr || direction == Vector2::Zero()) {
        // Released on the ball (or without one): nothing to shoot along; ready again.
        _canInteractable = true;
        return;
    }
    const float duration = StrikeDuration(distance);
    const Vector3 shoot{direction.x, direction.y, 0.f};
    // The strike ends one radius short of the ball's centre: for a ball at (0, 0) with radius 0.5,
    // shot along +Y, the cue stops at (0, -0.5).
    const Vector3 strikePoint = ballAt - shoot * ball->ballRadius;
    Vector3 euler = GetTransform().EulerAngles();
    // Just the Z angle survives, so by the end of the strike the cue has lost any turn about X and
    // Y.
    euler.x = 0.f;
    euler.y = 0.f;
    // Fixed at the release, because the cue has closed the gap by the time the ball is started.
    const float speed = shootForceMultiplier * distance;

    Transform& t = GetTransform();
    _strikeSequence.Kill();
    _strikeSequence = Tweens::NewSequence();
    _strikeSequence.SetLink(&Object());
    _strikeSequence.SetEase(Ease::Linear);
    _strikeSequence.Append(Tweens::Move(t, strikePoint, duration).SetEase(Ease::InSine));
    // Joined and not appended, so the cue turns while it moves and the strike lasts one duration.
    _strikeSequence.Join(Tweens::Rotate(t, euler, duration).SetEase(Ease::InSine));
    const Ref<BilliardBall> target = billiardBall;
    // The ball leaves when the cue arrives, not at the release. The callback carries its own
    // copies of direction and speed, and a Ref that tells it if the ball has gone in the meantime.
    _strikeSequence.OnComplete([target, shoot, speed] {
        if (BilliardBall* b = target.Get()) b->StartMovement(shoot, speed);
    });
}

void BilliardCueController::BilliardBall_OnBallStopped() {
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return;
    const Vector3 ballAt = ball->GetTransform().Position();
    Vector3 v = billiardHoleTransform ? Flat(billiardHoleTransform->GetTransform().Position() - ballAt) : Vector3::Zero();
    const float length = v.Magnitude();
    // Ball on the hole (or no hole): line up along the way the cue already points.
    Vector3 unit = length > MinShootDistance ? v / length : GetTransform().TransformDirection(Vector3::Up());
    unit = Flat(unit);
    // The cue's up axis can point straight out of the plane and leave nothing after flattening;
    // world up then serves as the direction.
    if (const float m = unit.Magnitude(); m > MinShootDistance) unit = unit / m;
    else unit = Vector3::Up();
    // The full vector is passed, not the unit one, so the distance to the hole feeds the extra
    // turn in TurnToward.
    if (length > MinShootDistance) TurnToward(v);
    else TurnToward(unit);
    // Puts the cue on the side of the ball away from the hole: ball at (0, 0) and hole at (0, 5)
    // give a cue at (0, -2). Its own Z is kept.
    Vector3 at = ballAt - unit * _offset;
    at.z = GetTransform().Position().z;
    GetTransform().SetPosition(at);
    // The next drag is measured from here; with the old value the cue would jump back to its
    // former place on the first dragged frame.
    _initialPos = at;
    _canInteractable = true;
}

void BilliardCueController::OnFrame() {
    // Press comes before release, so a tap that begins and ends within one frame still counts. On
    // the release frame the drag flag is already down, and the shot uses the cue's place from the
    // frame before.
    ButtonPressed();
    ButtonReleased();
    if (_isDragging) {
        const Vector2 pull = GetDistanceVectorToInitialDragStart(Input::PointerPosition());
        // Set from _initialPos plus the whole pull each frame, so nothing accumulates. The turn
        // follows the move because it reads the new position.
        GetTransform().SetPosition({_initialPos.x + pull.x, _initialPos.y + pull.y, _initialPos.z});
        UpdateOrientation();
    }
}
