#pragma once
// ParticleSystem: a particle effect on a scene object (sparks, splashes, smoke). Main
// settings (duration, looping, start lifetime, speed, size and colour, gravity, world or
// local simulation, a particle budget, play on awake, the stop action), emission (a rate
// over time and bursts), an emission shape (point, sphere, hemisphere, cone, box, circle
// or a mesh's surface) and colour and size over each particle's life. It simulates in
// the frame on game time (standing still at time scale 0) in a particle array allocated
// when it starts playing, never per frame. Play, Stop, Clear and Pause act on the child
// objects' effects too unless told otherwise.
//
// The stop action runs once per play, when the effect has stopped (Stop, or the end of a
// play that does not loop) and no particle of it or of its child effects lives any more:
// Destroy destroys the object (at the end of the frame), Disable deactivates it, Callback
// calls StopCallback and raises OnStopped (e.g. to give the effect back to its pool).
// A looping child effect keeps its parent alive until it is stopped as well.
//
// Collision (Collisions, off by default): particles meet the physics world's solid colliders
// on the layers of CollidesWith. Each step the colliders around the effect are gathered once
// (ParticleCollisionShapes) and every particle's move is tested against them; a particle that
// hits one is put on the surface, bounces (Bounce: the share of its speed along the normal
// that it keeps; Dampen: the share of all its speed lost), loses LifetimeLoss of its start
// lifetime (1 ends it) and dies when slower than MinKillSpeed. With SendCollisionMessages
// each hit of the step is recorded (CollisionEvents, GetCollisionEvents) and, once per step
// and collider hit, OnParticleCollision is raised and the components of the collider's object
// (and of its body's object) that are ParticleCollisionHandlers are told.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

class Collider;
class Mesh;
class ParticleCollisionShapes;
class Texture;

class ParticleSystem : public Component {
public:
    PLATFORM_CLONEABLE(ParticleSystem)

    enum class SimulationSpace { Local, World };
    // Point: from the shape's origin in every direction. Sphere, Hemisphere (+Z half):
    // outwards. Cone: from a disc of Radius in the XY plane along +Z, spreading up to
    // Angle degrees at the rim. Box: from inside BoxSize along +Z. Circle: from a ring or
    // disc in the XY plane outwards, over Arc degrees. Mesh: from the surface of the mesh
    // set with SetMeshShape, along the face normals.
    enum class ShapeType { Point, Sphere, Hemisphere, Cone, Box, Circle, Mesh };
    enum class StopAction { None, Destroy, Disable, Callback };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // A value picked evenly between Min and Max for each particle (one value: constant).
    struct Range {
        float Min = 0.f;
        float Max = 0.f;
        constexpr Range() = default;
        constexpr Range(float value) : Min(value), Max(value) {}
        constexpr Range(float min, float max) : Min(min), Max(max) {}
    };

    struct Particle {
        Vector3 Position;  // world or local, as the simulation space says
        Vector3 Velocity;
        Color StartColor;
        Color CurrentColor;
        float StartSize = 1.f;
        float CurrentSize = 1.f;
        float Lifetime = 1.f;
        float Age = 0.f;
    };

    struct MainSettings {
        float Duration = 5.f;           // seconds of one pass (at least 0.05)
        bool Looping = true;
        Range StartLifetime = 5.f;
        Range StartSpeed = 5.f;
        Range StartSize = 1.f;
        Color StartColor = Color::White();
        float GravityModifier = 0.f;    // times 9.81 m/s^2 down the world's Y axis
        SimulationSpace Space = SimulationSpace::Local;
        int MaxParticles = 1000;        // 0 .. 100000
        bool PlayOnAwake = true;
        StopAction OnStop = StopAction::None;
        float SimulationSpeed = 1.f;
        bool UseUnscaledTime = false;
    };

    struct Burst {
        float Time = 0.f;      // seconds into the pass
        int Count = 30;
        int Cycles = 1;        // times it repeats within a pass
        float Interval = 0.01f;// seconds between the repeats
    };

    struct EmissionSettings {
        bool Enabled = true;
        float RateOverTime = 10.f; // particles per second
        std::vector<Burst> Bursts;
    };

    struct ShapeSettings {
        ShapeType Type = ShapeType::Cone;
        float Radius = 1.f;
        float RadiusThickness = 1.f;  // 0: from the surface or rim only, 1: from the whole volume
        float Angle = 25.f;           // cone spread, degrees
        Vector3 BoxSize = Vector3::One();
        float Arc = 360.f;            // circle, degrees
        float RandomizeDirection = 0.f; // 0 .. 1, blends towards a random direction
        Vector3 Position;             // shape offset, rotation (Euler degrees) and scale
        Vector3 Rotation;
        Vector3 Scale = Vector3::One();
    };

    // Multiplies the start colour from Start at birth to End at death.
    struct ColorOverLifetimeSettings {
        bool Enabled = false;
        Color Start = Color::White();
        Color End = Color::White().WithAlpha(0.f);
    };

    // Multiplies the start size from Start at birth to End at death.
    struct SizeOverLifetimeSettings {
        bool Enabled = false;
        float Start = 1.f;
        float End = 0.f;
    };

