// The blade showcase: the blade's endless turn (and none at a speed of 0 or less), its cut of a
// glyph ball into one burst per shown glyph with a mesh, and the pixel grinder that starts a
// banknote stack drop for every particle hit on it, from a list it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/grinder/MoneyStackController.h"
#include "playfield/grinder/MoneyStackManager.h"
#include "playfield/showcase/blade/BladeController.h"
#include "playfield/showcase/blade/PixelDemolishGrinder.h"
#include "playfield/showcase/blade/PixelDemolishParticleCreator.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Runs the blade, the glyph bursts and the pixel grinder in a scene that the fixture rebuilds for
// every test. BladeTest supplies the template ball, the burst creator and a fixed-step frame loop,
// and PixelGrinderTest adds a grinder with a stack row and a particle system whose particles land
// in a single step. A cut goes from a collider to its ball, then to one burst per glyph; a
// particle hit goes from the particle system to the grinder, then to the stack row. The stack row
// must be made by MakeGrinder before its stacks are counted.
constexpr float Step = 1.f / 60.f;

class BladeTest : public ::testing::Test {
protected:
    // The state left by earlier tests goes first, then the layers and configs are put in place,
    // and the ball template is built last so that it is made with both already there.
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        _configs.Initialize();
        _ballTemplate = NumboTemplates::CreateNumboController();
    }
    // Tweens are dropped before the scene is cleared, so no running turn or drop is left pointing
    // at destroyed objects. The config instance is nulled because _configs is a member and ends
    // with the fixture; a pointer left to it would dangle in the next test.
    void TearDown() override {
        Tweens::ResetForTests();
        Scene::Clear(true);
        Physics::ResetForTests();
        GameConfigs::Instance = nullptr;
    }
    // Whole frames are run at 1/60 s, so Frames(60) is one second of play whatever the speed of
    // the machine.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(Step);
    }
    // Each ball is a fresh copy of the template, so a test may strip glyphs or cut the ball
    // without changing the next one. Initialize must follow the copy, since the shown text, and
    // with it the number of glyphs, comes from the number given here.
    NumboController* Ball(float number, const Vector3& position = {0.f, 20.f, 0.f}) {
        SceneObject* o = Scene::Instantiate(*_ballTemplate, position, Quaternion::Identity());
        auto* ball = o->GetComponent<NumboController>();
        ball->Initialize(number, Rect(-20.f, -20.f, 40.f, 80.f));
        return ball;
    }
    static PixelDemolishParticleCreator* Creator() {
        auto* creator = SceneObject::Create("creator")->AddComponent<PixelDemolishParticleCreator>();
        creator->demolishParticle = PixelDemolishParticleCreator::CreateDefaultTemplate(Physics::AllLayers);
        return creator;
    }
    // Bursts are recognised by object name alone, so renaming the burst object would make this
    // return an empty list. Destroyed objects are skipped because a search can still meet them
    // before they are gone.
    static std::vector<ParticleSystem*> Bursts() {
        std::vector<ParticleSystem*> out;
        for (ParticleSystem* ps : Scene::FindComponents<ParticleSystem>(true))
            if (ps->Object().Name() == "PixelDemolishParticle" && !ps->Object().IsDestroyed()) out.push_back(ps);
        return out;
    }
    GameConfigs _configs;
    SceneObject* _ballTemplate = nullptr;
};

// The turn time is 360 divided by the speed: 180 degrees per second gives 2 s, 360 gives 1 s. The
// NaN row matters because NaN fails every ordered comparison, so a plain "speed <= 0" test would
// let it through and return NaN instead of 0.
TEST_F(BladeTest, TurnLastsAFullCircleAtItsSpeedAndNoSpeedMeansNoTurn) {
    const std::pair<float, float> cases[] = {{180.f, 2.f},
                                             {360.f, 1.f},
                                             {0.f, 0.f},
                                             {-90.f, 0.f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.f},
                                             {std::numeric_limits<float>::infinity(), 0.f}};
    for (const auto& [speed, seconds] : cases) EXPECT_FLOAT_EQ(BladeController::TurnSeconds(speed), seconds) << speed;
}

