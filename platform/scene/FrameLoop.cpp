/*
 * Turns real frame time into a whole number of fixed physics steps and runs the components' hooks
 * and the services' hooks in phase order. Time left over from the steps waits in an accumulator
 * for the next frame. The hook lists, the accumulator and the catch-up limit live in one shared
 * state.
 */
#include "platform/scene/FrameLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

struct Hook {
    uint64_t Id;
    int Order;
    std::shared_ptr<std::function<void()>> Run;
};

struct LoopState {
    std::array<std::vector<Hook>, static_cast<size_t>(LoopPhase::Count)> Hooks;
    uint64_t NextId = 0;
    double Accumulator = 0.0;
    int CatchUpLimit = 0; // 0: unlimited catch-up
};

constexpr int UnlimitedCatchUpSteps = 8;

LoopState& L() {
    static LoopState state;
    return state;
}

void RunHooks(LoopPhase phase) {
    auto& hooks = L().Hooks[static_cast<size_t>(phase)];
    // Index loop over a count taken first: hooks may add or remove hooks.
    const size_t n = hooks.size();
    for (size_t i = 0; i < n && i < hooks.size(); ++i) {
        // This copy of the pointer keeps the function alive while it runs, even if it removes its
        // own hook.
        std::shared_ptr<std::function<void()>> run = hooks[i].Run;
        if (run) (*run)();
    }
}

} // namespace

uint64_t FrameLoop::AddHook(LoopPhase phase, int order, std::function<void()> hook) {
    auto& hooks = L().Hooks[static_cast<size_t>(phase)];
    const uint64_t id = ++L().NextId;
    // upper_bound places a hook after those of equal order, so equal orders run in the order they
    // were added.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), order, [](int o, const Hook& h) { return o < h.Order; });
    hooks.insert(at, Hook{id, order, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void FrameLoop::RemoveHook(uint64_t id) {
    for (auto& hooks : L().Hooks)
        for (auto& h : hooks)
            if (h.Id == id) h.Run = nullptr;
    for (auto& hooks : L().Hooks) std::erase_if(hooks, [](const Hook& h) { return !h.Run; });
}

void FrameLoop::RunFrame(double unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    LoopState& l = L();
    const double step = Time::FixedDelta();
    const int most = MaximumPhysicsStepsPerFrame();
    // Limited: whole steps beyond the most a frame takes are cut from the frame before
    // anything reads its delta: game time and physics time stay together, the game slows.
    double due = l.Accumulator + Time::Delta();
    // With a step of 0.02, a most of 3 and 0.1 due, 5 steps are owed: 0.04 is cut, 0.06 stays due
    // and 3 steps run. The 1e-9 keeps rounding from losing a step that is just complete.
    const double owed = std::floor((due + 1e-9) / step);
    if (l.CatchUpLimit > 0 && owed > most) {
        const double cut = (owed - most) * step;
        Time::ShortenFrame(static_cast<float>(cut));
        due -= cut;
    }
    l.Accumulator = due;
    RunHooks(LoopPhase::FrameStart);

    int steps = 0;
    while (l.Accumulator + 1e-9 >= step && steps < most) {
        l.Accumulator -= step;
        ++steps;
        Time::BeginPhysicsStep();
        Scene::DispatchPhysicsStep();
        RunHooks(LoopPhase::PhysicsStep);
        Time::EndPhysicsStep();
    }
    if (l.CatchUpLimit > 0) {
        if (l.Accumulator >= step) l.Accumulator = std::fmod(l.Accumulator, step); // the step length changed
    } else if (steps == most && l.Accumulator > step) {
        // With a step of 0.02 and 0.2 due, 8 steps use 0.16 and the 0.04 left is dropped. With
        // 0.17 due, the 0.01 left is kept for the next frame.
        l.Accumulator = 0.0; // drop a backlog
    }

    Scene::DispatchFrame();
    RunHooks(LoopPhase::Frame);
    Scene::DispatchLateFrame();
    RunHooks(LoopPhase::LateFrame);
    RunHooks(LoopPhase::Render);
    RunHooks(LoopPhase::EndOfFrame);
    Scene::EndOfFrame();
}

void FrameLoop::RunFrames(int64_t frames, double frameSeconds) {
    // Quit is checked before a frame starts, so a frame under way is finished, and a quit asked
    // earlier runs none.
    for (int64_t i = 0; i < frames && !Application::QuitRequested(); ++i) RunFrame(frameSeconds);
}

void FrameLoop::LimitCatchUp(int steps) { L().CatchUpLimit = steps > 0 ? steps : 0; }
int FrameLoop::MaximumPhysicsStepsPerFrame() { return L().CatchUpLimit > 0 ? L().CatchUpLimit : UnlimitedCatchUpSteps; }

void FrameLoop::ResetForTests() {
    L().Accumulator = 0.0;
    L().CatchUpLimit = 0;
}

} // namespace Platform
