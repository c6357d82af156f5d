// Spouts: the timer cycle, the pause, the drop speed, the crowding test and the
// animator-driven spout's boost rule.
#include <cmath>
#include <vector>

#include "BallFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "playfield/spouts/Faucet.h"
#include "playfield/spouts/FaucetAnimated.h"
#include "playfield/spouts/FaucetDynamic.h"
#include "platform/render/MeshRenderer.h"

using namespace Platform;

// Drives spouts by hand on a clock of its own and notes the time of each drop, so that tests can
// compare times instead of watching balls.
class SpoutTest : public BallTest {
protected:
    FaucetAnimated* MakeSpout(float rate, const Vector3& position = {0.f, 30.f, 0.f}) {
        SceneObject* o = SceneObject::Create("Spout");
        o->GetTransform().SetPosition(position);
        auto* spout = o->AddComponent<FaucetAnimated>();
        // The rate is captured by value because the spout calls the provider long after MakeSpout
        // has returned.
        spout->RateOfFireProvider = [rate] { return rate; };
        spout->OnDropped.Subscribe([this](FaucetBase*) { _drops.push_back(_clock); });
        spout->Initialize({});
        return spout;
    }
    // Advances this one spout only; the frame loop does not run. The clock moves before the spout
    // does, so a drop is stamped with the end of its step. The step count is rounded, since a
    // quotient such as 0.34 / 0.001 may land just below 340 and a plain cast would lose a step.
    void Run(FaucetAnimated& spout, double seconds, double step) {
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) {
            _clock += step;
            spout.AdvanceCycle(static_cast<float>(step));
        }
    }
    // Shared by all spouts a test makes through MakeSpout, so a test with several must clear it or
    // know which one ran.
    std::vector<double> _drops;
    double _clock = 0.0;
};

TEST_F(SpoutTest, RateTwoDropsEveryPointEightSecondsFirstAtPoint3375) {
    FaucetAnimated* spout = MakeSpout(2.f);
    EXPECT_EQ(spout->SpawnRate(), 2.f);
    Run(*spout, 3.0, 0.0001);
    ASSERT_GE(_drops.size(), 3u);
    // The tolerance is five steps of 0.0001 s, room for rounding in the summed time.
    EXPECT_NEAR(_drops[0], 0.3375, 0.0005);
    EXPECT_NEAR(_drops[1] - _drops[0], 0.8, 0.0005);
    EXPECT_NEAR(_drops[2] - _drops[1], 0.8, 0.0005);
    // The fourth drop falls at 0.3375 + 3 * 0.8 = 2.7375 s; a fifth would need 3.5375 s, past the
    // 3 s run.
    EXPECT_EQ(_drops.size(), 4u); // 0.34, 1.14, 1.94, 2.74
}

TEST_F(SpoutTest, RateIsCappedAndPauseHoldsTheCycle) {
    _configs.FaucetMaxAnimatorSpeed = 3.f;
    FaucetAnimated* capped = MakeSpout(7.f);
    EXPECT_EQ(capped->SpawnRate(), 3.f);
    FaucetAnimated* spout = MakeSpout(1.f, {5.f, 30.f, 0.f});
    // At rate 1 the times of rate 2 double, so the drop point is 0.675 s and half a second stays
    // short of it.
    Run(*spout, 0.5, 0.01);
    const float held = spout->CountdownTimer();
    spout->SetPausedState(true);
    Run(*spout, 2.0, 0.01);
    EXPECT_EQ(spout->CountdownTimer(), held);
    EXPECT_TRUE(_drops.empty());
    spout->SetPausedState(false);
    // The held 0.5 s plus 0.2 s passes 0.675 s. Had the pause cleared the timer, nothing would
    // drop here.
    Run(*spout, 0.2, 0.01);
    EXPECT_EQ(_drops.size(), 1u);
    // A long frame passing both points drops once and restarts on the next frame.
    FaucetAnimated* longFrame = MakeSpout(1.f, {-5.f, 30.f, 0.f});
    _drops.clear();
    // Two seconds pass both the drop point at 0.675 s and the end of the cycle at 1.6 s.
    longFrame->AdvanceCycle(2.f);
    EXPECT_EQ(_drops.size(), 1u);
    EXPECT_TRUE(longFrame->SpawnedInCycle());
    // A step of zero adds no time, so a timer of 0 shows that the restart itself happened in this
    // call.
    longFrame->AdvanceCycle(0.f);
    EXPECT_EQ(longFrame->CountdownTimer(), 0.f);
}

