// The ball manager and the splash pool: template choice, money with its screen direction,
// splash placement and tint, registration, unload, and the pool's sizes.
#include "BallFixture.h"
#include "NumboLinksDouble.h"
#include "platform/particles/ParticleSystem.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"
#include "playfield/balls/NumboTemplates.h"

using namespace Platform;

// Builds on the ball fixture with a splash pool and a manager that shares it. BallTest::SetUp has
// to come first, because the manager's template list is filled from _ballTemplate.
class ManagerTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        SceneObject* poolObject = SceneObject::Create("SplashPool");
        _pool = poolObject->AddComponent<NumboDestructionParticleSystemPool>();
        _pool->DestructionParticleSystemTemplate = NumboTemplates::CreateDestructionParticleSystem();
        _pool->Initialize();
        _manager = SceneObject::Create("Manager")->AddComponent<NumboManager>();
        _manager->numboControllerTemplates = {_ballTemplate};
        // The template list is filled before Initialize, since that call picks the template from
        // it by the configured index. Prepare then hands over the map rectangle that the balls
        // have to stay in.
        _manager->Initialize(_pool);
        _manager->Prepare(_rect);
    }
    NumboManager* _manager = nullptr;
    NumboDestructionParticleSystemPool* _pool = nullptr;
};

TEST_F(ManagerTest, PoolKeepsThirtyAtStartAndAtMostSixtyIdle) {
    EXPECT_EQ(NumboDestructionParticleSystemPool::DEFAULT_CAPACITY, 30);
    EXPECT_EQ(NumboDestructionParticleSystemPool::MAX_CAPACITY, 60);
    ASSERT_NE(_pool->Pool(), nullptr);
    EXPECT_EQ(_pool->Pool()->MaxSize(), 60);
    std::vector<NumboDestructionParticleSystem*> effects;
    // 61 is one more than the pool may keep idle. Handing out is not bound by that size, so all 61
    // come back valid and switched on; only the release of the last one finds the pool full, which
    // leaves 60.
    for (int i = 0; i < 61; ++i) effects.push_back(_pool->Get());
    for (auto* e : effects) {
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->Object().ActiveSelf());
    }
    for (auto* e : effects) _pool->Release(e);
    EXPECT_EQ(_pool->Pool()->CountInactive(), 60);
    // The first effect is checked because it went back while there was room, so it is surely one
    // of those kept.
    EXPECT_FALSE(effects[0]->Object().ActiveSelf());
}

TEST_F(ManagerTest, TemplateIndexIsClampedToTheList) {
    SceneObject* second = NumboTemplates::CreateNumboSimpleController();
    NumboManager* m = SceneObject::Create("M2")->AddComponent<NumboManager>();
    m->numboControllerTemplates = {_ballTemplate, second};
    // With two templates the valid indices are 0 and 1: -1 becomes 0 and 7 becomes 1. Initialize
    // runs again after each change because the choice is made there.
    _configs.NumboVisualFormIndex = -1;
    m->Initialize(nullptr);
    EXPECT_EQ(m->ChosenTemplate(), _ballTemplate);
    _configs.NumboVisualFormIndex = 7;
    m->Initialize(nullptr);
    EXPECT_EQ(m->ChosenTemplate(), second);
}

TEST_F(ManagerTest, GroundBallRaisesMoneyWithScreenDirection) {
    // The direction points from the grinder's side back into the field, so the bottom side gives
    // up (0, 1) and the right side gives left (-1, 0).
    const std::pair<GrinderSide, Vector2> cases[] = {{GrinderSide::Bottom, {0.f, 1.f}},
                                                     {GrinderSide::Top, {0.f, -1.f}},
                                                     {GrinderSide::Right, {-1.f, 0.f}},
                                                     {GrinderSide::Left, {1.f, 0.f}}};
    for (const auto& [side, direction] : cases) {
        NumboControllerBase* ball = _manager->CreateNumboController(8.f, 1.f, Vector3::Down(), {1.f, 20.f, 0.f});
        Vector2 got;
        float money = 0.f;
        Vector3 where;
        const uint64_t id = _manager->AddMoney.Subscribe([&](float m, Vector3 p, Vector2 d) {
            money = m;
            where = p;
            got = d;
        });
        auto* grinder = SceneObject::Create("Grinder")->AddComponent<TestGrinder>();
        const Vector3 position = ball->GetTransform().Position();
        ball->OnCollisionGrinder(*grinder, side);
        EXPECT_EQ(money, 8.f);
        EXPECT_EQ(got, direction);
        EXPECT_EQ(where, position);
        // The handler refers to locals of this pass of the loop, so it must be gone before the
        // next ball pays.
        _manager->AddMoney.Unsubscribe(id);
    }
    // 40 frames are about 0.67 s, enough for all four balls to finish grinding and leave the list.
    Frames(40);
    EXPECT_TRUE(_manager->ActiveNumboControllers.empty());
}

