/*
 * Moves a struck ball by hand, frame by frame, with a ray for its collisions. StartMovement stores
 * a unit direction and a speed; Advance then moves the ball, rolls the model, and either bounces
 * or applies friction. A bounce on a bumper changes the money value, which rewrites the label and
 * starts its pulse. When friction uses up the speed, OnBallStopped is raised, while StopMovement
 * ends the motion silently. Setup that depends on the radius and the label runs once, before
 * whichever comes first of start, strike or frame.
 */
#include "playfield/showcase/billiard/BilliardBall.h"

#include <cmath>

#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/bumpers/BumperController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/text/TextLabel3D.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rad2Deg = 180.f / Pi;
constexpr float Deg2Rad = Pi / 180.f;

// The unit vector of v, or zero when v has no length (never a division by zero).
Vector2 UnitOrZero(const Vector2& v) {
    const float length = v.Magnitude();
    // Written as a negated comparison so that a NaN length is rejected as well; an infinite one is
    // caught by the second test.
    if (!(length > 1e-12f) || !std::isfinite(length)) return Vector2::Zero();
    return v / length;
}

} // namespace

// Safe to call repeatedly, since only the first call does the work. The perimeter is fixed here,
// so a later change of ballRadius alters the ray's reach but not the rolling. The font size is
// taken before any pulse has scaled it, and later scales are multiples of it.
void BilliardBall::EnsureStarted() {
    if (_started) return;
    _started = true;
    _ballPerimeter = 2.f * Pi * ballRadius;
    if (const TextLabel3D* label = valueText.Get()) _baseFontSize = label->FontSize;
    UpdateValueText();
}

void BilliardBall::OnStart() { EnsureStarted(); }

void BilliardBall::StartMovement(const Vector3& direction, float speed) {
    EnsureStarted();
    _direction = UnitOrZero({direction.x, direction.y});
    // No direction or no usable speed: the ball "moves" at speed 0 and comes to rest on its next
    // frame, so whoever waits for it to stop hears of it.
    _speed = (std::isfinite(speed) && speed > 0.f && _direction != Vector2::Zero()) ? speed : 0.f;
    if (_direction == Vector2::Zero()) _direction = {0.f, 1.f};
    IsMoving = true;
}

void BilliardBall::StopMovement() {
    IsMoving = false;
    _speed = 0.f;
}

bool BilliardBall::IsHittingObstacle(Vector2& bounceDirection, RaycastHit* hitOut) const {
    const Vector3 origin = GetTransform().Position();
    const Ray ray(origin, Vector3(_direction.x, _direction.y, 0.f));
    RaycastHit hit;
    // Measured from the ball's centre: a radius of 0.5 gives a ray of 0.55. A negative radius
    // counts as 0.
    const float length = std::max(0.f, ballRadius) + HitRayMargin;
    if (!Physics::Raycast(ray, hit, length, collisionMask)) return false;
    const Vector2 n{hit.Normal.x, hit.Normal.y};
    const float dn = Vector2::Dot(_direction, n);
    // Mirrors the direction about the normal: (0.6, -0.8) on a floor with normal (0, 1) has dn =
    // -0.8 and leaves as (0.6, 0.8). Dropping the normal's Z can leave a result that is not of
    // unit length, so Advance normalises it.
    bounceDirection = _direction - n * (2.f * dn);
    if (hitOut != nullptr) *hitOut = hit;
    return true;
}

void BilliardBall::HandleHitToSlotController(SceneObject* hitObject) {
    if (hitObject == nullptr) return;
    const int slotLayer = TagsAndLayers::SlotLayerIndex();
    if (slotLayer < 0 || hitObject->Layer() != slotLayer) return;
    BumperController* bumper = hitObject->GetComponent<BumperController>();
    // The collider may sit on the bumper's own object or on a parent of it, so the children are
    // searched second.
    if (bumper == nullptr) bumper = hitObject->GetComponentInChildren<BumperController>();
    if (bumper == nullptr) return;
    IncreaseValue(*bumper);
    bumper->CollisionAnimation();
}

// A value of 10 becomes 20 at a times 2 bumper and then 25 at a plus 5 one. Another operation
// leaves the value alone, yet the label still pulses.
void BilliardBall::IncreaseValue(BumperController& bumper) {
    if (bumper.Operation == MathOperationType::Multiplication)
        value *= bumper.Number;
    else if (bumper.Operation == MathOperationType::Addition)
        value += bumper.Number;
    UpdateValueText();
    AnimateValueText();
}

std::string BilliardBall::FormatValue(float amount) {
    // Always the dollar sign, whatever currency the game shows elsewhere.
    if (const GameManager* manager = GameManager::Instance) return "$" + manager->KiloFormatNumber(amount, false);
    return "$" + GenericUtilities::KiloFormatNumber(amount);
}

void BilliardBall::UpdateValueText() {
    if (TextLabel3D* label = valueText.Get()) label->SetText(FormatValue(value));
}

void BilliardBall::SetTextScale(float scale) {
    _textScale = scale;
    // The label is drawn in screen space: its scale is the size it is drawn at.
    if (TextLabel3D* label = valueText.Get()) label->FontSize = _baseFontSize * scale;
}

