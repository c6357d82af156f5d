#pragma once
// RopeCollider: lets ropes collide with an existing physics collider. Add it to any object
// and Bind it to a collider (its own or another's): while the component is active and
// enabled and the collider is in the physics world, rope particles are pushed out of the
// collider's shape in the ropes' X-Y plane (a circle for a sphere, its world box for any
// other shape), and the collider's body is pushed back in proportion to the particle mass.
// A shape drawn without a collider of its own (a glyph of a ball whose body is one sphere)
// can be bound by its renderer instead: its world box, pushing the body of the nearest
// Rigidbody up the parents.
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class Collider;
class RenderComponent;
class Rigidbody;

class RopeCollider : public Component {
public:
    PLATFORM_CLONEABLE(RopeCollider)

    RopeCollider() = default;
    RopeCollider(const RopeCollider& other);
    // Leaves the list of enabled rope colliders however it goes (a cleared scene too).
    ~RopeCollider() override;

    void Bind(Collider* collider);
    void BindRenderer(RenderComponent* renderer);
    Collider* BoundCollider() const { return _collider.Get(); }
    RenderComponent* BoundRenderer() const { return _renderer.Get(); }

    // The enabled rope colliders of the scene, in the order they were enabled (ropes read it
    // every step; it changes only when one is enabled or disabled).
    static const std::vector<RopeCollider*>& Active();

    // Pushes a particle of the given radius (X-Y only) out of the shape; true when it was
    // inside. Reads the shape gathered by Prepare. The push is added to PendingPush.
    bool Resolve(Vector3& particle, float radius);
    // Gathers the collider's world shape for this step; false when it has none.
    bool Prepare();
    // Applies the pushes gathered this step to the collider's body (mass-weighted) and clears them.
    void ApplyPush(float particleMass, float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneContext& context) override;

private:
    Ref<Collider> _collider;
    Ref<RenderComponent> _renderer;
    Rigidbody* _body = nullptr; // of this step's shape
    int _activeIndex = -1;
    bool _isCircle = false;
    bool _ready = false;
    Vector3 _center;
    Vector3 _extents;   // half sizes (box)
    float _radius = 0.f; // circle
    Vector3 _pendingPush;
    int _pendingCount = 0;
};

} // namespace Platform