TEST_F(SpoutTest, DropSpeedFollowsTheSpoutAngle) {
    EXPECT_FLOAT_EQ(FaucetBase::CalculateDropSpeed(Vector3::Down(), false), 2.f);
    EXPECT_FLOAT_EQ(FaucetBase::CalculateDropSpeed(Vector3::Up(), false), 51.f);
    EXPECT_FLOAT_EQ(FaucetBase::CalculateDropSpeed(Vector3::Up(), true), 90.f);
    // Sideways gives the midpoint of down and up: (2 + 51) / 2 = 26.5. Forward is level too, yet
    // gets the 2 of a spout facing down.
    EXPECT_FLOAT_EQ(FaucetBase::CalculateDropSpeed(Vector3::Right(), false), 26.5f);
    EXPECT_FLOAT_EQ(FaucetBase::CalculateDropSpeed(Vector3::Forward(), false), 2.f);
}

// Tests the crowding rule with balls placed by hand below a spout at y = 30. Automatic simulation
// is off, so that physics does not carry them away.
class CrowdTest : public SpoutTest {
protected:
    void SetUp() override {
        SpoutTest::SetUp();
        Physics::SetAutoSimulation(false);
        _configs.CurrencyType = MoneyType::None;
        _spout = MakeSpout(1.f, {0.f, 30.f, 0.f});
    }
    NumboController* Resting(float number, const Vector3& position, float speed = 0.f) {
        NumboController* ball = MakeBall(number, position);
        // The velocity is set outright because the rule looks at how fast a ball moves, not only
        // at where it is.
        ball->numboRigidBody->SetVelocity(Vector3(speed, 0.f, 0.f));
        return ball;
    }
    FaucetAnimated* _spout = nullptr;
};

TEST_F(CrowdTest, OutletRules) {
    // Empty outlet.
    EXPECT_TRUE(_spout->IsConditionSatisfied());
    // One slow ball with one collider inside: allowed.
    NumboController* one = Resting(7.f, {0.f, 29.f, 0.f});
    EXPECT_TRUE(_spout->IsConditionSatisfied());
    // Two balls: skipped.
    NumboController* two = Resting(8.f, {0.5f, 29.f, 0.f});
    EXPECT_FALSE(_spout->IsConditionSatisfied());
    // A refused request reports false and raises no drop event.
    EXPECT_FALSE(_spout->RequestDropNumber());
    EXPECT_TRUE(_drops.empty());
    // Balls off the ball layer are not seen.
    one->SwitchLayerForCollision(true);
    two->SwitchLayerForCollision(true);
    EXPECT_TRUE(_spout->IsConditionSatisfied());
    // Both balls are switched off so that the next one is judged alone.
    two->Object().SetActive(false);
    one->Object().SetActive(false);
    // A ball has one collider however long its number: one slow ball is allowed.
    NumboController* wide = Resting(123456.f, {0.f, 29.f, 0.f});
    EXPECT_TRUE(_spout->IsConditionSatisfied());
    // Without the condition every request drops.
    wide->SwitchLayerForCollision(false);
    _configs.FaucetHasSpawnCondition = false;
    EXPECT_TRUE(_spout->RequestDropNumber());
    EXPECT_EQ(_drops.size(), 1u);
    EXPECT_FLOAT_EQ(_spout->DropSpeed, 2.f);
}

TEST_F(SpoutTest, AnimatorSpoutBoostRespectsTheSpeedLimit) {
    _configs.FaucetMaxAnimatorSpeed = 3.f;
    SceneObject* o = SceneObject::Create("AnimatedSpout");
    auto* player = o->AddComponent<ClipPlayer>();
    auto* spout = o->AddComponent<Faucet>();
    spout->animator = player;
    spout->Initialize({});
    spout->SetAnimatorSpeed(2.f);
    EXPECT_FLOAT_EQ(player->GetFloat(Faucet::ANIMATOR_SPEED_HASH), 2.f);
    // Boosting 2 by 2 would give 4, over the limit of 3. The speed then stays at 2 and is not
    // raised to the limit.
    spout->ActivateBoost(2.f);
    EXPECT_FLOAT_EQ(player->GetFloat(Faucet::ANIMATOR_SPEED_HASH), 2.f);
    spout->EndBoost();
    spout->SetAnimatorSpeed(1.f);
    // From 1 the same boost gives 2, within the limit, so it applies and EndBoost has a change to
    // undo.
    spout->ActivateBoost(2.f);
    EXPECT_FLOAT_EQ(player->GetFloat(Faucet::ANIMATOR_SPEED_HASH), 2.f);
    EXPECT_TRUE(spout->IsBoosted);
    spout->EndBoost();
    EXPECT_FLOAT_EQ(player->GetFloat(Faucet::ANIMATOR_SPEED_HASH), 1.f);
    // This is 1.6 s at rate 1, and 1.6 / 2 = 0.8 s is the period the timer test measures at rate
    // 2.
    EXPECT_FLOAT_EQ(Faucet::AdjustedClipDurationInSecs, 1.28f / 0.8f);
    spout->SetPausedState(true);
    EXPECT_FALSE(player->Enabled());
}

