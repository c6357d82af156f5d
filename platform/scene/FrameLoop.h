#pragma once
// FrameLoop: runs one frame of the game in fixed phases. Services hook into a phase with
// an order number (lower first):
//   FrameStart   - input, web replies
//   PhysicsStep  - once per fixed step, after the components' OnPhysicsStep (the physics
//                  world steps and delivers its contacts here)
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
    static int MaximumPhysicsStepsPerFrame() { return 8; }

    static void ResetForTests(); // drops the physics accumulator (hooks stay)
};

} // namespace Platform
