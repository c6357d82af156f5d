// Hundreds of balls in steady state: their per-frame and per-physics-step work allocates
// nothing, and a count whose text does not change draws nothing new.
#include "AllocationCounter.h"
#include "BallFixture.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

using namespace Platform;

TEST_F(BallTest, HundredsOfBallsAllocateNothingPerFrame) {
    if (!AllocationCounter::IsCounting()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    Physics::SetAutoSimulation(false);
    std::vector<NumboController*> balls;
    for (int i = 0; i < 300; ++i) {
        const float x = -9.f + 1.2f * static_cast<float>(i % 15);
        const float y = 1.f + 1.9f * static_cast<float>(i / 15);
        balls.push_back(MakeBall(static_cast<float>(i * 37), {x, y, 0.f}));
    }
    Frames(2);
    const uint64_t before = AllocationCounter::Count();
    for (int frame = 0; frame < 30; ++frame)
        for (NumboController* ball : balls) {
            ball->OnPhysicsStep();
            ball->OnFrame();
        }
    EXPECT_EQ(AllocationCounter::Count(), before);
}