void BilliardBall::AnimateValueText() {
    if (!enableTextAnimation) return;
    TextLabel3D* label = valueText.Get();
    if (label == nullptr) return;
    // A running pulse is finished first (back to the normal size), so pulses never stack.
    if (_textSequence.IsActive()) _textSequence.Complete();
    _textSequence.Kill();
    SetTextScale(1.f);
    // The tween's callbacks hold a Ref and not a raw pointer, so a ball destroyed in mid-pulse is
    // noticed and left alone.
    const Ref<BilliardBall> self(this);
    _textSequence = Tweens::NewSequence();
    _textSequence.SetLink(&Object());
    _textSequence.Append(Tweens::To([self] { return self ? self->_textScale : 1.f; },
                                    [self](float scale) {
                                        if (BilliardBall* ball = self.Get()) ball->SetTextScale(scale);
                                    },
                                    textScaleOnIncrease, textAnimationDuration)
                             .SetEase(Ease::InOutSine));
    // Two yoyo loops are one way out and one way back, so the label goes 1, 1.4, 1 with the
    // default scale and the pulse lasts twice textAnimationDuration.
    _textSequence.SetLoops(2, LoopType::Yoyo);
}

bool BilliardBall::IsTextAnimating() const { return _textSequence.IsPlaying(); }

void BilliardBall::Advance(float dt) {
    EnsureStarted();
    // A dt of zero, below zero or NaN changes nothing, so a paused frame can't trigger the stop
    // test below.
    if (!IsMoving || !(dt > 0.f)) return;
    // 1. Glide over the plane.
    Transform& t = GetTransform();
    const Vector3 step{_direction.x * _speed * dt, _direction.y * _speed * dt, 0.f};
    t.SetPosition(t.Position() + step);
    // 2. Roll the model exactly as far as the ball travels (a ball of no size does not roll).
    if (SceneObject* m = model.Get(); m != nullptr && _ballPerimeter > 0.f) {
        // Distance over perimeter is the share of a full turn: with radius 0.5 the perimeter is
        // about 3.14, so travelling 1.57 units turns the model by Pi radians, or 180 degrees.
        const float radians = _speed / _ballPerimeter * 2.f * Pi * dt;
        if (radians != 0.f) {
            Transform& mt = m->GetTransform();
            // The axis lies in the plane at right angles to the travel: moving along +Y turns
            // about +X. Multiplying from the left applies the turn in world space, whatever way
            // the model has already rolled.
            const Quaternion roll = Quaternion::AngleAxis(radians * Rad2Deg, Vector3(_direction.y, -_direction.x, 0.f));
            mt.SetRotation(roll * mt.Rotation());
        }
    }
    // 3.-4. Bounce off whatever the mask names, taking a socket bumper's number on the way.
    Vector2 bounce;
    RaycastHit hit;
    if (IsHittingObstacle(bounce, &hit)) {
        if (hit.Collider != nullptr) HandleHitToSlotController(&hit.Collider->Object());
        Vector2 unit = UnitOrZero(bounce);
        // A mirror result without length can't steer the ball, so it goes back the way it came.
        if (unit == Vector2::Zero()) unit = -_direction;
        if (deviationAngleOnBounce != 0.f) {
            // The random turn is centred on the mirror direction: a deviation of 10 sends a 90
            // degree bounce out at 85 to 95 degrees.
            const float degrees = std::atan2(unit.y, unit.x) * Rad2Deg - deviationAngleOnBounce * 0.5f +
                                  Random::Range(0.f, deviationAngleOnBounce);
            unit = {std::cos(degrees * Deg2Rad), std::sin(degrees * Deg2Rad)};
        }
        _direction = unit;
        // With a loss of 10 percent a speed of 5 becomes 4.5; a loss above 100 percent ends at 0
        // and not in reverse.
        _speed = std::max(0.f, _speed * (1.f - speedLostPercentageOnBounce / 100.f));
        if (!std::isfinite(_speed)) _speed = 0.f;
        // A bounce frame skips friction and the stop test, so a ball whose speed the bounce took
        // away is reported as stopped on a later frame without a hit.
        return;
    }
    // 5. Friction.
    _speed -= frictionCoefficient * dt;
    // Also true for a ball started at speed 0, even with no friction. The state is cleared before
    // the event is raised, so a listener finds the ball at rest and may strike it again at once.
    if (!(_speed > 0.f)) {
        _speed = 0.f;
        IsMoving = false;
        OnBallStopped.Raise();
    }
}

void BilliardBall::OnFrame() { Advance(Time::Delta()); }

void BilliardBall::OnDestroy() {
    _textSequence.Kill();
    OnBallStopped.Clear();
}

void BilliardBall::OnCloned(const CloneContext& context) {
    context.Remap(model);
    context.Remap(valueText);
    // The clone measures its own radius and label when it starts. Its pulse handle is emptied so
    // that it can't complete or kill the pulse of the ball it was copied from.
    _started = false;
    _textSequence = SequenceHandle();
}
