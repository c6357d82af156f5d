// Costs of the tween service on the frame path: one update of 1,000 running tweens of
// each kind the game uses most, and making and killing tweens from the pool.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace Platform;

constexpr float Frame = 1.f / 60.f;

// Puts the shared tween and scene state back to the same start for each benchmark. The capacity is
// set after the reset and lies above the 1,000 tweens that the larger cases create.
void Fresh() {
    Log::SetConsoleLevel(LogLevel::Warning);
    Tweens::ResetForTests();
    Scene::Clear(true);
    Tweens::SetCapacity(2000, 500);
}

void BM_Update1000FloatTweens(benchmark::State& state) {
    Fresh();
    std::vector<float> values(1000, 0.f);
    for (size_t i = 0; i < values.size(); ++i) {
        // The callbacks keep this pointer, so values must not grow or go away while the tweens
        // run.
        float* v = &values[i];
        // Durations run from 1 to 1.999 seconds, so the tweens drift apart and don't all turn
        // round in the same frame. Endless loops keep all 1,000 running however many iterations
        // are timed.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 1.f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    // One update ahead of the loop keeps any work done only on a tween's first update out of the
    // timing.
    Tweens::Update(Frame, Frame);
    for (auto _ : state) {
        Tweens::Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Drops the tweens before values is destroyed, as their callbacks point into it.
    Tweens::ResetForTests();
}
BENCHMARK(BM_Update1000FloatTweens)->Unit(benchmark::kMicrosecond);

// Goes through the scene's transforms instead of plain floats, with the same durations and loops
// as the float case, so the gap between the two results comes from the target.
void BM_Update1000MoveTweens(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = SceneObject::Create("ball");
        Tweens::Move(o->GetTransform(), {1.f, 2.f, 3.f}, 1.f + 0.001f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
    Tweens::Update(Frame, Frame);
    for (auto _ : state) Tweens::Update(Frame, Frame);
    state.SetItemsProcessed(state.iterations() * 1000);
    Tweens::ResetForTests();
    Scene::Clear(true);
}
BENCHMARK(BM_Update1000MoveTweens)->Unit(benchmark::kMicrosecond);

// Children of a moved parent: the world position goes through the parent's matrix.
void BM_Update1000MoveTweensUnderAParent(benchmark::State& state) {
    Fresh();
    SceneObject* board = SceneObject::Create("board");
    // Apart from this parent the set-up matches BM_Update1000MoveTweens, so the difference in time
    // is the price of having one.
    board->GetTransform().SetPosition({5.f, 0.f, 0.f});
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = SceneObject::Create("ball", board);
        Tweens::Move(o->GetTransform(), {1.f, 2.f, 3.f}, 1.f + 0.001f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
    Tweens::Update(Frame, Frame);
    for (auto _ : state) Tweens::Update(Frame, Frame);
    state.SetItemsProcessed(state.iterations() * 1000);
    Tweens::ResetForTests();
    Scene::Clear(true);
}
BENCHMARK(BM_Update1000MoveTweensUnderAParent)->Unit(benchmark::kMicrosecond);

// The two appended scales alone take 0.4 seconds, or 24 frames. All sequences have the same length
// and start together, so their restarts fall in the same frame and are part of the timed cost.
void BM_Update100Sequences(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < 100; ++i) {
        Transform& t = SceneObject::Create("ball")->GetTransform();
        Tweens::NewSequence()
            .Append(Tweens::Scale(t, 1.2f, 0.2f))
            .Append(Tweens::Scale(t, 1.f, 0.2f))
            .AppendCallback([] {})
            .Join(Tweens::LocalMoveY(t, 1.f, 0.4f))
            .SetLoops(-1, LoopType::Restart);
    }
    Tweens::Update(Frame, Frame);
    for (auto _ : state) Tweens::Update(Frame, Frame);
    // An item here is a whole sequence, so the rate can't be compared directly with the
    // single-tween cases.
    state.SetItemsProcessed(state.iterations() * 100);
    Tweens::ResetForTests();
    Scene::Clear(true);
}
BENCHMARK(BM_Update100Sequences)->Unit(benchmark::kMicrosecond);

// Making a pooled tween (small callbacks, no allocation) and killing it again.
void BM_CreateAndKillTween(benchmark::State& state) {
    Fresh();
    float value = 0.f;
    float* v = &value;
    for (auto _ : state) {
        TweenHandle h = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f).SetEase(Ease::OutBack);
        // Without the kill, live tweens would pile up with each iteration. No update runs in this
        // loop, so only making, setting the ease and killing are timed.
        h.Kill();
    }
    Tweens::ResetForTests();
}
BENCHMARK(BM_CreateAndKillTween);

} // namespace