namespace {
// A pipe without a bulge: it counts the extrusions asked for and leaves the trigger to the test,
// which thus decides when the bulge arrives.
class TestPipe : public Component, public FaucetPipe {
public:
    PLATFORM_CLONEABLE(TestPipe)
    int Extrusions = 0;
    Event<> Trigger;
    Ref<MeshRenderer> Renderer;
    void DoExtrusion(float, float) override { ++Extrusions; }
    Event<>& OnExtrusionTrigger() override { return Trigger; }
    bool TryGetTipPoint(Vector3& position, Vector3& direction) override {
        position = Vector3(1.f, 25.f, 0.f);
        direction = Vector3::Down();
        return true;
    }
    MeshRenderer* PipeRenderer() override { return Renderer.Get(); }
};
} // namespace

TEST_F(SpoutTest, PipeSpoutDropsWhenTheBulgeReachesTheTip) {
    SceneObject* o = SceneObject::Create("PipeSpout");
    o->GetTransform().SetPosition(Vector3(0.f, 30.f, 0.f));
    auto* pipe = o->AddComponent<TestPipe>();
    auto* pipeRenderer = o->AddComponent<MeshRenderer>();
    pipe->Renderer = pipeRenderer;
    SceneObject* tipObject = SceneObject::Create("Tip", o);
    auto* tip = tipObject->AddComponent<ClipPlayer>();
    auto* spout = o->AddComponent<FaucetDynamic>();
    spout->pipeExtrusionController = pipe;
    spout->faucetTipAnimation = tip;
    spout->RateOfFireProvider = [] { return 2.f; };
    spout->OnDropped.Subscribe([this](FaucetBase*) { _drops.push_back(_clock); });
    const auto shared = Material::Create(ShaderKind::Lit, Color::White(), "Pipe");
    spout->Initialize({shared, Material::Create()});
    // The pipe draws its own copy, over the map.
    ASSERT_TRUE(pipeRenderer->HasMaterialInstance());
    EXPECT_EQ(pipeRenderer->CurrentMaterial()->GetFloat(FaucetDynamic::ZTestModeID), 8.f);
    // The shared material must stay untouched, or other users of it would be drawn over the map as
    // well.
    EXPECT_FALSE(shared->HasFloat(FaucetDynamic::ZTestModeID));
    // The tip sits on the pipe's tip point.
    EXPECT_NEAR((tipObject->GetTransform().Position() - Vector3(1.f, 25.f, 0.f)).Magnitude(), 0.f, 1e-4f);
    // At rate 2 the drop point is 0.3375 s, so 0.34 s just passes it. The spout then starts an
    // extrusion but holds the drop until the trigger.
    Run(*spout, 0.34, 0.001);
    EXPECT_EQ(pipe->Extrusions, 1);
    EXPECT_TRUE(_drops.empty());
    pipe->Trigger.Raise();
    EXPECT_EQ(_drops.size(), 1u);
    // The speed is 0.8 times the rate of 2, in keeping with the 0.8 in AdjustedClipDurationInSecs.
    EXPECT_FLOAT_EQ(tip->Speed(), 1.6f);
}

TEST_F(SpoutTest, LinearSpoutSwingsOutAndBackAroundItsOrigin) {
    SceneObject* o = SceneObject::Create("MovingSpout");
    auto* spout = o->AddComponent<FaucetAnimated>();
    spout->movementType = FaucetBase::MovementType::Linear;
    spout->horizontalDistance = 2.f; // legs of 2 / 10 = 0.2 s
    spout->RateOfFireProvider = [] { return 0.f; };
    spout->Initialize({});
    // The positions at the end of each leg: four legs make a full swing of 0.8 s, and the fifth
    // repeats the first.
    const float expected[] = {2.f, 0.f, -2.f, 0.f, 2.f};
    for (float x : expected) {
        Frames(12); // 0.2 s
        EXPECT_NEAR(o->GetTransform().LocalPosition().x, x, 0.05f);
    }
}
