#pragma once
// BilliardBall: the billiard showcase's ball. Once struck it glides over the playfield plane
// (world X-Y), rolls its model as far as it travels, bounces off whatever its collision mask
// names (losing speed, turned by a random deviation), adds or multiplies the number of every
// socket bumper it strikes into its money value, and slows by friction until it stops.
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class TextLabel3D;
class Collider;
} // namespace Platform
class BumperController;

class BilliardBall : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BilliardBall)

    // The ray reaches this far past the ball's radius.
    static constexpr float HitRayMargin = 0.05f;

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> model;       // the visual that rolls
    Platform::Ref<Platform::TextLabel3D> valueText;   // "$" and the value
    float ballRadius = 0.5f;                          // world units
    float deviationAngleOnBounce = 0.f;               // degrees
    float speedLostPercentageOnBounce = 0.f;          // percent
    float frictionCoefficient = 0.f;                  // speed lost per second
    uint32_t collisionMask = 0;                       // the physics layers it bounces on
    float value = 0.f;                                // the money value
    bool enableTextAnimation = true;
    float textScaleOnIncrease = 1.4f;
    float textAnimationDuration = 0.2f;

    // Raised when friction brings the ball to rest (never when the hole swallows it).
    Platform::Event<> OnBallStopped;

    bool IsMoving = false;

    // Sets the direction (X and Y of direction; a zero one keeps the ball still) and speed
    // (negative or not finite: none) and starts moving.
    void StartMovement(const Platform::Vector3& direction, float speed);
    // Stops moving without raising OnBallStopped (the hole's grab).
    void StopMovement();

    // A ray along the direction, ballRadius + HitRayMargin long, against collisionMask; on a
    // hit the mirror of the direction about the hit normal (X and Y) and the hit itself.
    bool IsHittingObstacle(Platform::Vector2& bounceDirection, Platform::RaycastHit* hitOut = nullptr) const;
    // Takes a socket bumper's number when the object is on the "Slot" layer and holds one.
    void HandleHitToSlotController(Platform::SceneObject* hitObject);
    void IncreaseValue(BumperController& bumper);
    void UpdateValueText();
    void AnimateValueText();
    // The label text for a value: "$" and the kilo text with its symbol.
    static std::string FormatValue(float value);

    // One frame of motion of dt game seconds (OnFrame runs it with Time::Delta()).
    void Advance(float dt);

    const Platform::Vector2& Direction() const { return _direction; }
    float Speed() const { return _speed; }
    float BallPerimeter() const { return _ballPerimeter; }
    bool IsTextAnimating() const;
    // The label's size against its normal size (1 at rest, textScaleOnIncrease at the pulse's top).
    float TextScale() const { return _textScale; }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void EnsureStarted();
    void SetTextScale(float scale);

    Platform::Vector2 _direction{0.f, 1.f};
    float _speed = 0.f;
    float _ballPerimeter = 0.f;
    bool _started = false;
    float _textScale = 1.f;
    float _baseFontSize = 36.f;
    Platform::SequenceHandle _textSequence;
};
