#pragma once
// Rigidbody: makes its object a moving physics body. The colliders on the object and on
// its children (down to the next Rigidbody) form the body's shape; a body without
// colliders still falls but touches nothing. A dynamic body is moved by the world and
// writes its placement back to the transform after every step; a kinematic body follows
// its transform (set it, or use MovePosition) and pushes dynamic bodies out of its way as
// it goes. Changing the transform of a dynamic body teleports it at the next step (its
// velocity is kept). The centre of mass is the object's origin.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class btCompoundShape;

namespace Platform {

class Collider;
struct PhysicsObject;

enum class ForceMode : uint8_t {
    Force,           // continuous, mass-dependent (newtons over the step)
    Impulse,         // at once, mass-dependent
    VelocityChange,  // at once, ignores mass
    Acceleration,    // continuous, ignores mass
};

// Axes (world axes) that the solver may not move or turn the body along.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0x07,
    FreezeRotation = 0x38,
    FreezeAll = 0x3F,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

enum class CollisionDetectionMode : uint8_t {
    Discrete,    // contacts at the step's end positions
    Continuous,  // also sweeps the body between steps, so fast balls do not pass through thin things
};

class Rigidbody : public Component {
public:
    PLATFORM_CLONEABLE(Rigidbody)
    Rigidbody();
    // Copies the settings only (the copy is a new body, at rest).
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);                 // above 0 and finite, else an error line and no change
    float Drag() const { return _drag; }      // linear: v *= 1 / (1 + drag * step)
    void SetDrag(float drag);                 // 0 or more
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    // Switchable at any time. A body made dynamic again starts at rest.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode DetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);        // frozen axes are dropped; ignored while kinematic
    Vector3 AngularVelocity() const;                  // radians per second
    void SetAngularVelocity(const Vector3& velocity);
    // The velocity the body had at the start of the last step (before that step's contacts).
    Vector3 PreviousVelocity() const { return _previousVelocity; }

    // Ignored while kinematic. Continuous modes act over the next step; the others change
    // the velocity at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // An explosion at centre: the push points from centre, moved down by upwardsModifier,
    // towards the body's centre of mass; its strength falls off linearly from power at the
    // body's nearest point (of its bounding box) to 0 at radius (radius 0: no fall-off).
    // Bodies beyond the radius get nothing.
    void AddExplosionForce(float power, const Vector3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // The body's placement (the transform's until the body is in the world).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports at once (body and transform); the velocity is kept.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic: moves there over the next step, pushing what is in the way.
    // Dynamic: the same as SetPosition / SetRotation.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 CenterOfMass() const { return Vector3::Zero(); } // local
    Vector3 WorldCenterOfMass() const { return Position(); }

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool InWorld() const { return _inWorld; }
    // The colliders forming this body right now.
    const std::vector<Collider*>& Colliders() const { return _allColliders; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void EnsureObject();
    void MoveTo(const Vector3& position, const Quaternion& rotation, bool sweep);

    // World state (never copied); what every physics step reads first, beside the settings.
    std::unique_ptr<PhysicsObject> _object;
    bool _inWorld = false;
    bool _wasActive = false;
    bool _queued = false;
    bool _reshapeQueued = false;
    uint64_t _syncedVersion = 0;

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;

    std::unique_ptr<btCompoundShape> _compound; // when the shape is more than one plain collider
    std::vector<Collider*> _solids;       // children of the compound shape, in order
    std::vector<Collider*> _attachedOwn;  // colliders with their own object moving with the body
    std::vector<Collider*> _allColliders;
    int _registryIndex = -1;
    float _dampedStep = -1.f;
    Vector3 _previousVelocity;
};

} // namespace Platform
