#pragma once
// Physics: the physics world's settings, stepping and queries.
//
// Stepping. The world steps once per fixed step (Time::FixedDelta) in the frame loop's
// PhysicsStep phase, after the components' OnPhysicsStep. The hook is installed by
// Install(), which also runs by itself when the first collider or body is enabled or the
// first query is made; it installs Input and the collider taps too. Each step:
//   1. sync: colliders and bodies enabled since the last step enter the world; bodies whose
//      transform changed (Transform::Version) are teleported there (velocity kept), while
//      kinematic bodies are swept there so that they push dynamic bodies like moving walls;
//      scale changes resize the shapes; layer changes re-filter the object's pairs;
//   2. Bullet steps once by the fixed step;
//   3. dynamic bodies write their placement back to their transforms;
//   4. contacts are compared with the last step's and the hooks are raised:
//      OnCollisionStart / OnCollisionEnd (Collision) when two colliders start or stop
//      touching (once per pair of colliders, not every step), OnTriggerEnter, OnTriggerStay
//      (every step the pair overlaps, the entry step included, after Enter) and
//      OnTriggerExit (the other Collider). Each hook goes to the components of both
//      colliders' objects, and to the components of the object owning each collider's body
//      when that is another object. Events are gathered first and then raised in the order
//      of the colliders' ids; a hook may destroy, deactivate, add or change anything: events
//      of colliders destroyed meanwhile are dropped, and only active, enabled components
//      are called.
//   A collider that is disabled or deactivated ends its contacts: the other side gets
//   OnCollisionEnd / OnTriggerExit at the next step. A destroyed collider's contacts end
//   silently (the other side gets no end or exit with a collider that no longer exists).
//
// Pairs. Two colliders meet when the layer matrix lets their layers collide and at least
// one of them moves: solid pairs need a dynamic body on one side, pairs with a trigger a
// body (dynamic or kinematic) on one side. Colliders of one body never meet each other.
//
// Queries see the world as of the latest transforms (they sync first). Layer masks are
// bit sets of layer indices (Layers::Mask); triggers are hit unless QueryTriggers::Ignore.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Collider;

enum class QueryTriggers : uint8_t { Ignore, Collide };

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float MaxRayDistance = 100000.f;  // longer rays are cut to this

    static void Install();

    // World gravity, (0, -9.81, 0) at start; may be set every step.
    static void SetGravity(const Vector3& gravity);
    static Vector3 Gravity();

    // The 32 x 32 layer matrix (all layers collide at start). Bad indices are an error line.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetLayerCollision(int layerA, int layerB);

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MaxRayDistance,
                        uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, float maxDistance = MaxRayDistance, uint32_t layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = MaxRayDistance,
                                              uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    // Colliders touching the sphere, in increasing Collider::Id order; the first `capacity`
    // go into results and their count is returned. Allocates nothing once warmed up.
    static int OverlapSphereNonAlloc(const Vector3& centre, float radius, Collider** results, int capacity,
                                     uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static bool CheckSphere(const Vector3& centre, float radius, uint32_t layerMask = AllLayers,
                            QueryTriggers triggers = QueryTriggers::Collide);

    // One step of the world now (sync, step, write-back, hooks); for tests and tools.
    static void Simulate(float seconds);
    // When off, the frame loop's hook does not step (Simulate still does). On at start.
    static void SetAutoSimulation(bool on);
    static bool AutoSimulation();
    // Takes transform, scale, layer and collider changes into the world now.
    static void SyncTransforms();
    static int64_t StepCount();

    // Taps: presses for which this returns true (e.g. over the interface) reach no collider.
    static void SetPointerBlockedQuery(std::function<bool()> blocked);
    static void SetTapLayerMask(uint32_t layerMask);
    static uint32_t TapLayerMask();

    // Gravity, layer matrix, tap settings and auto simulation back to their start values.
    static void ResetForTests();
};

} // namespace Platform
