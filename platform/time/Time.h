#pragma once
// Time: the clocks of the frame loop. Game time runs under the time scale (0 stops it);
// unscaled time ignores the scale; real time is the wall clock since start-up, or, in
// headless runs with a simulated clock, the sum of the frames' unscaled deltas so that
// tests are repeatable. Inside a physics step Delta() is the fixed step.
#include <cstdint>

namespace Platform {

class Time {
public:
    static float Delta();          // scaled seconds of this frame (the fixed step inside a physics step)
    static float GameTime();       // scaled seconds since start-up
    static float UnscaledDelta();
    static float UnscaledTime();
    static double RealtimeSinceStartup();
    static int64_t FrameCount();   // frames started since start-up
    static float TimeScale();
    static void SetTimeScale(float scale); // negative or NaN values become 0
    static float FixedDelta();
    static void SetFixedDelta(float seconds);
    static float FixedTime();      // scaled time of the physics steps taken so far
    static bool InPhysicsStep();
    // Frames longer than this are cut to it (game and physics time), so a stall does not
    // make the physics take hundreds of steps at once.
    static float MaximumDelta();

    // Headless: real time advances by the frame deltas instead of the wall clock.
    static void UseSimulatedClock(bool simulated);
    static bool IsClockSimulated();

    // Called by the frame loop only.
    static void BeginFrame(double unscaledSeconds);
    // Takes scaled seconds off the frame begun (game time and Delta): the physics could not
    // catch up with them, and the game slows instead of running more steps.
    static void ShortenFrame(float scaledSeconds);
    static void BeginPhysicsStep();
    static void EndPhysicsStep();
    // Back to the start-up state (tests and scene reload use the first).
    static void ResetForTests();
};

} // namespace Platform