TEST_F(BladeTest, BladeTurnsEndlesslyClockwiseOrNotAndStandsStillAtSpeedZero) {
    struct Case {
        bool clockwise;
        float speed;
        // Angle in the range 0 to 360. Clockwise is negative about z, so 90 degrees per second
        // gives -90 after a second, which is 270 here; the other way gives 90.
        float zAfterOneSecond;
        bool spins;
    };
    for (const Case c : {Case{true, 90.f, 270.f, true}, Case{false, 90.f, 90.f, true}, Case{true, 0.f, 0.f, false},
                         Case{false, -30.f, 0.f, false}}) {
        SCOPED_TRACE(testing::Message() << "clockwise " << c.clockwise << " speed " << c.speed);
        SceneObject* o = SceneObject::Create("blade");
        // The object is switched off before the blade is added, so direction and speed are set by
        // the time it becomes active. The spin check straight after activation, with no frame run,
        // depends on this order.
        o->SetActive(false);
        auto* blade = o->AddComponent<BladeController>();
        blade->clockwise = c.clockwise;
        blade->rotateSpeed = c.speed;
        o->SetActive(true);
        EXPECT_EQ(blade->IsSpinning(), c.spins);
        Frames(60);
        // Adding 360 before fmod makes -90 and 270 compare alike, whichever form the transform
        // returns. The margin of 2 degrees is a little more than one frame of turning, 1.5 degrees
        // at this speed.
        EXPECT_NEAR(std::fmod(o->GetTransform().EulerAngles().z + 360.f, 360.f), c.zAfterOneSecond, 2.f);
        Frames(60 * 4); // a turn and more: still turning
        EXPECT_EQ(blade->IsSpinning(), c.spins);
        o->Destroy();
        Frames(1);
    }
}

TEST_F(BladeTest, ScaleSetsTheBladeOnAllAxes) {
    auto* blade = SceneObject::Create("blade")->AddComponent<BladeController>();
    blade->SetScale(1.5f);
    EXPECT_EQ(blade->GetTransform().LocalScale(), Vector3(1.5f, 1.5f, 1.5f));
}

