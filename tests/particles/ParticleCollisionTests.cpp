// Particles against the physics world's colliders: hits on every kind of shape, bounce and
// lifetime loss, layers and triggers, the hit records per collider and the handlers told, and
// a steady state without allocations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/particles/ParticleCollisionHandler.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;
using PS = ParticleSystem;

namespace {

// Drops particles on colliders and steps the simulation by hand, a sixtieth of a second at a time,
// so no frame loop or real clock takes part. Effect emits a fixed number of motionless particles,
// Floor gives them something to land on, and StepUntilHit advances until a step records hits. The
// tests then compare those records with the particles' state, the colliders' listeners and the
// effect's event. Records last for one step only, so they have to be read before the next
// Simulate.
constexpr float Step = 1.f / 60.f;

// Sits on the collider's object and hears of hits there. It reads the hits into a local list and
// appends them, so Events keeps growing across calls whatever GetCollisionEvents does with the
// list it is given.
class Listener : public Component, public ParticleCollisionHandler {
public:
    int Calls = 0;
    std::vector<PS::CollisionEvent> Events;
    void OnParticleCollision(PS& effect, Collider& collider) override {
        ++Calls;
        std::vector<PS::CollisionEvent> mine;
        effect.GetCollisionEvents(collider, mine);
        Events.insert(Events.end(), mine.begin(), mine.end());
    }
};

class ParticleCollisionTest : public ::testing::Test {
protected:
    // The scene is emptied before physics is reset, so the colliders go first. Tests that loop
    // over cases repeat this pair themselves, since SetUp runs once per test and not once per
    // case.
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Physics::ResetForTests();
    }
    void TearDown() override {
        Scene::Clear(true);
        Physics::ResetForTests();
        Time::ResetForTests();
    }

    // A static box whose top face is at y = top.
    static BoxCollider* Floor(float x, float width, float top = 0.5f, const char* name = "floor") {
        SceneObject* o = SceneObject::Create(name);
        // The box is 1 high, so its centre lies half a unit below the wanted top: the default top
        // of 0.5 puts the centre at y = 0.
        o->GetTransform().SetPosition({x, top - 0.5f, 0.f});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({width, 1.f, 4.f});
        return box;
    }

    // count motionless particles at position (a point, or a line along x of the given width),
    // falling under gravity, colliding with everything and reporting.
    static PS* Effect(const Vector3& position, int count, float width = 0.f) {
        SceneObject* o = SceneObject::Create("effect");
        o->GetTransform().SetPosition(position);
        auto* ps = o->AddComponent<PS>();
        // With no play on awake and an emission rate of 0, the particles come from the Emit call
        // alone and their number is exactly count.
        ps->Main.PlayOnAwake = false;
        ps->Main.Space = PS::SimulationSpace::World;
        // Far longer than any test simulates, so a particle that disappears was ended by a
        // collision and not by age.
        ps->Main.StartLifetime = 100.f;
        ps->Main.StartSpeed = 0.f;
        ps->Main.GravityModifier = 1.f;
        ps->Main.MaxParticles = count;
        ps->Emission.RateOverTime = 0.f;
        // A fixed seed repeats the same spread along the line in every run.
        ps->RandomSeed = 77;
        if (width > 0.f) {
            ps->Shape.Type = PS::ShapeType::Box;
            // Only x has a size, so all particles start at the same height: a width of 8 around x
            // = 0 spreads them from -4 to 4.
            ps->Shape.BoxSize = {width, 0.f, 0.f};
        } else {
            ps->Shape.Type = PS::ShapeType::Point;
        }
        ps->Collisions.Enabled = true;
        // With no radius the contact point lies on the surface itself, and heights can be compared
        // with the collider's top without an offset.
        ps->Collisions.Radius = 0.f;
        ps->Collisions.SendCollisionMessages = true;
        ps->Emit(count);
        return ps;
    }

    // Steps until a step records hits (at most seconds); returns that step's hits.
    static std::vector<PS::CollisionEvent> StepUntilHit(PS& ps, float seconds = 3.f) {
        // The time limit keeps a miss from looping forever; the result is then an empty list,
        // which the tests for ignored colliders expect. The hits are returned as a copy, so they
        // outlast later steps.
        for (float t = 0.f; t < seconds; t += Step) {
            ps.Simulate(Step);
            if (!ps.CollisionEvents().empty()) return ps.CollisionEvents();
        }
        return {};
    }
};

