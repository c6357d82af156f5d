/*
 * Runs particle effects in a bare scene and checks how many particles live, where they are and
 * which state the effect reports. A test builds an effect that emits nothing by itself, gives it
 * the bursts, rate, shape or stop action under test, then advances game time with Frames or goes
 * round the frame loop with Emit or Simulate. Scene, Time, FrameLoop and Renderer are shared by
 * the whole process, so the fixture resets them around the tests. Settings go in before the first
 * frame, because an effect can play on awake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/particles/ParticleDrawer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;
using PS = ParticleSystem;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // ShapesPlaceAndAimParticles calls this again between its cases, so it has to work on a scene
    // that is already in use, not just on a fresh one.
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
    }
    void TearDown() override {
        // The drawing test starts the renderer. Resetting it here also covers the case where a
        // failed ASSERT leaves that test early.
        Renderer::ResetForTests();
        Scene::Clear(true);
        Time::ResetForTests();
    }
    // One frame is 0.01 s, so frame counts read as hundredths of a second: Frames(50) is half a
    // second of game time at time scale 1.
    static void Frames(int n) { FrameLoop::RunFrames(n, 0.01); }

    // An effect that only does what a test gives it: no rate, no bursts, long-lived particles.
    static PS* MakeEffect(SceneObject* parent = nullptr, const char* name = "effect") {
        SceneObject* o = SceneObject::Create(name, parent);
        auto* ps = o->AddComponent<PS>();
        ps->Main.Looping = false;
        ps->Main.Duration = 1.f;
        // Ten seconds outlasts the tests that keep this value, so their counts change by emission
        // alone. Tests about dying particles set a shorter life.
        ps->Main.StartLifetime = 10.f;
        ps->Main.StartSpeed = 0.f;
        ps->Emission.RateOverTime = 0.f;
        // A fixed seed gives the random shapes the same particles in each run, so a failure can be
        // repeated.
        ps->RandomSeed = 1234;
        return ps;
    }
};

TEST_F(ParticleTest, BurstsEmitTheirCountsAtTheirTimes) {
    PS* ps = MakeEffect();
    // The second burst gives 5 particles in 3 cycles 0.1 s apart, at 0.5, 0.6 and 0.7 s. Together
    // with the 10 at time 0 that makes 25.
    ps->Emission.Bursts = {{0.f, 10, 1, 0.01f}, {0.5f, 5, 3, 0.1f}};
    Frames(1);
    EXPECT_TRUE(ps->IsPlaying()) << "played on awake";
    EXPECT_EQ(ps->ParticleCount(), 10) << "the burst at 0 comes with the first frame";
    Frames(50); // 0.51 s
    EXPECT_EQ(ps->ParticleCount(), 15);
    Frames(20); // 0.71 s: the cycles at 0.6 and 0.7 as well
    EXPECT_EQ(ps->ParticleCount(), 25);
    // This reaches 1.21 s, past the Duration of 1 s, while the particles live for 10 s. Emitting
    // and playing therefore give different answers here.
    Frames(50);
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_FALSE(ps->IsEmitting()) << "a play that does not loop stops emitting at its end";
    EXPECT_TRUE(ps->IsPlaying()) << "and plays on while its particles live";
}

TEST_F(ParticleTest, LoopingBurstRepeatsEveryPassAndALongStepCountsEachPass) {
    PS* ps = MakeEffect();
    ps->Main.Looping = true;
    ps->Emission.Bursts = {{0.f, 4, 1, 0.01f}};
    ps->Play();
    // A single call covers several passes, so the burst at 0 has to be counted for each pass
    // crossed: 4 passes of 4 particles are 16, and 3.5 s leaves 0.5 s in the current pass.
    ps->Simulate(3.5f); // passes starting at 0, 1, 2 and 3
    EXPECT_EQ(ps->ParticleCount(), 16);
    EXPECT_NEAR(ps->PassTime(), 0.5f, 1e-4f);
}

TEST_F(ParticleTest, RateAndBudget) {
    PS* ps = MakeEffect();
    ps->Emission.RateOverTime = 10.f;
    Frames(101);
    // Ten per second over the 1 s pass gives 10. The tolerance of one allows for a particle
    // falling on either side of the last step.
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);

    PS* capped = MakeEffect(nullptr, "capped");
    capped->Main.MaxParticles = 20;
    // The burst asks for 50 against a budget of 20, so 30 of them are never created.
    capped->Emission.Bursts = {{0.f, 50, 1, 0.01f}};
    Frames(1);
    EXPECT_EQ(capped->ParticleCount(), 20);
    EXPECT_EQ(capped->Capacity(), 20);
    const PS::Particle* storage = capped->Particles();
    // Looping is switched on in mid-play, so the 300 frames cross the pass ends at 1, 2 and 3 s.
    // The burst then comes round again while the 20 old particles still fill the budget.
    capped->Main.Looping = true;
    Frames(300);
    EXPECT_EQ(capped->Particles(), storage) << "the particle array is not reallocated while playing";
}

TEST_F(ParticleTest, DestroyStopActionRemovesTheObjectAtTheEndOfTheFrameTheLastParticleDies) {
    PS* ps = MakeEffect();
    ps->Main.Duration = 0.1f;
    ps->Main.StartLifetime = 0.5f;
    ps->Main.OnStop = PS::StopAction::Destroy;
    ps->Emission.Bursts = {{0.f, 3, 1, 0.01f}};
    // The handle turns false once the object is destroyed. The raw pointer ps must not be used
    // after that, which is why the loop below goes through the handle.
    Ref<SceneObject> handle(&ps->Object());
    // At 0.45 s the emission has ended, but the particles have 0.05 s of their 0.5 s left.
    Frames(45);
    ASSERT_TRUE(handle);
    EXPECT_EQ(ps->ParticleCount(), 3);
    int framesUntilGone = 0;
    // The limit of 100 frames keeps the loop finite if the object is never destroyed.
    while (handle && framesUntilGone < 100) {
        // Read before the frame runs, because afterwards there may be no component left to ask.
        const bool hadParticles = handle->GetComponent<PS>()->ParticleCount() > 0;
        Frames(1);
        ++framesUntilGone;
        if (!handle) {
            EXPECT_TRUE(hadParticles) << "gone in the same frame as its last particle";
        }
    }
    EXPECT_FALSE(handle);
    // About 5 more frames bring the particles to 0.5 s; 8 leaves room for frame rounding.
    EXPECT_LE(framesUntilGone, 8);
}

TEST_F(ParticleTest, CallbackStopActionRunsOncePerPlay) {
    PS* ps = MakeEffect();
    ps->Main.Duration = 0.1f;
    ps->Main.StartLifetime = 0.2f;
    ps->Main.OnStop = PS::StopAction::Callback;
    ps->Emission.Bursts = {{0.f, 2, 1, 0.01f}};
    int calls = 0, raised = 0;
    ps->StopCallback = [&](PS& stopped) {
        EXPECT_EQ(&stopped, ps);
        EXPECT_FALSE(stopped.IsAlive());
        ++calls;
    };
    // The event is counted apart from the callback, since both have to fire for the same stop.
    ps->OnStopped.Subscribe([&](PS&) { ++raised; });
    // The effect is finished after about 0.2 s. The remaining 0.8 s would show a callback that
    // repeats in later frames.
    Frames(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(ps->IsStopped());

    ps->Play();
    // After 0.1 s the new particles, which live 0.2 s, are still there, so the second play has not
    // finished yet.
    Frames(10);
    EXPECT_EQ(calls, 1);
    ps->Stop(true, PS::StopBehavior::StopEmittingAndClear);
    // With the time scale at 0 no particle can age out, so the second call can come only from the
    // clearing stop.
    Time::SetTimeScale(0.f);
    Frames(3);
    EXPECT_EQ(calls, 2) << "a stopped and cleared effect has finished, even while time stands still";

    // Disabling is not finishing: no callback.
    Time::SetTimeScale(1.f);
    ps->Play();
    Frames(5);
    // Switched off after 0.05 s, in the middle of a play. The 100 frames that follow would be
    // ample for a normal finish.
    ps->Object().SetActive(false);
    Frames(100);
    EXPECT_EQ(calls, 2);
}

TEST_F(ParticleTest, DisableStopActionDeactivatesAndPlayOnAwakeRestartsOnActivation) {
    PS* ps = MakeEffect();
    ps->Main.Duration = 0.1f;
    ps->Main.StartLifetime = 0.1f;
    ps->Main.OnStop = PS::StopAction::Disable;
    ps->Emission.Bursts = {{0.f, 1, 1, 0.01f}};
    Frames(30);
    EXPECT_FALSE(ps->Object().ActiveSelf());
    // Playing starts within SetActive itself, as the check before the next frame shows; the burst
    // particle arrives with that frame.
    ps->Object().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 1);
}

TEST_F(ParticleTest, ChildrenKeepTheParentAliveAndFollowPlayStopAndClear) {
    PS* parent = MakeEffect(nullptr, "parent");
    // The parent has no bursts and no rate, so its own play is over after 0.1 s and anything still
    // alive belongs to its children.
    parent->Main.Duration = 0.1f;
    parent->Main.OnStop = PS::StopAction::Callback;
    int stopped = 0;
    parent->StopCallback = [&](PS&) { ++stopped; };
    PS* child = MakeEffect(&parent->Object(), "child");
    child->Main.StartLifetime = 1.f;
    child->Emission.Bursts = {{0.f, 5, 1, 0.01f}};
    PS* grandchild = MakeEffect(&child->Object(), "grandchild");
    // Leaves the grandchild idle until the parent's Play reaches it explicitly.
    grandchild->Main.PlayOnAwake = false;
    grandchild->Emission.Bursts = {{0.f, 2, 1, 0.01f}};

    Frames(20);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    EXPECT_TRUE(parent->IsStopped()) << "its own play ended";
    EXPECT_EQ(stopped, 0) << "the child's particles still live";
    EXPECT_FALSE(grandchild->IsPlaying());
    // Now at 1.2 s, both the child's 1 s pass and its 1 s particles are over, which lets the
    // parent finish.
    Frames(100);
    EXPECT_FALSE(parent->IsAlive(true));
    EXPECT_EQ(stopped, 1);

    parent->Play(); // with children
    EXPECT_TRUE(grandchild->IsPlaying());
    Frames(2);
    EXPECT_EQ(grandchild->ParticleCount(), 2);
    // Clear removes the particles two levels down but does not stop anything: the child still
    // counts as playing below.
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
    parent->Stop(false);
    EXPECT_TRUE(child->IsPlaying()) << "stopping without children leaves them playing";
    parent->Stop();
    EXPECT_TRUE(child->IsStopped());
    EXPECT_TRUE(grandchild->IsStopped());
}

TEST_F(ParticleTest, GameTimeDrivesTheSimulation) {
    PS* ps = MakeEffect();
    ps->Main.GravityModifier = 1.f;
    // A point shape with no start speed puts the particle exactly at the transform, so gravity is
    // its sole source of motion.
    ps->Shape.Type = PS::ShapeType::Point;
    ps->Main.Space = PS::SimulationSpace::World;
    ps->GetTransform().SetPosition({0.f, 10.f, 0.f});
    ps->Emission.Bursts = {{0.f, 1, 1, 0.01f}};
    Frames(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    Time::SetTimeScale(0.f);
    Frames(50);
    EXPECT_FLOAT_EQ(ps->Particles()[0].Position.y, 10.f);
    EXPECT_FLOAT_EQ(ps->Particles()[0].Age, 0.f);
    Time::SetTimeScale(1.f);
    Frames(100);
    // One second of free fall is 0.5 * 9.81 * 1 = 4.905 m. Stepwise integration at 0.01 s is off
    // by about 0.05 m, which the tolerance covers.
    EXPECT_NEAR(ps->Particles()[0].Position.y, 10.f - 4.905f, 0.1f);
    ps->GetTransform().SetPosition({5.f, 0.f, 0.f});
    Frames(1);
    EXPECT_NEAR(ps->Particles()[0].Position.x, 0.f, 1e-5f) << "world-space particles stay behind";
}

TEST_F(ParticleTest, PausedEffectHoldsStillAndPlayResumesIt) {
    PS* ps = MakeEffect();
    ps->Main.StartLifetime = 0.3f;
    ps->Main.OnStop = PS::StopAction::Destroy;
    ps->Emission.Bursts = {{0.f, 3, 1, 0.01f}};
    Ref<SceneObject> handle(&ps->Object());
    Frames(10);
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_TRUE(ps->IsAlive());
    const float age = ps->Particles()[0].Age;
    // One second would outlast both the remaining 0.2 s of particle life and the remaining 0.9 s
    // of the pass if the pause did not hold them.
    Frames(100);
    EXPECT_FLOAT_EQ(ps->Particles()[0].Age, age);
    EXPECT_TRUE(handle) << "a paused effect has not finished";
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->PassTime(), 0.1f, 1e-4f) << "resumed, not restarted";
    // The pass goes on from 0.1 s and ends within these frames; the particles die before that, so
    // the destroy action runs.
    Frames(100);
    EXPECT_FALSE(handle);
}

TEST_F(ParticleTest, ColourAndSizeOverLifetimeAndRunTimeStartColour) {
    PS* ps = MakeEffect();
    ps->Main.StartLifetime = 1.f;
    ps->Main.StartSize = 2.f;
    ps->ColorOverLifetime.Enabled = true;
    ps->SizeOverLifetime.Enabled = true;
    ps->SetStartColor(Color::Red());
    // Emits directly, without waiting for a frame or a burst.
    ps->Emit(1);
    // Half of the 1 s life has passed: alpha is down to 0.5 and the size of 2 down to 1, while red
    // is untouched.
    Frames(50);
    const PS::Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.CurrentColor.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(p.CurrentColor.r, 1.f);
    EXPECT_NEAR(p.CurrentSize, 1.f, 0.04f);
    // The start colour is stored per particle at emission, so a change reaches the new particle at
    // index 1 and leaves index 0 red.
    ps->SetStartColor(Color::Blue());
    ps->Emit(1);
    EXPECT_EQ(ps->StartColor(), Color::Blue());
    EXPECT_EQ(ps->Particles()[1].StartColor, Color::Blue());
    EXPECT_EQ(ps->Particles()[0].StartColor, Color::Red());
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
    struct Case {
        const char* Label;
        PS::ShapeType Type;
        // With 1 the whole volume or disc is used, with 0 just the outer surface or rim.
        float Thickness;
        // Checks one particle (position, unit direction).
        bool (*Ok)(const Vector3& p, const Vector3& d);
    };
    const float eps = 1e-3f;
    // The checks are plain function pointers, so their lambdas cannot capture anything. A static
    // can be read without a capture.
    static float s_eps;
    s_eps = eps;
    const Case cases[] = {
        {"point", PS::ShapeType::Point, 1.f,
         [](const Vector3& p, const Vector3& d) { return p.Magnitude() < s_eps && std::fabs(d.Magnitude() - 1.f) < s_eps; }},
        {"sphere volume", PS::ShapeType::Sphere, 1.f,
         [](const Vector3& p, const Vector3& d) {
             // Particles leave along their own radius. Within 0.01 of the centre that direction is
             // too poorly defined to compare.
             return p.Magnitude() <= 2.f + s_eps && (p.Magnitude() < 0.01f || Vector3::Distance(p.Normalized(), d) < 0.01f);
         }},
        {"sphere surface", PS::ShapeType::Sphere, 0.f,
         [](const Vector3& p, const Vector3&) { return std::fabs(p.Magnitude() - 2.f) < 0.01f; }},
        {"hemisphere", PS::ShapeType::Hemisphere, 1.f,
         [](const Vector3& p, const Vector3& d) { return d.z >= 0.f && p.z >= -s_eps && p.Magnitude() <= 2.f + s_eps; }},
        {"cone", PS::ShapeType::Cone, 1.f,
         [](const Vector3& p, const Vector3& d) {
             return std::fabs(p.z) < s_eps && Vector2(p.x, p.y).Magnitude() <= 2.f + s_eps &&
                    Vector3::Angle(d, Vector3::Forward()) <= 30.f + 0.01f;
         }},
        {"box", PS::ShapeType::Box, 1.f,
         [](const Vector3& p, const Vector3& d) {
             // The limits are half of BoxSize {3, 1, 2}.
             return std::fabs(p.x) <= 1.5f && std::fabs(p.y) <= 0.5f && std::fabs(p.z) <= 1.f && d == Vector3::Forward();
         }},
        {"circle rim", PS::ShapeType::Circle, 0.f,
         [](const Vector3& p, const Vector3& d) {
             // Dividing by the radius of 2 turns a rim position into the unit direction expected
             // of it.
             return std::fabs(p.z) < s_eps && std::fabs(p.Magnitude() - 2.f) < 0.01f && Vector3::Distance(p / 2.f, d) < 0.01f;
         }},
    };
    for (const Case& c : cases) {
        // Clears away the effect of the previous case.
        SetUp();
        PS* ps = MakeEffect();
        // At speed 1 the velocity equals the unit direction, which is how the checks use it.
        ps->Main.StartSpeed = 1.f;
        ps->Shape.Type = c.Type;
        ps->Shape.Radius = 2.f;
        ps->Shape.RadiusThickness = c.Thickness;
        ps->Shape.Angle = 30.f;
        ps->Shape.BoxSize = {3.f, 1.f, 2.f};
        ps->Emit(300);
        ASSERT_EQ(ps->ParticleCount(), 300) << c.Label;
        int bad = 0;
        for (int i = 0; i < ps->ParticleCount(); ++i)
            if (!c.Ok(ps->Particles()[i].Position, ps->Particles()[i].Velocity)) ++bad;
        EXPECT_EQ(bad, 0) << c.Label;
    }
}

TEST_F(ParticleTest, MeshShapeEmitsFromTheScaledSurfaceAlongItsNormals) {
    PS* ps = MakeEffect();
    ps->Main.StartSpeed = 1.f;
    // One triangle in the XY plane facing +Z, one degenerate, one with a bad index.
    ps->SetMeshShape({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {2.f, 2.f, 0.f}}, {0, 1, 2, 0, 0, 3, 0, 1, 9},
                     {2.f, 3.f, 1.f});
    EXPECT_EQ(ps->Shape.Type, PS::ShapeType::Mesh);
    // Three triples go in. 0, 0, 3 has no area and 0, 1, 9 points past the four vertices, so just
    // the first one counts.
    EXPECT_EQ(ps->MeshShapeTriangleCount(), 1);
    ps->Emit(200);
    for (int i = 0; i < ps->ParticleCount(); ++i) {
        const Vector3& p = ps->Particles()[i].Position;
        ASSERT_NEAR(p.z, 0.f, 1e-5f);
        ASSERT_GE(p.x, -1e-5f);
        ASSERT_GE(p.y, -1e-5f);
        // Scaling by {2, 3, 1} moves the corners to (2, 0) and (0, 3), so the slanted edge is x/2
        // + y/3 = 1. The point (1, 1.5) lies right on it.
        ASSERT_LE(p.x / 2.f + p.y / 3.f, 1.f + 1e-4f) << "inside the scaled triangle";
        ASSERT_NEAR(ps->Particles()[i].Velocity.z, 1.f, 1e-4f);
    }
}

TEST_F(ParticleTest, CopyFromTemplateHasTheSettingsButNotTheStateOrCallback) {
    SceneObject* tmpl = Scene::CreateTemplate("splash");
    auto* source = tmpl->AddComponent<PS>();
    source->Main.Looping = false;
    source->Main.StartLifetime = 3.f;
    source->Main.OnStop = PS::StopAction::Callback;
    source->Emission.RateOverTime = 0.f;
    source->Emission.Bursts = {{0.f, 7, 1, 0.01f}};
    source->SetStartColor(Color::Green());
    int templateCalls = 0;
    source->StopCallback = [&](PS&) { ++templateCalls; };
    // Gives the template live particles, so the copy's count of 0 shows that state is left behind.
    source->Emit(3);

    SceneObject* copy = Scene::Instantiate(*tmpl);
    auto* ps = copy->GetComponent<PS>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->StopCallback);
    EXPECT_EQ(ps->StartColor(), Color::Green());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 7);
    // Carries the copy past the 3 s life of its first particles; the template's callback must stay
    // silent throughout.
    Frames(400);
    EXPECT_EQ(templateCalls, 0);
}

TEST_F(ParticleTest, ParticlesAreDrawnAsOverlayQuadsThroughTheMainCamera) {
    ASSERT_TRUE(Renderer::Init(true));
    Renderer::SetStatisticsWanted(true);  // the null renderer queues nothing for nobody
    SceneObject* cam = SceneObject::Create("camera");
    // The tag marks this camera as the main one, through which the particles are drawn.
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0.f, 0.f, -10.f});

    PS* ps = MakeEffect();
    ps->Main.StartSize = 0.5f;
    ps->Emission.Bursts = {{0.f, 6, 1, 0.01f}};
    PS* behind = MakeEffect(nullptr, "behind");
    // The camera stands at z = -10 and sees the effect at the origin, so z = -20 is at its back.
    behind->GetTransform().SetPosition({0.f, 0.f, -20.f});
    behind->Emission.Bursts = {{0.f, 4, 1, 0.01f}};
    Frames(1); // the first frame emits after drawing
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 6);
    // One command per visible particle; the 4 behind the camera would have made it 10.
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 6) << "the effect behind the camera is left out";
}

} // namespace
