#pragma once
// CurrencyHudParticle: one flying copy of a currency counter's icon. Its widget launches it
// from a point with a share of an added amount: it bursts out in a random direction, brakes,
// then accelerates towards the counter and reports its share when it has passed it. A plain
// object owned and driven (Update every frame) by its CurrencyHudWidget; all on game time.
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Image;
}

class CurrencyHudParticle {
public:
    // image: the particle's own image (its size now is the size SetLocalScale scales).
    CurrencyHudParticle(Platform::Image* image, float moveAcceleration, float maxSpeed);
    CurrencyHudParticle(const CurrencyHudParticle&) = delete;
    CurrencyHudParticle& operator=(const CurrencyHudParticle&) = delete;

    bool IsActive = false;
    Platform::Ref<Platform::Image> Image;
    int CarriedCurrency = 0;
    // Raised once per flight, with the carried amount, when the particle has passed its
    // destination (it is already inactive and transparent then).
    Platform::Event<int> OnMovementFinished;

    // Flag, and the image white with alpha 1 (active) or 0.
    void SetActive(bool active);
    // Image size = its size on construction x scale.
    void SetLocalScale(float scale);
    // Launch: positions are anchored positions in the particle container.
    void StartAnimation(int carriedCurrency, const Platform::Vector2& startPosition,
                        const Platform::Vector2& destination, float burstStartSpeed, float burstBrake,
                        float burstDuration);
    // One frame of flight (inactive particles do nothing).
    void Update();
    // Game time since launch below the burst duration.
    bool IsBurstActive() const;

    const Platform::Vector2& Position() const { return _position; }
    const Platform::Vector2& Velocity() const { return _velocity; }
    const Platform::Vector2& InitialImageSize() const { return _initialImageSize; }

private:
    void Finish();

    bool _burst = false;
    float _activateTime = 0.f;
    float _burstBrake = 0.f;
    float _burstDuration = 0.f;
    float _moveAcceleration = 0.f;
    float _maxSpeed = 0.f;
    Platform::Vector2 _velocity;
    Platform::Vector2 _position;
    Platform::Vector2 _destination;
    Platform::Vector2 _firstDestinationDirection;
    Platform::Vector2 _initialImageSize;
};