// A burst needs both an active glyph object and a mesh on its renderer; each case takes one of
// these away, or empties the glyph list. "$1.2k" has five glyphs, the sign and the point included,
// so losing one leaves four.
TEST_F(BladeTest, BurstIsOnePerActiveGlyphWithAMesh) {
    struct Case {
        const char* name;
        std::function<void(NumboController&)> change;
        int bursts;
    };
    const Case cases[] = {
        {"five glyphs", [](NumboController&) {}, 5},
        {"one glyph object inactive", [](NumboController& b) { b.ActiveNumboVisuals[2]->Object().SetActive(false); }, 4},
        {"one glyph without a mesh", [](NumboController& b) { b.ActiveNumboVisuals[0]->meshRenderer->SetMesh(nullptr); }, 4},
        {"no glyphs", [](NumboController& b) { b.ActiveNumboVisuals.clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelDemolishParticleCreator* creator = Creator();
        NumboController* ball = Ball(1200.f);
        ASSERT_EQ(ball->ShownText(), "$1.2k");
        ASSERT_EQ(ball->ActiveGlyphCount(), 5);
        c.change(*ball);
        // The same two conditions are worked out here by hand, after the change and before the
        // call, to give the glyphs that should burst in their order.
        std::vector<NumboVisual*> expected;
        for (const auto& ref : ball->ActiveNumboVisuals)
            if (ref && ref->Object().ActiveInHierarchy() && PixelDemolishParticleCreator::GetMeshFromNumboVisual(*ref))
                expected.push_back(ref.Get());
        EXPECT_EQ(creator->CreateDemolishParticleForNumbo(Vector3(99.f, 99.f, 99.f), *ball), c.bursts);
        const auto bursts = Bursts();
        ASSERT_EQ(bursts.size(), static_cast<size_t>(c.bursts));
        ASSERT_EQ(expected.size(), bursts.size());
        // Bursts and glyphs are compared index by index, so this also relies on the scene search
        // returning the bursts in the order of the ball's glyph list.
        for (size_t i = 0; i < bursts.size(); ++i) {
            const Transform& glyph = expected[i]->GetTransform();
            EXPECT_LT(Vector3::Distance(bursts[i]->GetTransform().Position(), glyph.Position()), 1e-4f)
                << "at its glyph, not at the position given";
            EXPECT_EQ(bursts[i]->Shape.Type, ParticleSystem::ShapeType::Mesh);
            EXPECT_GT(bursts[i]->MeshShapeTriangleCount(), 0) << "emits from the glyph's own mesh";
            EXPECT_TRUE(bursts[i]->IsPlaying());
            EXPECT_EQ(bursts[i]->Main.OnStop, ParticleSystem::StopAction::Destroy);
        }
        // The scene is emptied between cases, otherwise the bursts of one case would be counted in
        // the next.
        Scene::Clear(false);
    }
}

// The same mesh is emitted at the origin at scales 0.5 and 2, so a particle's distance from zero
// shows the size of the shape. The scales differ by a factor of 4, but only more than 2 is asked
// for, which leaves slack for where on the mesh the particles start.
TEST_F(BladeTest, MeshShapeUsesTheBallsScale) {
    PixelDemolishParticleCreator* creator = Creator();
    NumboController* ball = Ball(7.f);
    auto mesh = PixelDemolishParticleCreator::GetMeshFromNumboVisual(*ball->ActiveNumboVisuals[1]);
    ASSERT_TRUE(mesh);
    ParticleSystem* small = creator->CreateDemolishParticleForMesh(mesh, Vector3::Zero(), Quaternion::Identity(), Vector3::One() * 0.5f);
    ParticleSystem* big = creator->CreateDemolishParticleForMesh(mesh, Vector3::Zero(), Quaternion::Identity(), Vector3::One() * 2.f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    // One millisecond is enough for particles to appear but too short for their speed to blur the
    // distances.
    small->Simulate(0.001f);
    big->Simulate(0.001f);
    float smallReach = 0.f, bigReach = 0.f;
    for (int i = 0; i < small->ParticleCount(); ++i) smallReach = std::max(smallReach, small->Particles()[i].Position.Magnitude());
    for (int i = 0; i < big->ParticleCount(); ++i) bigReach = std::max(bigReach, big->Particles()[i].Position.Magnitude());
    EXPECT_GT(bigReach, smallReach * 2.f);
    // Without a particle template the creator returns null rather than an empty effect, so callers
    // must check the result.
    creator->demolishParticle = nullptr;
    EXPECT_EQ(creator->CreateDemolishParticleForMesh(mesh, Vector3::Zero(), Quaternion::Identity(), Vector3::One()), nullptr);
}

TEST_F(BladeTest, BladeCutsAGlyphBallOnceAndIgnoresOtherColliders) {
    PixelDemolishParticleCreator* creator = Creator();
    auto* blade = SceneObject::Create("blade")->AddComponent<BladeController>();
    blade->particleCreator = Ref<PixelDemolishParticleCreator>(creator);
    NumboController* ball = Ball(45.f);
    int destroyed = 0;
    ball->OnNumboDestroyed.Subscribe(this, [&destroyed](NumboControllerBase*) { ++destroyed; });
    // The collider may sit on the glyph or elsewhere on the ball, so the glyph is asked first and
    // the ball second. CutBallOf has to find the ball from either one.
    Collider* glyphCollider = ball->ActiveNumboVisuals[1]->GetComponentInChildren<Collider>();
    if (glyphCollider == nullptr) glyphCollider = ball->GetComponentInChildren<Collider>();
    ASSERT_NE(glyphCollider, nullptr);
    EXPECT_TRUE(blade->CutBallOf(*glyphCollider));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Bursts().size(), 3u) << "\"$45\"";
    // The ball has already raised its destruction, so a further contact returns false and leaves
    // the count at three bursts. A ball of several glyphs can touch the blade with more than one
    // collider, so without this it could burst twice.
    EXPECT_FALSE(blade->CutBallOf(*glyphCollider)) << "a second contact of the same ball";
    EXPECT_EQ(Bursts().size(), 3u);
    auto* wall = SceneObject::Create("wall")->AddComponent<BoxCollider>();
    EXPECT_FALSE(blade->CutBallOf(*wall));
}

TEST_F(BladeTest, AFallingBallTouchingTheSpinningBladeBursts) {
    PixelDemolishParticleCreator* creator = Creator();
    SceneObject* o = SceneObject::Create("blade");
    o->GetTransform().SetPosition({0.f, 10.f, 0.f});
    o->AddComponent<BoxCollider>()->SetSize({10.f, 0.5f, 2.f});
    // Kinematic, so neither gravity nor the hit of the ball moves the blade away from y = 10.
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* blade = o->AddComponent<BladeController>();
    blade->particleCreator = Ref<PixelDemolishParticleCreator>(creator);
    blade->rotateSpeed = 45.f;
    // Starts 3 units above the blade's centre and 1 unit off to the side, well inside its width of
    // 10, so it falls straight onto it.
    NumboController* ball = Ball(3.f, {1.f, 13.f, 0.f});
    // The loop ends at the cut and gives up after 180 frames, or 3 seconds, so a missed contact
    // fails the test instead of hanging it.
    for (int i = 0; i < 180 && !ball->IsDestroyRaised(); ++i) Frames(1);
    EXPECT_TRUE(ball->IsDestroyRaised());
    EXPECT_EQ(Bursts().size(), 2u) << "\"$3\"";
}

// Shares the reset, layers and configs of BladeTest. MakeGrinder has to come before
// StacksStanding, which reads the _stacks pointer that it sets.
class PixelGrinderTest : public BladeTest {
protected:
    // A pixel grinder whose top is at y = 0.5, with a row of five cells of stacks.
    PixelDemolishGrinder* MakeGrinder(float width = 10.f) {
        SceneObject* o = SceneObject::Create("grinder");
        o->AddComponent<BoxCollider>()->SetSize({width, 1.f, 3.f});
        PixelDemolishGrinder* grinder = PixelDemolishGrinder::AddTo(*o, ::Grinder::Aligment::Bottom, {width, 1.f, 3.f});
        SceneObject* row = SceneObject::Create("stacks", o);
        // Half of the box height of 1, which puts the stacks on the top face of the grinder.
        row->GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
        _stacks = row->AddComponent<MoneyStackManager>();
        SceneObject* stack = Scene::CreateTemplate("stack");
        auto* renderer = stack->AddComponent<MeshRenderer>(MeshFactory::Box({1.f, 0.2f, 1.f}), nullptr);
        auto* controller = stack->AddComponent<MoneyStackController>();
        controller->itemRenderer = Ref<MeshRenderer>(renderer);
        _stacks->moneyStackControllerTemplate = stack;
        _stacks->totalWidth = width;
        _stacks->stackDropStartDistance = 2.f;
        // The stack row has its template, width and drop distance before the grinder gets it, and
        // the grinder has the row before Initialize. The frame after that lets both settle before
        // a test reads the cell count.
        grinder->moneyStackManager = Ref<MoneyStackManager>(_stacks);
        grinder->Initialize();
        Frames(1);
        return grinder;
    }
    // count motionless particles on a line along x just above the grinder, landing in one step.
    static ParticleSystem* Landing(int count, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create("particles", parent);
        // The position is set in world space after parenting, so the particles start 0.001 above
        // the top face with or without a parent. With gravity of 9.81, one step of 1/60 s falls
        // about 0.0027, enough for all of them to land together.
        o->GetTransform().SetPosition({0.f, 0.501f, 0.f});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Main.PlayOnAwake = false;
        ps->Main.Space = ParticleSystem::SimulationSpace::World;
        ps->Main.StartLifetime = 10.f;
        ps->Main.StartSpeed = 0.f;
        ps->Main.GravityModifier = 1.f;
        ps->Main.MaxParticles = count;
        ps->Emission.RateOverTime = 0.f;
        ps->Shape.Type = ParticleSystem::ShapeType::Box;
        // A line from x = -4 to 4, inside the grinder's -5 to 5, so no particle misses at the
        // ends.
        ps->Shape.BoxSize = {8.f, 0.f, 0.f};
        ps->Collisions.Enabled = true;
        ps->Collisions.Radius = 0.f;
        // The first hit takes the whole lifetime, so a particle cannot bounce and be counted
        // twice.
        ps->Collisions.LifetimeLoss = 1.f;
        ps->Collisions.SendCollisionMessages = true;
        ps->Emit(count);
        return ps;
    }
    int StacksStanding() const {
        int n = 0;
        for (int c = 0; c < _stacks->cellCount; ++c) n += _stacks->StackCountInCell(c);
        return n;
    }
    MoneyStackManager* _stacks = nullptr;
};

TEST_F(PixelGrinderTest, AHundredHitsInOneStepStartAHundredDropsFromTheKeptList) {
    PixelDemolishGrinder* grinder = MakeGrinder();
    // The room must be above 0 and below 100, or the hits could not both fill the row and overflow
    // it. Drops started counts every hit, while the stacks standing stop at this number.
    const int room = _stacks->cellCount * _stacks->StackMaxCount;
    ASSERT_GT(room, 0);
    ASSERT_LT(room, 100) << "the fixture fills every cell";
    ParticleSystem* first = Landing(100);
    first->Simulate(Step);
    ASSERT_EQ(first->CollisionEvents().size(), 100u) << "all land in the same step";
    EXPECT_EQ(grinder->ParticleDropsStarted(), 100);
    EXPECT_EQ(grinder->CollisionEvents().size(), 100u);
    EXPECT_EQ(StacksStanding(), room) << "the stack row fills its cells and ignores the rest";

    // Once the list is warm, another hundred (on full cells) allocate nothing.
    ParticleSystem* second = Landing(100);
    // A step of no length comes before counting starts, which keeps the new system's first-use
    // work out of the measured step.
    second->Simulate(0.f);
    AllocationCounter::Start();
    second->Simulate(Step);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(grinder->ParticleDropsStarted(), 200);
}

TEST_F(PixelGrinderTest, ItsOwnEffectsAndEffectsWithoutHitsDropNothing) {
    PixelDemolishGrinder* grinder = MakeGrinder();
    // Parented to the grinder, which makes it one of the grinder's own effects. Its ten hits are
    // still recorded by the particle system, so it is the grinder that turns them down.
    ParticleSystem* own = Landing(10, &grinder->Object());
    own->Simulate(Step);
    EXPECT_EQ(own->CollisionEvents().size(), 10u);
    EXPECT_EQ(grinder->ParticleDropsStarted(), 0) << "only particles of another effect count";
    ParticleSystem* quiet = Landing(10);
    // Here the particles may still land, but no message reaches the grinder, so nothing is
    // dropped.
    quiet->Collisions.SendCollisionMessages = false;
    quiet->Simulate(Step);
    EXPECT_EQ(grinder->ParticleDropsStarted(), 0);
    EXPECT_EQ(StacksStanding(), 0);
}

TEST_F(PixelGrinderTest, ReplacingAMapsGrinderKeepsItsEdgeAndStackRow) {
    SceneObject* o = SceneObject::Create("grinder");
    ::Grinder* plain = ::Grinder::AddTo(*o, ::Grinder::Aligment::Left, {6.f, 1.f, 1.f});
    auto* stacks = SceneObject::Create("stacks", o)->AddComponent<MoneyStackManager>();
    plain->moneyStackManager = Ref<MoneyStackManager>(stacks);
    // Replace moves the edge and the stack row to a new pixel grinder and destroys the plain one,
    // so callers must go on with the returned pointer. Given a pixel grinder it returns that same
    // one, so a second call does no harm.
    PixelDemolishGrinder* pixel = PixelDemolishGrinder::Replace(*plain);
    EXPECT_EQ(pixel->AligmentType, ::Grinder::Aligment::Left);
    EXPECT_EQ(pixel->moneyStackManager.Get(), stacks);
    EXPECT_TRUE(plain->IsDestroyed());
    EXPECT_EQ(PixelDemolishGrinder::Replace(*pixel), pixel);
}

} // namespace
