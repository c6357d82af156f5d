#pragma once
// Collider: a shape of a scene object in the physics world. The colliders of an object and
// of its children belong to the nearest enabled Rigidbody up the parents and move with it
// (its solid colliders form one compound body); colliders without a Rigidbody are static.
// A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and does not collide. Shapes
// follow the object's lossy scale and placement (changes are taken at the next physics
// step or query); enabling, disabling, activating or deactivating a collider rebuilds its
// body. The layer of a body's compound is the layer of the body's object; queries test
// each collider's own object layer. Concrete shapes: SphereCollider, BoxCollider,
// CapsuleCollider, MeshCollider.
#include <cstdint>
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/scene/Component.h"

class btCollisionShape;

namespace Platform {

class Rigidbody;
struct PhysicsObject;

class Collider : public Component {
public:
    Collider();
    // Copies the settings only; the copy is not in any world yet.
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicMaterial& material);

    // The body this collider moves with; nullptr when static or not in the world.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // In the physics world (from the first physics step or query after it was enabled).
    bool InWorld() const { return _attached; }
    // World bounding box of the shape (a point at the transform when not in the world).
    Bounds WorldBounds() const;
    // Order of creation in the physics world (from 1); queries list colliders by it.
    uint64_t Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    // The shape at its authored size for the given lossy scale. Shapes that scale in place
    // (the default) are built for scale one and then scaled with ShapeScaling.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale, bool onMovingBody) = 0;
    virtual Vector3 ShapeCenter() const = 0;
    // Bullet's scaling for a lossy scale (absolute, at least a tiny positive size).
    virtual Vector3 ShapeScaling(const Vector3& lossyScale) const;
    // True when the shape must be rebuilt for a new scale instead of scaled.
    virtual bool RebuildsOnScale() const { return false; }
    // Concave shapes (triangle meshes) cannot be children of a moving compound.
    virtual bool IsConcave() const { return false; }
    // Call after changing the authored geometry: the shape is rebuilt at the next sync.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;

    // World state (never copied); what every step's sync and contacts read comes first.
    bool _queued = false;
    bool _attached = false;
    bool _known = false;                   // in the world's id table (FindCollider finds it)
    int _childIndex = -1;                  // in the body's compound
    std::unique_ptr<btCollisionShape> _shape; // before _own: the object goes first
    std::unique_ptr<PhysicsObject> _own;   // own Bullet object (static, trigger, concave on a body)
    Rigidbody* _body = nullptr;
    uint64_t _syncedVersion = 0;
    uint64_t _id = 0;
    // The components versions of its object and its body's object the two masks below are for.
    uint64_t _heardOwnVersion = 0, _heardBodyVersion = 0;
    uint32_t _heardSolid = 0;              // layers of others whose collisions a hook here hears
    uint32_t _heardTrigger = 0;            // layers of others whose overlaps a hook here hears
    int _registryIndex = -1;               // in the world's list of enabled colliders
    Vector3 _appliedScale;                 // lossy scale the shape was sized for
    Vector3 _localPosition;                // compound child placement in body space
    Quaternion _localRotation;

    PhysicMaterial _material;
};

} // namespace Platform
