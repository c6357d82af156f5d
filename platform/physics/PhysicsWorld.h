#pragma once
// PhysicsWorld: the Bullet world behind Physics, Rigidbody and Collider. It keeps the
// enabled colliders and bodies, builds their Bullet objects (a compound per body, an
// object of their own for static colliders, triggers and concave shapes on bodies), syncs
// them with the transforms, steps, tracks contact pairs from step to step and raises the
// hooks, and answers the queries. Only pairs a hook hears are tracked (a component's
// ContactLayers names the layers it hears; a component without contact hooks hears none
// once its default hook has run): balls piled on balls and walls cost no events. A pair
// that is tracked reaches every hook on both sides, as before. Internal to platform/physics; one instance, made on
// first use and kept for the life of the process.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Collider;
class Rigidbody;
class SceneObject;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders: enabled (queued to enter at the next sync), disabled (leave at once),
    // destroyed, or changed so that they must be rebuilt.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ForgetCollider(Collider& collider);
    void InvalidateCollider(Collider& collider);
    Collider* FindCollider(uint64_t id) const;

    // Bodies: enabled, disabled, kinematic switch, other settings.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void SetBodyKinematic(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    void CreateBodyObject(Rigidbody& body);
    void TeleportBody(Rigidbody& body, const btTransform& pose, bool sweep);
    // Brings a queued body into the world now (for calls that need its shape).
    void FlushBody(Rigidbody& body);

    void Sync();
    // Sync, and bounds brought up to date with the last step's motion.
    void SyncForQuery();
    void Step(float seconds);
    int64_t StepCount() const { return _steps; }
    // Wall-clock seconds spent inside Bullet's own stepping, over all steps: what the world's
    // bookkeeping around it costs is the rest of Step (the benchmarks report both).
    double BulletSeconds() const { return _bulletSeconds; }
    // Contact pairs a hook hears, as tracked at the last step (the others build no events).
    size_t TrackedPairCount() const { return _previousPairs.size(); }
    bool AutoSimulation() const { return _autoSimulation; }
    void SetAutoSimulation(bool on) { _autoSimulation = on; }

    void SetGravity(const Vector3& gravity);
    const Vector3& Gravity() const { return _gravity; }
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    bool LayersMeet(int a, int b) const;
    void ResetSettings();

    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit);
    void RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                    std::vector<RaycastHit>& out);
    // Fills the reused overlap list (sorted by collider id); returns its length.
    int OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, QueryTriggers triggers);
    const std::vector<Collider*>& OverlapResults() const { return _overlapResults; }

    btDiscreteDynamicsWorld& Bullet() { return *_world; }
    bool Meets(const btCollisionObject& a, const btCollisionObject& b) const;

private:
    PhysicsWorld();
    ~PhysicsWorld() = default;

    enum class EventKind : uint8_t { CollisionStart, CollisionEnd, TriggerEnter, TriggerStay, TriggerExit };
    struct PairEntry {
        uint64_t Low, High;            // collider ids, Low < High
        bool Trigger;
        bool Swapped;                  // the manifold's first body is High's
        const btPersistentManifold* Manifold;
    };
    struct PairKey {
        uint64_t Low, High;
        bool Trigger;
    };
    struct PendingEvent {
        EventKind Kind;
        uint8_t ContactCount;
        uint64_t Low, High;
        std::array<ContactPoint, Collision::MaxContacts> Contacts; // as Low sees them
        Vector3 Impulse;                                         // on Low
    };

    void QueueCollider(Collider& c);
    void UnqueueCollider(Collider& c);
    void QueueBody(Rigidbody& b);
    void UnqueueBody(Rigidbody& b);
    void ProcessQueues();
    void Attach(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& b);
    void FinishReshape(Rigidbody& b);
    void AddObject(PhysicsObject& o);
    void RemoveObject(PhysicsObject& o);
    void Readd(PhysicsObject& o);
    // What the pair filter reads of an object, brought up to date with its record, flags and shape.
    static void RefreshFilterWord(PhysicsObject& o);
    // The pair filter's word for the object's broadphase handle, made from its filter word.
    static int PairGroup(const PhysicsObject& o);
    void ApplyDamping(Rigidbody& b, float step);
    Rigidbody* FindBody(const Collider& c) const;
    // layers: whether any object's layer may have changed since the last sync.
    void SyncBody(Rigidbody& b, bool layers);
    void SyncCollider(Collider& c, bool layers);
    void WriteBack();
    void CollectContacts();
    // Whether a hook on self's object (or its body's) hears contacts with other.
    bool Hears(Collider& self, const Collider& other, bool trigger);
    // What Hears found for a one-collider Bullet object, noted on it; and whether two Bullet
    // objects' notes say that neither hears the other.
    static int HearingEpoch();
    static void NoteHeard(const Collider& c, const btCollisionObject& o, int epoch);
    static bool NeitherHears(const btCollisionObject& a, const btCollisionObject& b, int epoch);
    void AddStartEvent(EventKind kind, size_t first, size_t last);
    void Dispatch();
    // False when a hook cleared the scene (colliders were forgotten): the dispatch stops.
    bool Deliver(const PendingEvent& e, Collider& self, Collider& other, bool selfIsLow);
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool SphereTouches(const Collider& c, const btTransform& pose, const btVector3& centre, float radius) const;

    struct PairFilter final : btOverlapFilterCallback {
        const PhysicsWorld* World = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    // Bullet's world, opened up to tell the swept (predictive) contacts of fast bodies
    // from real ones.
    struct DynamicsWorld final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        const btAlignedObjectArray<btPersistentManifold*>& Predictive() const { return m_predictiveManifolds; }
        // Puts the objects, and the bodies that move, in the order of their places in memory.
        void OrderObjects();
    };

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<DynamicsWorld> _world;
    btEmptyShape _emptyShape;
    PairFilter _filter;
    bool _objectsChanged = false; // objects came or went since OrderObjects

    std::vector<Collider*> _colliders;          // enabled
    std::vector<Rigidbody*> _bodies;            // enabled
    std::vector<Collider*> _pendingColliders;
    std::vector<Rigidbody*> _pendingBodies;
    std::vector<Rigidbody*> _reshaped;
    std::unordered_map<uint64_t, Collider*> _byId; // every collider enabled once and not destroyed
    uint64_t _nextColliderId = 0;

    std::vector<PairEntry> _pairs;
    std::vector<PairKey> _previousPairs;
    std::vector<PendingEvent> _events;
    std::vector<btCollisionObject*> _candidates;
    std::vector<Collider*> _overlapResults;
    std::vector<const btPersistentManifold*> _predictive;
    btAlignedObjectArray<const btDbvtNode*> _nodeStack;

    std::array<uint32_t, 32> _matrix{};
    bool _matrixChanged = false;
    uint64_t _syncedLayerChanges = 0; // SceneObject::LayerChanges() at the last sync
    Vector3 _gravity{0.f, -9.81f, 0.f};
    float _stepLength = 0.f;
    int64_t _steps = 0;
    double _bulletSeconds = 0.0;
    uint64_t _forgets = 0;    // colliders forgotten so far
    bool _autoSimulation = true;
    bool _stepping = false;
    bool _dispatching = false;
    bool _syncing = false;
    bool _boundsStale = false;
};

} // namespace Platform
