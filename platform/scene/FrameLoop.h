#pragma once
// FrameLoop: runs one frame of the game in fixed phases. Services hook into a phase with
// an order number (lower first):
//   FrameStart   - input, web replies
//   PhysicsStep  - once per fixed step, after the components' OnPhysicsStep (the physics
//                  world steps and delivers its contacts here); at most
//                  MaximumPhysicsStepsPerFrame a frame (see LimitCatchUp)
//   Frame        - after the components' OnFrame (routines, tweens)
//   LateFrame    - after the components' OnLateFrame (camera follow)
//   Render       - drawing
//   EndOfFrame   - end-of-frame routines, the settings store's write
// then the scene carries out the destruction requested during the frame.
#include <cstdint>
#include <functional>

namespace Platform {

enum class LoopPhase { FrameStart = 0, PhysicsStep, Frame, LateFrame, Render, EndOfFrame, Count };

class FrameLoop {
public:
    static uint64_t AddHook(LoopPhase phase, int order, std::function<void()> hook);
    static void RemoveHook(uint64_t id);

    // Runs one frame that lasted unscaledSeconds of real time.
    static void RunFrame(double unscaledSeconds);
    // Headless: runs frames of a fixed length until the count is reached or quit is asked.
    static void RunFrames(int64_t frames, double frameSeconds);
    // The most physics steps one frame takes. Unlimited catch-up (the default, for tests that
    // step time in long frames): up to 8, a backlog beyond them dropped while game time runs
    // on. LimitCatchUp(n) (the game's window, where slow frames happen): at most n, and a
    // longer frame is cut to the whole steps taken, so game time slows instead of the frame
    // getting slower still with more steps. 0 goes back to the default.
    static void LimitCatchUp(int steps);
    static int MaximumPhysicsStepsPerFrame();

    static void ResetForTests(); // drops the physics accumulator and the catch-up limit (hooks stay)
};

} // namespace Platform
