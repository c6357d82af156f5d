/*
 * Keeps the game's clocks in one shared state. BeginFrame comes first in a frame and advances
 * them; ShortenFrame can then take back part of the scaled time. Each physics step is bracketed by
 * BeginPhysicsStep and EndPhysicsStep, between which Delta gives the fixed step instead of the
 * frame's.
 */
#include "platform/time/Time.h"

#include <chrono>
#include <cmath>

namespace Platform {
namespace {

struct Clock {
    float Delta = 0.f;
    float GameTime = 0.f;
    float UnscaledDelta = 0.f;
    float UnscaledTime = 0.f;
    int64_t Frames = 0;
    float Scale = 1.f;
    float FixedDelta = 0.02f;
    float FixedTime = 0.f;
    bool InStep = false;
    float FrameDelta = 0.f; // scaled delta of the frame, restored after a physics step
    bool Simulated = false;
    double SimulatedReal = 0.0;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

Clock& C() {
    static Clock clock;
    return clock;
}

} // namespace

float Time::Delta() { return C().Delta; }
float Time::GameTime() { return C().GameTime; }
float Time::UnscaledDelta() { return C().UnscaledDelta; }
float Time::UnscaledTime() { return C().UnscaledTime; }
int64_t Time::FrameCount() { return C().Frames; }
float Time::TimeScale() { return C().Scale; }
float Time::FixedDelta() { return C().FixedDelta; }
float Time::FixedTime() { return C().FixedTime; }
bool Time::InPhysicsStep() { return C().InStep; }
float Time::MaximumDelta() { return 1.f / 3.f; }
bool Time::IsClockSimulated() { return C().Simulated; }

double Time::RealtimeSinceStartup() {
    if (C().Simulated) return C().SimulatedReal;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().Start).count();
}

void Time::SetTimeScale(float scale) {
    // Infinity becomes 100; negative values and NaN become 0, which stops game time.
    if (!(scale > 0.f) || !std::isfinite(scale)) scale = scale > 0.f ? 100.f : 0.f;
    C().Scale = scale;
}

void Time::SetFixedDelta(float seconds) {
    if (seconds > 0.0001f && std::isfinite(seconds)) C().FixedDelta = seconds;
}

void Time::UseSimulatedClock(bool simulated) { C().Simulated = simulated; }

void Time::BeginFrame(double unscaledSeconds) {
    Clock& c = C();
    if (!(unscaledSeconds >= 0.0) || !std::isfinite(unscaledSeconds)) unscaledSeconds = 0.0;
    // Adds the full time, before the cap below. A frame of 2 seconds at scale 0.5 adds 2 here, but
    // gives an UnscaledDelta of 1/3 and a Delta of 1/6.
    c.SimulatedReal += unscaledSeconds;
    const float unscaled = static_cast<float>(unscaledSeconds < MaximumDelta() ? unscaledSeconds : MaximumDelta());
    c.UnscaledDelta = unscaled;
    c.UnscaledTime += unscaled;
    c.Delta = unscaled * c.Scale;
    c.FrameDelta = c.Delta;
    c.GameTime += c.Delta;
    ++c.Frames;
}

void Time::ShortenFrame(float scaledSeconds) {
    Clock& c = C();
    // Refused during a physics step, where Delta holds the fixed step and must not be overwritten.
    if (!(scaledSeconds > 0.f) || c.InStep) return;
    // At most the whole frame is taken back, so Delta cannot become negative.
    if (scaledSeconds > c.FrameDelta) scaledSeconds = c.FrameDelta;
    c.FrameDelta -= scaledSeconds;
    c.Delta = c.FrameDelta;
    c.GameTime -= scaledSeconds;
}

void Time::BeginPhysicsStep() {
    Clock& c = C();
    c.InStep = true;
    c.Delta = c.FixedDelta;
}

void Time::EndPhysicsStep() {
    Clock& c = C();
    c.InStep = false;
    c.FixedTime += c.FixedDelta;
    // Brings back the frame's delta, including what ShortenFrame took off.
    c.Delta = c.FrameDelta;
}

void Time::ResetForTests() {
    // The choice of clock survives the reset; times, scale and start moment begin anew.
    const bool simulated = C().Simulated;
    C() = Clock{};
    C().Simulated = simulated;
}

} // namespace Platform