    struct CollisionSettings {
        bool Enabled = false;
        uint32_t CollidesWith = 0xFFFFFFFFu; // layer mask
        float Bounce = 0.5f;                 // 0 .. 2
        float Dampen = 0.f;                  // 0 .. 1
        float LifetimeLoss = 0.f;            // 0 .. 1 of the start lifetime per hit
        float MinKillSpeed = 0.f;
        float Radius = 0.02f;                // a particle's radius for the test, world units
        bool SendCollisionMessages = false;
        int MaxCollisionShapes = 32;         // colliders taken around the effect per step
    };

    // One particle hit of the last step (world space).
    struct CollisionEvent {
        Vector3 Intersection;
        Vector3 Normal;     // unit, facing the particle
        Vector3 Velocity;   // the particle's velocity before the bounce
        uint64_t ColliderId = 0;
    };

    ParticleSystem() = default;
    // A copy has the same settings and mesh shape; it is stopped with no particles, and
    // has no stop callback and no subscribers.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    MainSettings Main;
    EmissionSettings Emission;
    ShapeSettings Shape;
    ColorOverLifetimeSettings ColorOverLifetime;
    SizeOverLifetimeSettings SizeOverLifetime;
    CollisionSettings Collisions;
    std::shared_ptr<Texture> ParticleTexture;  // nullptr: a soft round dot
    uint32_t RandomSeed = 0;                   // 0: a new seed for every play

    std::function<void(ParticleSystem&)> StopCallback;
    Event<ParticleSystem&> OnStopped;          // with the Callback stop action
    // Once per step for every collider the particles hit (with SendCollisionMessages).
    Event<ParticleSystem&, Collider&> OnParticleCollision;

    // The hits of the last step (with SendCollisionMessages), in particle order.
    const std::vector<CollisionEvent>& CollisionEvents() const { return _collisionEvents; }
    // The hits of the last step on one collider, into a list the caller keeps (cleared
    // first; it only grows when a step has more hits than it ever had). Returns their count.
    int GetCollisionEvents(const Collider& collider, std::vector<CollisionEvent>& out) const;

    // Starts (or resumes) playing; a playing effect plays on unchanged.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle (the play state stays).
    void Clear(bool withChildren = true);
    // Emits count particles now (within the budget), playing or not.
    void Emit(int count);

    const Color& StartColor() const { return Main.StartColor; }
    void SetStartColor(const Color& color) { Main.StartColor = color; }

    // The emission shape from triangles (three indices per triangle) with each position
    // scaled; the shape type becomes Mesh. Bad indices and degenerate triangles are left out.
    void SetMeshShape(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                      const Vector3& scale = Vector3::One());
    void SetMeshShape(const Mesh& mesh, const Vector3& scale = Vector3::One());
    int MeshShapeTriangleCount() const;

    // Playing from Play until stopped or, without looping, until its last particle died.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    bool IsEmitting() const { return _state != State::Stopped && _emitting; }
    // A living particle, or more to come (emitting), here or in a child effect.
    bool IsAlive(bool withChildren = true) const;

    int ParticleCount() const { return _count; }
    const Particle* Particles() const { return _particles.data(); } // ParticleCount() of them
    int Capacity() const { return static_cast<int>(_particles.size()); }
    // Particle arrays made or resized since start (an effect's first play makes its own, to its
    // MaxParticles budget): a warm-up event, for the allocation checks.
    static uint64_t BuffersMade();
    float PassTime() const { return _time; } // seconds into the current pass

    // Moves the effect on by seconds of its own time (OnFrame calls it with the frame's
    // delta times the simulation speed) and runs the stop action when due.
    void Simulate(float seconds);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct MeshTriangle {
        Vector3 A, B, C, Normal;
    };
    struct MeshShape {
        std::vector<MeshTriangle> Triangles;
        std::vector<float> CumulativeArea;
    };

    template <typename Fn> void ForEachChild(Fn&& fn) const;
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void EnsureCapacity();
    void UpdateParticles(float dt);
    void PrepareCollisions(float dt, const Vector3& dv);
    bool CollideParticle(Particle& p, const Vector3& from, const Vector3& velocityBefore);
    void DispatchCollisions();
    void EmitOverTime(float dt);
    void SpawnOne();
    void PickShapePoint(Vector3& position, Vector3& direction);
    void CheckFinished();
    void RunStopAction();
    float Random01();
    Vector3 RandomUnitVector();
    float Pick(const Range& r);

    std::vector<Particle> _particles;
    int _count = 0;
    State _state = State::Stopped;
    bool _emitting = false;
    bool _stopActionArmed = false;
    bool _atPassStart = false;
    bool _started = false;
    bool _touched = false;
    bool _needsSeed = true;
    float _time = 0.f;
    float _rateCarry = 0.f;
    uint32_t _random = 1;
    std::shared_ptr<const MeshShape> _meshShape;
    std::shared_ptr<ParticleCollisionShapes> _collisionShapes; // made on the first colliding step, never shared
    std::vector<CollisionEvent> _collisionEvents;
    std::vector<uint64_t> _hitColliders;                        // distinct, this step
    bool _collidingThisStep = false;
};

} // namespace Platform
