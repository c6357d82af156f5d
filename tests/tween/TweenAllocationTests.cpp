// The frame path of the tween service allocates nothing: this binary replaces the global
// operator new to count allocations while frames of running tweens are played.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"


namespace {

using namespace Platform;

// Counts the allocations made since it was made.
class AllocationStretch {
public:
    AllocationStretch() { AllocationCounter::Start(); }
    long Count() const { return AllocationCounter::Stop(); }
};

class TweenAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tweens::ResetForTests();
        Time::ResetForTests();
        Scene::Clear(true);
        Tweens::SetCapacity(2500, 200);
    }
    void TearDown() override {
        Tweens::ResetForTests();
        Scene::Clear(true);
    }
};

TEST_F(TweenAllocationTest, FramesOfRunningTweensAllocateNothing) {
    std::vector<float> values(1000, 0.f);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(SceneObject::Create("ball"));
    float* base = values.data();
    for (int i = 0; i < 1000; ++i) {
        float* v = base + i;
        // Small captures fit inside std::function: nothing is allocated for them.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 1.f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .OnUpdate([v] { *v += 0.f; });
        Tweens::Move(objects[static_cast<size_t>(i)]->GetTransform(), {1.f, 2.f, 3.f}, 2.f).SetLoops(-1, LoopType::Yoyo);
    }
    int fired = 0;
    for (int i = 0; i < 50; ++i) {
        Tweens::NewSequence()
            .Append(Tweens::Scale(objects[static_cast<size_t>(i)]->GetTransform(), 2.f, 0.5f))
            .AppendCallback([&fired] { ++fired; })
            .Append(Tweens::Rotate(objects[static_cast<size_t>(i)]->GetTransform(), {0.f, 720.f, 0.f}, 0.5f,
                                   RotateMode::FastBeyond360))
            .SetLoops(-1, LoopType::Restart);
    }
    Tweens::Update(1.f / 60.f, 1.f / 60.f); // first frame: start values are read
    {
        AllocationStretch counter;
        for (int frame = 0; frame < 300; ++frame) Tweens::Update(1.f / 60.f, 1.f / 60.f);
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_GT(fired, 50);
    EXPECT_EQ(Tweens::ActiveCount(), 2150);
}

TEST_F(TweenAllocationTest, RecycledTweensComeFromThePool) {
    std::vector<float> values(500, 0.f);
    auto wave = [&] {
        for (float& v : values) {
            float* p = &v;
            Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.f, 0.05f).OnComplete([p] { *p = 2.f; });
        }
        for (int i = 0; i < 10; ++i) Tweens::Update(0.01f, 0.01f); // they complete and die
    };
    wave(); // the pools and lists reach their size
    AllocationStretch counter;
    wave();
    wave();
    EXPECT_EQ(counter.Count(), 0) << "creating and killing tweens with small callbacks reuses pooled objects";
    EXPECT_EQ(values[0], 2.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenAllocationTest, TheCounterSeesAllocations) {
    float value = 0.f;
    struct Big {
        double padding[8] = {};
    } big;
    AllocationStretch counter;
    // A capture too large for std::function's own storage goes to the heap.
    Tweens::To([&value, big] { return value + static_cast<float>(big.padding[0]); }, [&value](float v) { value = v; },
               1.f, 1.f);
    EXPECT_GT(counter.Count(), 0);
}

} // namespace
