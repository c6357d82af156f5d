// Hundreds of balls in steady state: their per-frame and per-physics-step work allocates
// nothing, and a count whose text does not change draws nothing new.
#include "BallFixture.h"
#include "tests/support/AllocationCounter.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

using namespace Platform;

TEST_F(BallTest, HundredsOfBallsAllocateNothingPerFrame) {
    Physics::SetAutoSimulation(false);
    std::vector<NumboController*> balls;
    for (int i = 0; i < 300; ++i) {
        const float x = -9.f + 1.2f * static_cast<float>(i % 15);
        const float y = 1.f + 1.9f * static_cast<float>(i / 15);
        balls.push_back(MakeBall(static_cast<float>(i * 37), {x, y, 0.f}));
    }
    Frames(2);
    const long before = AllocationCounter::Count();
    for (int frame = 0; frame < 30; ++frame)
        for (NumboController* ball : balls) {
            ball->OnPhysicsStep();
            ball->OnFrame();
        }
    EXPECT_EQ(AllocationCounter::Count(), before);
}

namespace {
class SteadyGrinder : public Component {
public:
    PLATFORM_CLONEABLE(SteadyGrinder)
};
} // namespace

// The events of a ball's life, once the first of each has warmed the shared pools and lists:
// a bumper hit with its count-up and a grinding with its count-down, move and completion.
TEST_F(BallTest, BumperHitsAndGrindingAllocateNothingOnceWarm) {
    _rect = {-100.f, -1000.f, 200.f, 2000.f}; // the balls fall freely meanwhile
    std::vector<NumboController*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(MakeBall(12.f, {-6.f + 4.f * static_cast<float>(i), 20.f, 0.f}));
    auto* grinder = SceneObject::Create("Grinder")->AddComponent<SteadyGrinder>();
    Frames(40); // the balls' first frames (start hooks, bodies into the world)
    Hit(*balls[0], MathOperationType::Addition, 5.f);
    balls[1]->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    Frames(40);
    ASSERT_TRUE(balls[1]->IsDestroyRaised());
    const long before = AllocationCounter::Count();
    const bool hit = Hit(*balls[2], MathOperationType::Addition, 5.f);
    balls[3]->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    Frames(40);
    EXPECT_EQ(AllocationCounter::Count(), before);
    EXPECT_TRUE(balls[3]->IsDestroyRaised());
    EXPECT_TRUE(hit);
    EXPECT_EQ(balls[2]->Number, 17.f);
    EXPECT_EQ(balls[2]->ShownText(), "$17");
}
