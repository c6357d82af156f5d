#pragma once
// ScriptedInput: a timeline of pointer and key actions that plays itself into Input,
// frame by frame, so headless end-to-end runs can play the game. Steps run in order;
// moves, presses, releases, key actions and calls take no time (several happen in one
// frame), while waits and drags use up frames. Once played, the timeline advances in the
// frame loop's FrameStart phase before Input takes the fed events (order -100), so a step
// fed in a frame is seen by the game in that same frame.
//
// Built in code:
//     ScriptedInput s;
//     s.Tap({270, 480}).Wait(30).Press({100, 100}).DragTo({300, 100}, 20).Release();
//     s.Play();
//
// or loaded from JSON: either an array of steps or {"steps": [...]}, each step an object
// with "op" and its fields (positions in pixels from the lower-left corner):
//     {"op": "move",    "x": 10, "y": 20}
//     {"op": "press"}   or with "x", "y" to move there first
//     {"op": "release"}
//     {"op": "tap",     "x": 10, "y": 20}          move, press, release (down, then up next frame)
//     {"op": "drag",    "x": 300, "y": 20, "frames": 20}   moves there over that many frames
//     {"op": "wait",    "frames": 30}  or  {"op": "wait", "seconds": 0.5}  (unscaled time)
//     {"op": "key",     "key": "O"}                press and release (names as Input::KeyName)
//     {"op": "keyDown", "key": "Up"}, {"op": "keyUp", "key": "Up"}
// A bad file or step is an error line and loads nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace Platform {

class ScriptedInput {
public:
    ScriptedInput() = default;
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    ScriptedInput& MoveTo(const Vector2& position);
    ScriptedInput& Press();
    ScriptedInput& Press(const Vector2& position);
    ScriptedInput& Release();
    ScriptedInput& Tap(const Vector2& position);
    // Moves from the current position to the target over the next `frames` frames (one
    // move a frame, the last one at the target; the next step runs in that last frame).
    // Zero or fewer frames jump at once.
    ScriptedInput& DragTo(const Vector2& target, int frames);
    // Uses up that many frames before the next step.
    ScriptedInput& Wait(int frames);
    // Waits until that much unscaled time has passed since the wait began.
    ScriptedInput& WaitSeconds(float seconds);
    // Waits until the predicate holds (checked once per frame). After timeoutFrames frames
    // it logs an error, marks the run as timed out and goes on.
    ScriptedInput& WaitUntil(std::function<bool()> predicate, int timeoutFrames = 600);
    ScriptedInput& KeyPress(Key key);
    ScriptedInput& KeyDown(Key key);
    ScriptedInput& KeyUp(Key key);
    // Runs code at this point of the timeline.
    ScriptedInput& Call(std::function<void()> action);

    // Appends the steps of a JSON file / text; false (nothing appended) on any error.
    bool LoadFile(const std::string& path);
    bool LoadJson(std::string_view text);

    // Starts advancing in the frame loop (installs Input too). Stop removes the hook.
    void Play();
    void Stop();
    bool Playing() const { return _hook != 0; }
    // One frame of the timeline (called by the hook; tests may call it directly).
    void Advance();

    bool Finished() const { return _next >= _steps.size(); }
    bool TimedOut() const { return _timedOut; }
    size_t StepCount() const { return _steps.size(); }
    const Vector2& Position() const { return _position; }

private:
    enum class Op : uint8_t { Move, Press, Release, Drag, WaitFrames, WaitSeconds, WaitUntil, KeyDown, KeyUp, Call };
    struct Step {
        explicit Step(Op kind) : Kind(kind) {}
        Op Kind;
        Vector2 Target;
        bool HasTarget = false;
        int Frames = 0;
        float Seconds = 0.f;
        Key Which = Key::None;
        std::function<bool()> Predicate;
        std::function<void()> Action;
    };
    ScriptedInput& Add(Step step);

    std::vector<Step> _steps;
    size_t _next = 0;
    bool _stepStarted = false;
    int _frames = 0;          // frames used by the running step
    float _elapsed = 0.f;     // seconds used by the running step
    Vector2 _dragFrom;
    Vector2 _position;
    bool _pressed = false;
    bool _timedOut = false;
    uint64_t _hook = 0;
};

} // namespace Platform