TEST_F(ManagerTest, SplashIsPlacedTurnedAndTintedAndReturnsToThePool) {
    NumboControllerBase* ball = _manager->CreateNumboController(2000.f, 1.f, Vector3::Down(), {0.f, 20.f, 0.f});
    const Vector3 position = ball->GetTransform().Position();
    auto* grinder = SceneObject::Create("Grinder")->AddComponent<TestGrinder>();
    ball->OnCollisionGrinder(*grinder, GrinderSide::Top);
    Frames(30); // past 0.4 s: the splash is out
    EXPECT_EQ(_pool->Pool()->CountActive(), 1);
    NumboDestructionParticleSystem* effect = Scene::FindComponent<NumboDestructionParticleSystem>();
    ASSERT_NE(effect, nullptr);
    const Vector3 p = effect->GetTransform().Position();
    EXPECT_NEAR(p.x, position.x, 1e-3f);
    EXPECT_NEAR(p.y, position.y + 1.4f, 1e-3f);
    const Vector3 forward = effect->GetTransform().Forward();
    // Directions are compared instead of angles, since different Euler angles can describe the
    // same turn.
    const Vector3 expected = Quaternion::Euler(-90.f, 0.f, 0.f) * Vector3::Forward();
    EXPECT_NEAR((forward - expected).Magnitude(), 0.f, 1e-4f);
    // Tinted with the hue of the thousands material (green), keeping each effect's own value.
    for (auto& sub : effect->particleSystems) {
        float h = 0.f, s = 0.f, v = 0.f;
        NumboDestructionParticleSystem::RgbToHsv(sub->StartColor(), h, s, v);
        // Hue runs from 0 to 1 here, so green at 120 of 360 degrees is 1/3.
        EXPECT_NEAR(h, 1.f / 3.f, 1e-3f);
    }
    Frames(90); // the burst dies out and the effect goes back
    EXPECT_EQ(_pool->Pool()->CountActive(), 0);
    // One idle effect and not thirty: the starting capacity makes no effects ahead of need.
    EXPECT_EQ(_pool->Pool()->CountInactive(), 1);
}

TEST_F(ManagerTest, RegistersOnceAndUnloadStopsGrindingBalls) {
    NumboControllerBase* ball = _manager->CreateNumboController(3.f, 1.f, Vector3::Down(), {0.f, 20.f, 0.f});
    // CreateNumboController has already registered the ball. Registering it again must change
    // nothing, or its destruction would be handled twice.
    _manager->SubscribeNumboControllersEvents(ball);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 1u);
    EXPECT_EQ(ball->OnNumboDestroyed.SubscriberCount(), 1);
    auto* grinder = SceneObject::Create("Grinder")->AddComponent<TestGrinder>();
    ball->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    // The ball has paid by now, so this handler is never called; it only gives UnloadLevel a
    // subscriber to remove.
    _manager->AddMoney.Subscribe([](float, Vector3, Vector2) {});
    Frames(5);
    _manager->UnloadLevel();
    EXPECT_TRUE(_manager->ActiveNumboControllers.empty());
    EXPECT_FALSE(_manager->AddMoney.HasSubscribers());
    // Five frames into the grind the level went away. Another 40 would outlast a whole grind, so
    // no completion and no splash means the pending steps were cancelled.
    Frames(40);
    EXPECT_EQ(grinder->GrindCompletes, 0);
    EXPECT_EQ(_pool->Pool()->CountActive(), 0);
}

TEST(NumboDestructionColor, HsvRoundTrip) {
    // Black has no hue of its own and must still come back as black. Alpha takes no part in the
    // conversion and is passed through, hence the exact comparison for it.
    const Color colours[] = {{1.f, 0.f, 0.f, 1.f}, {0.2f, 0.6f, 0.4f, 0.5f}, {0.9f, 0.9f, 0.1f, 1.f}, {0.f, 0.f, 0.f, 1.f}};
    for (const Color& c : colours) {
        float h = 0.f, s = 0.f, v = 0.f;
        NumboDestructionParticleSystem::RgbToHsv(c, h, s, v);
        const Color back = NumboDestructionParticleSystem::HsvToRgb(h, s, v, c.a);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
        EXPECT_EQ(back.a, c.a);
    }
}
