/*
 * Flies one icon image in two phases on game time. StartAnimation resets the flight state and
 * activates the particle; Update then brakes the random burst velocity until the burst time is
 * over, and afterwards accelerates towards the destination. The first frame after the burst stores
 * the direction to the destination, and the flight ends once the current direction points against
 * it. Finish then hands the carried amount to the event's listeners.
 */
#include "core/ui/hud/CurrencyHudParticle.h"

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using Platform::Vector2;

namespace {
// Closer than this to its destination a particle has no direction to it.
constexpr float ArrivalDistance = 0.00001f;

Vector2 DirectionTo(const Vector2& from, const Vector2& to) {
    const Vector2 delta = to - from;
    const float distance = delta.Magnitude();
    return distance < ArrivalDistance ? Vector2::Zero() : delta / distance;
}
} // namespace

CurrencyHudParticle::CurrencyHudParticle(Platform::Image* image, float moveAcceleration, float maxSpeed)
    : Image(image), _moveAcceleration(moveAcceleration), _maxSpeed(maxSpeed) {
    if (image != nullptr) _initialImageSize = image->GetRectTransform().SizeDelta();
}

void CurrencyHudParticle::SetActive(bool active) {
    IsActive = active;
    if (Platform::Image* image = Image.Get()) image->SetColor(Platform::Color(1.f, 1.f, 1.f, active ? 1.f : 0.f));
}

void CurrencyHudParticle::SetLocalScale(float scale) {
    // Scaled from the size kept at construction, so scales do not compound: a pooled particle
    // launched at 0.5 and later at 1 is back at its full size.
    if (Platform::Image* image = Image.Get()) image->GetRectTransform().SetSizeDelta(_initialImageSize * scale);
}

void CurrencyHudParticle::StartAnimation(int carriedCurrency, const Vector2& startPosition, const Vector2& destination,
                                         float burstStartSpeed, float burstBrake, float burstDuration) {
    CarriedCurrency = carriedCurrency;
    _burstBrake = burstBrake;
    _burstDuration = burstDuration;
    const Platform::Vector3 onSphere = Platform::Random::OnUnitSphere();
    // Dropping z varies the start speed as well as the direction: (0.6, 0, 0.8) leaves at 0.6 of
    // burstStartSpeed.
    _velocity = Vector2(onSphere.x, onSphere.y) * burstStartSpeed;
    _destination = destination;
    _activateTime = Platform::Time::GameTime();
    _burst = true;
    // The direction of an earlier flight must not end this one: until this burst is over
    // the particle has none, so it cannot count as having passed its destination.
    _firstDestinationDirection = Vector2::Zero();
    _position = startPosition;
    if (Platform::Image* image = Image.Get()) image->GetRectTransform().SetAnchoredPosition(_position);
    SetActive(true);
}

bool CurrencyHudParticle::IsBurstActive() const {
    return Platform::Time::GameTime() - _activateTime < _burstDuration;
}

void CurrencyHudParticle::Update() {
    if (!IsActive) return;
    const float dt = Platform::Time::Delta();
    if (IsBurstActive()) {
        // The clamp makes a long frame stop the particle instead of reversing it: with brake 6, a
        // dt of 0.02 removes 12% of the velocity and a dt of 0.5 all of it.
        _velocity += (Vector2::Zero() - _velocity) * Platform::Mathf::Clamp01(_burstBrake * dt);
    } else {
        if (_burst) {
            _burst = false;
            _firstDestinationDirection = DirectionTo(_position, _destination);
        }
        _velocity += DirectionTo(_position, _destination) * (_moveAcceleration * dt);
        const float speed = _velocity.Magnitude();
        if (speed > _maxSpeed && speed > 0.f) _velocity *= (_maxSpeed > 0.f ? _maxSpeed : 0.f) / speed;
    }
    _position += _velocity * dt;
    if (Platform::Image* image = Image.Get()) image->GetRectTransform().SetAnchoredPosition(_position);
    if (Vector2::Dot(DirectionTo(_position, _destination), _firstDestinationDirection) < 0.f) Finish();
}

void CurrencyHudParticle::Finish() {
    // Inactive before the event, so a listener counting active particles leaves this one out and
    // can launch it again.
    SetActive(false);
    OnMovementFinished.Raise(CarriedCurrency);
}