TEST_F(ParticleCollisionTest, EachShapeKindStopsAFallingParticleOnItsTopWithTheNormalUp) {
    struct Case {
        const char* name;
        std::function<Collider*()> make;
    };
    // Each shape is placed so that its top is at y = 0.5 below the particles, which lets one set
    // of checks serve them all. The sphere, for example, has its centre at -0.5 and a radius of 1.
    const std::vector<Case> cases = {
        {"box", [] { return Floor(0.f, 4.f); }},
        {"sphere",
         [] {
             SceneObject* o = SceneObject::Create("ball");
             o->GetTransform().SetPosition({0.f, -0.5f, 0.f});
             auto* s = o->AddComponent<SphereCollider>();
             s->SetRadius(1.f);
             return static_cast<Collider*>(s);
         }},
        {"capsule lying along x",
         [] {
             SceneObject* o = SceneObject::Create("capsule");
             o->GetTransform().SetPosition({0.f, 0.f, 0.f});
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetRadius(0.5f);
             c->SetHeight(4.f);
             return static_cast<Collider*>(c);
         }},
        {"mesh quad",
         [] {
             SceneObject* o = SceneObject::Create("quad");
             o->GetTransform().SetPosition({0.f, 0.5f, 0.f});
             auto* m = o->AddComponent<MeshCollider>();
             // Two triangles share the diagonal from corner 0 to corner 2, and the particles come
             // down at x = z = 0, right on it. The count of three hits below thus also shows that
             // a shared edge is neither missed nor hit twice.
             m->SetMesh({{-2.f, 0.f, -2.f}, {2.f, 0.f, -2.f}, {2.f, 0.f, 2.f}, {-2.f, 0.f, 2.f}}, {0, 1, 2, 0, 2, 3});
             return static_cast<Collider*>(m);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Clear(true);
        Physics::ResetForTests();
        Collider* collider = c.make();
        PS* ps = Effect({0.f, 3.f, 0.f}, 3);
        ps->Collisions.LifetimeLoss = 1.f;
        const auto hits = StepUntilHit(*ps);
        ASSERT_EQ(hits.size(), 3u);
        for (const auto& h : hits) {
            EXPECT_NEAR(h.Intersection.y, 0.5f, 1e-3f);
            EXPECT_NEAR(h.Normal.y, 1.f, 1e-3f);
            // A fall of 2.5 units under a gravity of about 9.81 ends near 7 units per second, so
            // -5 leaves room. A velocity taken after the bounce would not point down like this.
            EXPECT_LT(h.Velocity.y, -5.f) << "the velocity before the bounce";
            EXPECT_EQ(h.ColliderId, collider->Id());
        }
        EXPECT_EQ(ps->ParticleCount(), 0) << "a lifetime loss of 1 ends the particle at its hit";
        ps->Simulate(Step);
        EXPECT_TRUE(ps->CollisionEvents().empty()) << "records are the last step's only";
    }
}

TEST_F(ParticleCollisionTest, BounceKeepsItsShareOfTheNormalSpeedAndNothingSinksThroughTheFloor) {
    // The expected share is bounce * (1 - dampen): a bounce of 1 with a dampen of 0.5 keeps half
    // the speed, the same as a bounce of 0.5 without dampen.
    struct Case {
        float bounce, dampen, expectedRatio;
    };
    for (const Case c : {Case{1.f, 0.f, 1.f}, Case{0.5f, 0.f, 0.5f}, Case{1.f, 0.5f, 0.5f}, Case{0.f, 0.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "bounce " << c.bounce << " dampen " << c.dampen);
        Scene::Clear(true);
        Physics::ResetForTests();
        Floor(0.f, 4.f);
        PS* ps = Effect({0.f, 3.f, 0.f}, 1);
        ps->Collisions.Bounce = c.bounce;
        ps->Collisions.Dampen = c.dampen;
        const auto hits = StepUntilHit(*ps);
        ASSERT_EQ(hits.size(), 1u);
        ASSERT_EQ(ps->ParticleCount(), 1) << "no lifetime loss: it lives on";
        EXPECT_NEAR(ps->Particles()[0].Velocity.y, -hits[0].Velocity.y * c.expectedRatio, 1e-3f);
        // Four seconds, checked at each step, so a particle that dips below the floor is caught
        // even if a later step would lift it out again. The case without bounce has to stay on the
        // floor all that time.
        for (int i = 0; i < 240; ++i) {
            ps->Simulate(Step);
            ASSERT_GE(ps->Particles()[0].Position.y, 0.5f - 1e-4f) << "step " << i;
        }
    }
}

TEST_F(ParticleCollisionTest, OtherLayersTriggersAndASwitchedOffModuleAreNotHit) {
    Layers::Define(9, "Elsewhere");
    struct Case {
        const char* name;
        int layer;
        bool trigger;
        bool enabled;
        uint32_t mask;
    };
    // Each case has a single reason to miss and otherwise keeps the settings that produce hits, so
    // a failure points at one rule.
    const Case cases[] = {{"layer left out of the mask", 9, false, true, ~Layers::Mask(9)},
                          {"trigger", 0, true, true, Physics::AllLayers},
                          {"collision off", 0, false, false, Physics::AllLayers}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Clear(true);
        Physics::ResetForTests();
        BoxCollider* floor = Floor(0.f, 4.f);
        floor->Object().SetLayer(c.layer);
        floor->SetIsTrigger(c.trigger);
        PS* ps = Effect({0.f, 3.f, 0.f}, 2);
        ps->Collisions.Enabled = c.enabled;
        ps->Collisions.CollidesWith = c.mask;
        // The drop to the floor takes well under a second, so 1.5 s without a hit means the
        // particles passed it. The height check confirms that they moved at all.
        EXPECT_TRUE(StepUntilHit(*ps, 1.5f).empty());
        EXPECT_LT(ps->Particles()[0].Position.y, 0.f) << "fell through";
    }
}

TEST_F(ParticleCollisionTest, EachColliderHearsOncePerStepAndReadsOnlyItsOwnHits) {
    // The floors meet at x = 0, one covering -5 to 0 and the other 0 to 5. The 8 wide line of
    // particles lies wholly above them, so each particle has a floor to hit.
    BoxCollider* left = Floor(-2.5f, 5.f, 0.5f, "left");
    BoxCollider* right = Floor(2.5f, 5.f, 0.5f, "right");
    auto* leftEar = left->Object().AddComponent<Listener>();
    auto* rightEar = right->Object().AddComponent<Listener>();
    PS* ps = Effect({0.f, 3.f, 0.f}, 40, 8.f);
    ps->Collisions.LifetimeLoss = 1.f;
    int raised = 0;
    ps->OnParticleCollision.Subscribe(this, [&raised](PS&, Collider&) { ++raised; });
    const auto hits = StepUntilHit(*ps);
    ASSERT_EQ(hits.size(), 40u) << "all fall the same height: one step";
    EXPECT_EQ(leftEar->Calls, 1);
    EXPECT_EQ(rightEar->Calls, 1);
    // One event per collider and step, not one per particle: 40 hits on two floors raise it twice.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(leftEar->Events.size() + rightEar->Events.size(), 40u);
    for (const auto& e : leftEar->Events) EXPECT_LE(e.Intersection.x, 0.f);
    for (const auto& e : rightEar->Events) EXPECT_GE(e.Intersection.x, 0.f);

    std::vector<PS::CollisionEvent> reused;
    // Room for 64 is more than the 40 hits there can be, so filling the list needs no growth and
    // its storage should stay where it is.
    reused.reserve(64);
    const auto* storage = reused.data();
    EXPECT_EQ(ps->GetCollisionEvents(*left, reused), static_cast<int>(leftEar->Events.size()));
    EXPECT_EQ(reused.data(), storage) << "the caller's list is filled in place";
}

TEST_F(ParticleCollisionTest, AThousandParticlesBouncingOnTheFloorAllocateNothingPerStep) {
    Floor(0.f, 20.f);
    PS* ps = Effect({0.f, 2.f, 0.f}, 1000, 16.f);
    ps->Collisions.Bounce = 0.6f;
    // These steps also let the system's buffers reach their working size before allocations are
    // counted.
    for (int i = 0; i < 90; ++i) ps->Simulate(Step); // every particle has landed and bounced
    ASSERT_EQ(ps->ParticleCount(), 1000);
    AllocationCounter::Start();
    long hits = 0;
    for (int i = 0; i < 120; ++i) {
        ps->Simulate(Step);
        hits += static_cast<long>(ps->CollisionEvents().size());
    }
    // The counter stops before the remaining check, so only the simulation steps and the reading
    // of their hits fall inside the count.
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_GT(hits, 1000) << "they keep landing";
}

} // namespace
