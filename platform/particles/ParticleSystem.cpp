/*
 * Runs a particle effect: it emits particles by rate and bursts, moves and ages them, bounces them
 * off colliders and ends the play. Each frame OnFrame scales the time step and passes it to
 * Simulate, which updates the living particles, emits new ones, reports collisions and then checks
 * for the end. Live particles fill the first _count slots of an array sized to the particle
 * budget, and removal moves the last one into the gap, so their order is not kept. Play, Stop,
 * Pause and Clear change only state and counts; the next Simulate acts on them.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleCollisionHandler.h"
#include "platform/particles/ParticleCollisionShapes.h"
#include "platform/particles/ParticleDrawer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr int MaximumBudget = 100000;
// Also bounds the work of a step: with 100 passes of at least 0.05 s each, one step covers at
// least about 5 s of a looping effect before the rest is dropped.
constexpr float MinimumDuration = 0.05f;
constexpr int MaximumPassesPerStep = 100;
constexpr float Gravity = 9.81f;

uint32_t NextAutomaticSeed() {
    static uint32_t seed = 0x9E3779B9u;
    seed = seed * 1664525u + 1013904223u;
    // Zero is avoided because the xorshift in Random01 would stay at zero for good.
    return seed == 0 ? 1u : seed;
}

float Finite(float v, float fallback = 0.f) { return std::isfinite(v) ? v : fallback; }

} // namespace

// Copies the settings and shares the mesh shape with the source. Members not listed start from
// their defaults, so the copy has none of the source's particles, play state or listeners, and it
// is not in the drawer's list until it is enabled.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      Main(other.Main),
      Emission(other.Emission),
      Shape(other.Shape),
      ColorOverLifetime(other.ColorOverLifetime),
      SizeOverLifetime(other.SizeOverLifetime),
      Collisions(other.Collisions),
      ParticleTexture(other.ParticleTexture),
      RandomSeed(other.RandomSeed),
      _meshShape(other._meshShape) {}

ParticleSystem::~ParticleSystem() { ParticleDrawer::Unregister(this); }

// Starts at the children, so neither this effect nor others on its own object are visited.
// Inactive objects are visited too; only destroyed ones are skipped, together with what hangs
// below them. The shared pointers keep the child and component alive while fn runs.
template <typename Fn> void ParticleSystem::ForEachChild(Fn&& fn) const {
    // Every effect on the objects below this one, depth first (indices: fn may add objects).
    struct Walker {
        static void Visit(const SceneObject& o, Fn& f) {
            const auto& children = o.Children();
            for (size_t i = 0; i < children.size(); ++i) {
                std::shared_ptr<SceneObject> child = children[i];
                if (child->IsDestroyed()) continue;
                const auto& comps = child->Components();
                for (size_t j = 0; j < comps.size(); ++j) {
                    std::shared_ptr<Component> c = comps[j];
                    if (c->IsDestroyed()) continue;
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
                }
                Visit(*child, f);
            }
        }
    };
    Walker::Visit(Object(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps.PlaySelf(); });
}

// A paused effect resumes where it was. One that is still Playing is left alone, even if its
// emission is over and it only waits for its last particles. A stopped one starts a new pass at
// time zero, but particles left from the previous play live on, since _count is not reset.
void ParticleSystem::PlaySelf() {
    _touched = true;
    if (_state == State::Playing) return;
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    EnsureCapacity();
    _state = State::Playing;
    _emitting = true;
    _stopActionArmed = true;
    _atPassStart = true;
    _time = 0.f;
    _rateCarry = 0.f;
    // Seeding waits for the next Emit, so a RandomSeed set after Play but before the first
    // particle still counts, and a fixed seed restarts the same sequence with each new play.
    _needsSeed = true;
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    StopSelf(behavior);
    if (withChildren) ForEachChild([behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

// Without clearing, the living particles go on moving and ageing in Simulate. The stop action
// stays armed and runs from CheckFinished once they have died, not from here.
void ParticleSystem::StopSelf(StopBehavior behavior) {
    _touched = true;
    _state = State::Stopped;
    _emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) _count = 0;
}

void ParticleSystem::Pause(bool withChildren) {
    if (_state == State::Playing) _state = State::Paused;
    if (withChildren)
        ForEachChild([](ParticleSystem& ps) {
            if (ps._state == State::Playing) ps._state = State::Paused;
        });
}

void ParticleSystem::Clear(bool withChildren) {
    _count = 0;
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps._count = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_count > 0 || IsEmitting()) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachChild([&alive](ParticleSystem& ps) {
        if (ps._count > 0 || ps.IsEmitting()) alive = true;
    });
    return alive;
}

namespace {
// Counts, over all effects, how often a particle array had to grow past its capacity; it stands
// still once the arrays are big enough.
uint64_t s_buffersMade = 0;
} // namespace

uint64_t ParticleSystem::BuffersMade() { return s_buffersMade; }

// Runs at a new play and at every Emit with a positive count, so a changed MaxParticles takes
// effect at the next of these. The collision part comes before the early return because collisions
// may be switched on while the array already has its size.
void ParticleSystem::EnsureCapacity() {
    const int budget = std::clamp(Main.MaxParticles, 0, MaximumBudget);
    if (Collisions.Enabled) {
        // Room for a hit of every particle in one step, made with the particle array.
        if (!_collisionShapes) _collisionShapes = std::make_shared<ParticleCollisionShapes>();
        _collisionShapes->Reserve(Collisions.MaxCollisionShapes);
        if (Collisions.SendCollisionMessages) {
            _collisionEvents.reserve(static_cast<size_t>(budget));
            _hitColliders.reserve(static_cast<size_t>(std::clamp(Collisions.MaxCollisionShapes, 1, 256)));
        }
    }
    if (static_cast<int>(_particles.size()) == budget) return;
    if (static_cast<size_t>(budget) > _particles.capacity()) ++s_buffersMade;
    _particles.resize(static_cast<size_t>(budget));
    // A smaller budget cuts off the tail: with 500 alive and a new budget of 200, the first 200
    // slots survive.
    _count = std::min(_count, budget);
}

// The top 24 bits divided by 2^24 fit a float exactly, so the result is 0 or more and always below
// 1.
float ParticleSystem::Random01() {
    // xorshift32: quick, and repeatable for a given seed.
    uint32_t x = _random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _random = x;
    return static_cast<float>(x >> 8) * (1.f / 16777216.f);
}

// An even z and an even angle around the axis cover the sphere evenly; picking two angles evenly
// would crowd the poles.
Vector3 ParticleSystem::RandomUnitVector() {
    const float z = Random01() * 2.f - 1.f;
    const float a = Random01() * 2.f * Mathf::PI;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Works with Min above Max as well. Equal ends draw no random number, so turning a constant into a
// range shifts every later pick of a seeded effect.
float ParticleSystem::Pick(const Range& r) {
    const float lo = Finite(r.Min), hi = Finite(r.Max);
    return lo == hi ? lo : lo + (hi - lo) * Random01();
}

// Particles beyond the budget are dropped, not queued: with a budget of 100 and 95 alive, Emit(20)
// makes 5.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    EnsureCapacity();
    if (_needsSeed) {
        _random = RandomSeed != 0 ? RandomSeed : NextAutomaticSeed();
        _needsSeed = false;
    }
    const int room = static_cast<int>(_particles.size()) - _count;
    const int n = std::min(count, room);
    for (int i = 0; i < n; ++i) SpawnOne();
}

// Gives a start point and a direction in the effect's local space. Each shape picks both along its
// own axes, then the direction is randomized, and last come the shape's scale, rotation and
// offset, in that order. Scale touches only the position, so a stretched shape keeps its
// directions unit length.
void ParticleSystem::PickShapePoint(Vector3& position, Vector3& direction) {
    const ShapeSettings& s = Shape;
    const float radius = std::max(0.f, Finite(s.Radius));
    const float thickness = Mathf::Clamp01(Finite(s.RadiusThickness, 1.f));
    switch (s.Type) {
    case ShapeType::Point:
        position = Vector3::Zero();
        direction = RandomUnitVector();
        break;
    case ShapeType::Sphere:
    case ShapeType::Hemisphere: {
        direction = RandomUnitVector();
        if (s.Type == ShapeType::Hemisphere) direction.z = std::fabs(direction.z);
        // Even over the shell between (1 - thickness) x radius and radius.
        const float inner = 1.f - thickness;
        // Volume grows with the cube of the radius, hence the cube root. With thickness 0.5, inner
        // is 0.5 and the value under the root runs from 0.125 to 1, so r runs from 0.5 to 1.
        // Thickness 0 puts every particle on the surface.
        const float r = std::cbrt(inner * inner * inner + (1.f - inner * inner * inner) * Random01());
        position = direction * (radius * r);
        break;
    }
    case ShapeType::Cone: {
        const float angle = Mathf::Clamp(Finite(s.Angle), 0.f, 90.f) * Mathf::Deg2Rad;
        const float inner = 1.f - thickness;
        // On a disc the area grows with the square of the radius, so the square root spreads the
        // points evenly over the ring.
        const float r = std::sqrt(inner * inner + (1.f - inner * inner) * Random01());
        const float a = Random01() * 2.f * Mathf::PI;
        const float c = std::cos(a), sn = std::sin(a);
        position = Vector3(c, sn, 0.f) * (radius * r);
        // The spread grows from the axis at the centre to the full angle at the rim.
        const float tilt = angle * (radius > 1e-5f ? r : std::sqrt(Random01()));
        direction = Vector3(std::sin(tilt) * c, std::sin(tilt) * sn, std::cos(tilt));
        break;
    }
    case ShapeType::Box:
        position = Vector3((Random01() - 0.5f) * s.BoxSize.x, (Random01() - 0.5f) * s.BoxSize.y,
                           (Random01() - 0.5f) * s.BoxSize.z);
        direction = Vector3::Forward();
        break;
    case ShapeType::Circle: {
        const float arc = Mathf::Clamp(Finite(s.Arc, 360.f), 0.f, 360.f) * Mathf::Deg2Rad;
        const float a = Random01() * arc;
        const float inner = 1.f - thickness;
        const float r = std::sqrt(inner * inner + (1.f - inner * inner) * Random01());
        direction = Vector3(std::cos(a), std::sin(a), 0.f);
        position = direction * (radius * r);
        break;
    }
    case ShapeType::Mesh: {
        if (!_meshShape || _meshShape->Triangles.empty()) {
            position = Vector3::Zero();
            direction = RandomUnitVector();
            break;
        }
        const auto& areas = _meshShape->CumulativeArea;
        const float pick = Random01() * areas.back();
        // Picks a triangle by its share of the area. With areas 1 and 3 the running sums are 1 and
        // 4: a pick of 0.5 gives the first triangle, 2.5 the second. The clamp below covers a pick
        // that rounds up to the total.
        size_t i = static_cast<size_t>(std::upper_bound(areas.begin(), areas.end(), pick) - areas.begin());
        if (i >= areas.size()) i = areas.size() - 1;
        const MeshTriangle& t = _meshShape->Triangles[i];
        float u = Random01(), v = Random01();
        // Folds the far half of the parallelogram back onto the triangle: u = 0.7, v = 0.6 becomes
        // 0.3 and 0.4. This keeps the points even without drawing again.
        if (u + v > 1.f) {
            u = 1.f - u;
            v = 1.f - v;
        }
        position = t.A + (t.B - t.A) * u + (t.C - t.A) * v;
        direction = t.Normal;
        break;
    }
    }
    const float randomize = Mathf::Clamp01(Finite(s.RandomizeDirection));
    if (randomize > 0.f) {
        const Vector3 blended = Vector3::Lerp(direction, RandomUnitVector(), randomize);
        // A direction blended with its near opposite can cancel to almost zero, which cannot be
        // normalized; the unblended one is kept then.
        direction = blended.SqrMagnitude() > 1e-10f ? blended.Normalized() : direction;
    }
    const bool turned = s.Rotation != Vector3::Zero();
    if (turned) {
        const Quaternion q = Quaternion::Euler(s.Rotation);
        position = q * Vector3::Scale(position, s.Scale);
        direction = q * direction;
    } else {
        position = Vector3::Scale(position, s.Scale);
    }
    position += s.Position;
}

// Needs a free slot at _count; Emit makes sure of it. Slots are reused, so every field the update
// reads must be set here. World-space particles take the transform once, at birth, and do not
// follow the object afterwards.
void ParticleSystem::SpawnOne() {
    Vector3 position, direction;
    PickShapePoint(position, direction);
    if (Main.Space == SimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        direction = t.TransformDirection(direction);
    }
    Particle& p = _particles[static_cast<size_t>(_count++)];
    p.Position = position;
    p.Velocity = direction * Pick(Main.StartSpeed);
    p.StartColor = Main.StartColor;
    p.StartSize = std::max(0.f, Pick(Main.StartSize));
    // The lower limit keeps Age / Lifetime in the update from dividing by zero.
    p.Lifetime = std::max(1e-4f, Pick(Main.StartLifetime));
    p.Age = 0.f;
    p.CurrentColor = ColorOverLifetime.Enabled ? p.StartColor * ColorOverLifetime.Start : p.StartColor;
    p.CurrentSize = SizeOverLifetime.Enabled ? p.StartSize * std::max(0.f, SizeOverLifetime.Start) : p.StartSize;
}

// Velocity takes this step's gravity before the position moves. PrepareCollisions predicts the
// moves with the same formula, so the two must change together or colliders on the path may be
// left out.
void ParticleSystem::UpdateParticles(float dt) {
    Vector3 gravity = Vector3(0.f, -Gravity * Finite(Main.GravityModifier), 0.f);
    // Local particles store velocity in the object's axes, so world down has to be turned into
    // them.
    if (Main.Space == SimulationSpace::Local && gravity.y != 0.f)
        gravity = GetTransform().InverseTransformDirection(gravity);
    const Vector3 dv = gravity * dt;
    _collidingThisStep = false;
    if (Collisions.Enabled) PrepareCollisions(dt, dv);
    int i = 0;
    while (i < _count) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // The index stays put, so the particle moved into this slot gets its own update in
            // this same step. If this was the last one, the copy is onto itself and the loop ends.
            p = _particles[static_cast<size_t>(--_count)]; // the last one takes its place
            continue;
        }
        p.Velocity += dv;
        const Vector3 from = p.Position;
        const Vector3 velocity = p.Velocity;
        p.Position += p.Velocity * dt;
        if (_collidingThisStep && CollideParticle(p, from, velocity) && p.Age >= p.Lifetime) {
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        const float life = p.Age / p.Lifetime;
        p.CurrentColor = ColorOverLifetime.Enabled
                             ? p.StartColor * Color::Lerp(ColorOverLifetime.Start, ColorOverLifetime.End, life)
                             : p.StartColor;
        p.CurrentSize = SizeOverLifetime.Enabled
                            ? p.StartSize * std::max(0.f, Mathf::Lerp(SizeOverLifetime.Start, SizeOverLifetime.End, life))
                            : p.StartSize;
        ++i;
    }
}

// Leaves _collidingThisStep false when there are no particles, no colliders nearby or the bounds
// are not finite; the particles then move freely.
void ParticleSystem::PrepareCollisions(float dt, const Vector3& dv) {
    // One box around every particle's move this step (in world space), and the colliders
    // within the sphere around it.
    if (_count <= 0) return;
    const bool local = Main.Space == SimulationSpace::Local;
    const Matrix4x4 toWorld = local ? GetTransform().LocalToWorld() : Matrix4x4();
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        Vector3 a = p.Position;
        Vector3 b = p.Position + (p.Velocity + dv) * dt;
        if (local) {
            a = toWorld.MultiplyPoint3x4(a);
            b = toWorld.MultiplyPoint3x4(b);
        }
        lo = Vector3::Min(lo, Vector3::Min(a, b));
        hi = Vector3::Max(hi, Vector3::Max(a, b));
    }
    const float radius = std::max(0.f, Finite(Collisions.Radius));
    const Vector3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal plus the particle radius and a small margin. A box of 3 x 4 x 0 with
    // radius 0.1 gives 2.5 + 0.1 + 0.001 = 2.601.
    const float reach = (hi - lo).Magnitude() * 0.5f + radius + 1e-3f;
    if (!std::isfinite(reach) || !std::isfinite(centre.x + centre.y + centre.z)) return;
    if (!_collisionShapes) _collisionShapes = std::make_shared<ParticleCollisionShapes>();
    _collisionShapes->Gather(centre, reach, Collisions.CollidesWith, Collisions.MaxCollisionShapes);
    _collidingThisStep = _collisionShapes->Count() > 0;
}

// Casts the step's move in world space and, on a hit, puts the particle at the contact; the rest
// of the move is dropped. Position and velocity go back to the effect's space at the end. Death is
// only marked through Age, and UpdateParticles removes the particle.
bool ParticleSystem::CollideParticle(Particle& p, const Vector3& from, const Vector3& velocityBefore) {
    const bool local = Main.Space == SimulationSpace::Local;
    const Transform& t = GetTransform();
    const Vector3 a = local ? t.TransformPoint(from) : from;
    const Vector3 b = local ? t.TransformPoint(p.Position) : p.Position;
    ParticleCollisionShapes::Hit hit;
    if (!_collisionShapes->Cast(a, b, std::max(0.f, Finite(Collisions.Radius)), hit)) return false;
    Vector3 velocity = local ? t.TransformVector(velocityBefore) : velocityBefore;
    const Vector3 before = velocity;
    const float along = Vector3::Dot(velocity, hit.Normal);
    const float bounce = Mathf::Clamp(Finite(Collisions.Bounce), 0.f, 2.f);
    // Takes out the part going into the surface and adds it back reversed, times bounce. Falling
    // at -2 onto a floor with bounce 0.5 gives -2 + 1.5 x 2 = 1 upwards; bounce 0 leaves only the
    // slide along the surface. A particle already moving away is not turned.
    if (along < 0.f) velocity -= hit.Normal * ((1.f + bounce) * along);
    velocity *= 1.f - Mathf::Clamp01(Finite(Collisions.Dampen));
    // A hair off the surface, so that the next step does not start inside it.
    const Vector3 position = hit.Point + hit.Normal * 1e-4f;
    p.Position = local ? t.InverseTransformPoint(position) : position;
    p.Velocity = local ? t.InverseTransformVector(velocity) : velocity;
    p.Age += Mathf::Clamp01(Finite(Collisions.LifetimeLoss)) * p.Lifetime;
    const float killSpeed = Finite(Collisions.MinKillSpeed);
    if (killSpeed > 0.f && velocity.SqrMagnitude() < killSpeed * killSpeed) p.Age = p.Lifetime;
    if (Collisions.SendCollisionMessages) {
        const uint64_t id = _collisionShapes->ColliderIdAt(hit.Shape);
        _collisionEvents.push_back(CollisionEvent{hit.Point, hit.Normal, before, id});
        // Each collider is listed once per step however many particles hit it, so handlers run
        // once per collider and read the single hits through GetCollisionEvents.
        if (std::find(_hitColliders.begin(), _hitColliders.end(), id) == _hitColliders.end())
            _hitColliders.push_back(id);
    }
    return true;
}

// Runs after movement and emission, because handlers are free to stop, clear or emit on this
// effect, which would upset a running particle loop. Holding the effect by shared pointer keeps it
// alive if a handler drops it.
void ParticleSystem::DispatchCollisions() {
    std::shared_ptr<Component> keep = weak_from_this().lock();
    // The shapes are this step's: their colliders exist until the end of the frame at least.
    for (size_t k = 0; k < _hitColliders.size() && _collisionShapes; ++k) {
        Collider* collider = nullptr;
        for (int s = 0; s < _collisionShapes->Count(); ++s)
            if (_collisionShapes->ColliderIdAt(s) == _hitColliders[k]) {
                collider = _collisionShapes->ColliderAt(s);
                break;
            }
        if (collider == nullptr || collider->IsDestroyed()) continue;
        OnParticleCollision.Raise(*this, *collider);
        // Indices and a re-read size allow a handler to add components during the loop, and
        // destruction of the collider is checked again before each call.
        auto tell = [this, collider](SceneObject& object) {
            const auto& comps = object.Components();
            for (size_t j = 0; j < comps.size(); ++j) {
                std::shared_ptr<Component> c = comps[j];
                if (c->IsDestroyed() || !c->IsActiveAndEnabled() || collider->IsDestroyed()) continue;
                if (auto* handler = dynamic_cast<ParticleCollisionHandler*>(c.get()))
                    handler->OnParticleCollision(*this, *collider);
            }
        };
        SceneObject& own = collider->Object();
        tell(own);
        // A collider on a child object also reports to its body's object; when both are the same
        // object, it is told only once.
        if (Rigidbody* body = collider->AttachedRigidbody(); body != nullptr && &body->Object() != &own && !collider->IsDestroyed())
            tell(body->Object());
    }
}

// Returns the hits of the latest step that had a positive length, as Simulate clears them only
// then. A collider with id 0 has none.
int ParticleSystem::GetCollisionEvents(const Collider& collider, std::vector<CollisionEvent>& out) const {
    out.clear();
    const uint64_t id = collider.Id();
    if (id == 0) return 0;
    for (const CollisionEvent& e : _collisionEvents)
        if (e.ColliderId == id) out.push_back(e);
    return static_cast<int>(out.size());
}

// Walks the step pass by pass so that a loop's end falls inside it correctly. With duration 1,
// time 0.75, step 0.5 and rate 8, the first pass covers 0.75 to 1 and adds 2, the second covers 0
// to 0.25 and adds 2 more, and _time ends at 0.25.
void ParticleSystem::EmitOverTime(float dt) {
    const float duration = std::max(MinimumDuration, Finite(Main.Duration, MinimumDuration));
    const float rate = Emission.Enabled ? std::max(0.f, Finite(Emission.RateOverTime)) : 0.f;
    float from = _time;
    float to = from + dt;
    bool includeFrom = _atPassStart;
    for (int pass = 0; pass < MaximumPassesPerStep; ++pass) {
        const float end = std::min(to, duration);
        // Fractions carry over between steps, so low rates still emit: at rate 10 and steps of
        // 1/60 s a particle is due about every sixth step.
        _rateCarry += rate * (end - from);
        if (_rateCarry >= 1.f) {
            const float whole = std::floor(_rateCarry);
            _rateCarry -= whole;
            Emit(whole >= 2147483647.f ? 2147483647 : static_cast<int>(whole));
        }
        if (Emission.Enabled) {
            for (const Burst& b : Emission.Bursts) {
                const int cycles = std::max(1, b.Cycles);
                const float interval = std::max(0.001f, Finite(b.Interval, 0.01f));
                for (int c = 0; c < cycles; ++c) {
                    const float t = Finite(b.Time) + interval * static_cast<float>(c);
                    if (t > duration) break;
                    // A step owns its end but not its start, so a burst on the border of two steps
                    // fires once. Only at the start of a pass does the start count too; otherwise
                    // a burst at time 0 would be missed.
                    const bool reached = includeFrom ? t >= from : t > from;
                    if (reached && t <= end) Emit(b.Count);
                }
            }
        }
        _atPassStart = false;
        if (to < duration) {
            _time = to;
            return;
        }
        if (!Main.Looping) {
            _time = duration;
            _emitting = false;
            return;
        }
        to -= duration;
        from = 0.f;
        includeFrom = true;
        _time = 0.f;
        _atPassStart = true;
    }
    _time = 0.f; // a runaway step: the rest is dropped
}

// Old particles move before new ones are made, so a newborn is first drawn at its start point with
// age 0. A stopped effect still updates what is alive. A zero or invalid step skips all this but
// still checks for the end; a paused effect does neither.
void ParticleSystem::Simulate(float seconds) {
    if (_state == State::Paused) return;
    if (seconds > 0.f && std::isfinite(seconds)) {
        _collisionEvents.clear();
        _hitColliders.clear();
        if (_count > 0) UpdateParticles(seconds);
        if (_state == State::Playing && _emitting) EmitOverTime(seconds);
        if (!_hitColliders.empty()) DispatchCollisions();
    }
    CheckFinished();
}

void ParticleSystem::CheckFinished() {
    // A play that does not loop ends once its emission is over and its particles died.
    if (_state == State::Playing && !_emitting && _count == 0) _state = State::Stopped;
    // Waits for the effects on child objects as well. The flag is cleared before the action runs,
    // so a callback that plays the effect again arms it for the next end.
    if (_stopActionArmed && _state == State::Stopped && !IsAlive(true)) {
        _stopActionArmed = false;
        RunStopAction();
    }
}

void ParticleSystem::RunStopAction() {
    switch (Main.OnStop) {
    case StopAction::None: break;
    case StopAction::Destroy: Object().Destroy(); break;
    case StopAction::Disable: Object().SetActive(false); break;
    case StopAction::Callback: {
        // Keeps the effect alive through both the callback and the event, even if the first lets
        // go of it.
        std::shared_ptr<Component> keep = weak_from_this().lock();
        std::function<void(ParticleSystem&)> callback = StopCallback; // it may replace itself
        if (callback) callback(*this);
        OnStopped.Raise(*this);
        break;
    }
    }
}

// Builds a new shape instead of editing the old one, so copies that share the old one keep it.
// Triangles with an index out of range or with no usable area are left out; if none remain,
// PickShapePoint falls back to a point.
void ParticleSystem::SetMeshShape(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                                  const Vector3& scale) {
    auto shape = std::make_shared<MeshShape>();
    float total = 0.f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        MeshTriangle t{Vector3::Scale(vertices[a], scale), Vector3::Scale(vertices[b], scale),
                       Vector3::Scale(vertices[c], scale), Vector3::Zero()};
        const Vector3 cross = Vector3::Cross(t.B - t.A, t.C - t.A);
        const float area = cross.Magnitude() * 0.5f;
        if (!(area > 1e-12f) || !std::isfinite(area)) continue;
        // The cross product is twice the area long, so this makes the normal unit length.
        t.Normal = cross / (area * 2.f);
        total += area;
        shape->Triangles.push_back(t);
        shape->CumulativeArea.push_back(total);
    }
    _meshShape = std::move(shape);
    Shape.Type = ShapeType::Mesh;
}

void ParticleSystem::SetMeshShape(const Mesh& mesh, const Vector3& scale) {
    SetMeshShape(mesh.Vertices(), mesh.Indices(), scale);
}

int ParticleSystem::MeshShapeTriangleCount() const {
    return _meshShape ? static_cast<int>(_meshShape->Triangles.size()) : 0;
}

void ParticleSystem::OnStart() {
    // From now on OnEnable may start the play itself, so switching an effect off and on replays
    // it.
    _started = true;
    // Unless code already played or stopped it since it was made.
    if (Main.PlayOnAwake && !_touched) PlaySelf();
}

void ParticleSystem::OnEnable() {
    ParticleDrawer::Register(this);
    // The first play waits for OnStart so that settings made after AddComponent count.
    if (_started && Main.PlayOnAwake && _state == State::Stopped) PlaySelf();
}

void ParticleSystem::OnDisable() {
    ParticleDrawer::Unregister(this);
    // An inactive effect shows nothing and does not finish: no stop action.
    _state = State::Stopped;
    _emitting = false;
    _count = 0;
    _stopActionArmed = false;
}

void ParticleSystem::OnFrame() {
    float dt = Main.UseUnscaledTime ? ::Platform::Time::UnscaledDelta() : ::Platform::Time::Delta();
    // A negative or invalid speed becomes 0, which freezes the particles.
    dt *= std::max(0.f, Finite(Main.SimulationSpeed));
    Simulate(dt);
}

} // namespace Platform
