/*
 * Records input steps and plays them into Input as frames go by. The builder methods append to
 * _steps, and LoadJson goes through those same builders. Play hooks Advance into the frame loop;
 * Advance runs steps from _next on until one needs another frame, then returns and resumes that
 * step on the next call. Drags and waits share _frames, which they reset when they start, so one
 * step at a time can be in progress. _position and _pressed carry the pointer's state from step to
 * step.
 */
#include "platform/input/ScriptedInput.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

namespace Platform {

// The frame hook holds a pointer to this object, so it must be gone before the object is.
ScriptedInput::~ScriptedInput() { Stop(); }

ScriptedInput& ScriptedInput::Add(Step step) {
    _steps.push_back(std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::MoveTo(const Vector2& position) {
    Step s(Op::Move);
    s.Target = position;
    s.HasTarget = true;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::Press() { return Add(Step(Op::Press)); }

ScriptedInput& ScriptedInput::Press(const Vector2& position) {
    Step s(Op::Press);
    s.Target = position;
    s.HasTarget = true;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::Release() { return Add(Step(Op::Release)); }

// Both steps run in the same Advance, and Input puts the release off to the next frame. A step
// placed right after a tap therefore runs before the game has seen either; add a wait when it
// depends on the tap.
ScriptedInput& ScriptedInput::Tap(const Vector2& position) { return Press(position).Release(); }

ScriptedInput& ScriptedInput::DragTo(const Vector2& target, int frames) {
    Step s(Op::Drag);
    s.Target = target;
    s.HasTarget = true;
    s.Frames = frames;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    Step s(Op::WaitFrames);
    s.Frames = frames;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::WaitSeconds(float seconds) {
    Step s(Op::WaitSeconds);
    // No elapsed time ever reaches NaN or positive infinity, so such a wait would block the
    // timeline for good; it becomes a wait of zero, which ends at once.
    s.Seconds = std::isfinite(seconds) ? seconds : 0.f;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::WaitUntil(std::function<bool()> predicate, int timeoutFrames) {
    Step s(Op::WaitUntil);
    s.Predicate = std::move(predicate);
    s.Frames = timeoutFrames;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::KeyPress(Key key) { return KeyDown(key).KeyUp(key); }

ScriptedInput& ScriptedInput::KeyDown(Key key) {
    Step s(Op::KeyDown);
    s.Which = key;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::KeyUp(Key key) {
    Step s(Op::KeyUp);
    s.Which = key;
    return Add(std::move(s));
}

ScriptedInput& ScriptedInput::Call(std::function<void()> action) {
    Step s(Op::Call);
    s.Action = std::move(action);
    return Add(std::move(s));
}

void ScriptedInput::Play() {
    Input::Install();
    // A second hook would advance the timeline twice per frame.
    if (_hook != 0) return;
    _hook = FrameLoop::AddHook(LoopPhase::FrameStart, -100, [this] { Advance(); });
}

// The place in the timeline is kept, so a later Play goes on from there. Nothing is fed here: a
// pointer or key that the script left down stays down in Input.
void ScriptedInput::Stop() {
    if (_hook == 0) return;
    FrameLoop::RemoveHook(_hook);
    _hook = 0;
}

void ScriptedInput::Advance() {
    while (_next < _steps.size()) {
        Step& s = _steps[_next];
        // Tells a step's first visit from a resumed one. The flag is cleared together with the
        // move to the next step, so that step sets up its own counters.
        const bool starting = !_stepStarted;
        _stepStarted = true;
        bool done = true; // the step is over (else it goes on next frame)
        switch (s.Kind) {
        case Op::Move:
            _position = s.Target;
            // Passing the current pressed state makes this a plain move, or a drag move while the
            // pointer is down.
            Input::FeedPointer(_position, _pressed);
            break;
        case Op::Press:
            if (s.HasTarget) _position = s.Target;
            _pressed = true;
            Input::FeedPointer(_position, true);
            break;
        case Op::Release:
            _pressed = false;
            Input::FeedPointer(_position, false);
            break;
        case Op::KeyDown:
            Input::FeedKey(s.Which, true);
            break;
        case Op::KeyUp:
            Input::FeedKey(s.Which, false);
            break;
        case Op::Call:
            // When run from the hook, this comes before Input::BeginFrame, so the action still
            // sees the previous frame's input states, even right after a Press step. The same
            // holds for the predicate of WaitUntil.
            if (s.Action) s.Action();
            break;
        case Op::Drag:
            if (starting) {
                // The start point is taken when the drag begins, not when it was added, so it
                // follows from the steps before it.
                _dragFrom = _position;
                _frames = 0;
                if (s.Frames <= 0) {
                    _position = s.Target;
                    Input::FeedPointer(_position, _pressed);
                    break;
                }
                done = false; // the moves come in the following frames
                break;
            }
            ++_frames;
            // From (100, 100) to (300, 100) in 20 frames, the first move goes to x = 110 and the
            // tenth to x = 200. The last one uses the target itself, so rounding in Lerp cannot
            // leave the pointer slightly off.
            _position = _frames >= s.Frames ? s.Target
                                            : Vector2::Lerp(_dragFrom, s.Target, static_cast<float>(_frames) / static_cast<float>(s.Frames));
            Input::FeedPointer(_position, _pressed);
            done = _frames >= s.Frames;
            break;
        case Op::WaitFrames:
            if (starting) _frames = 0;
            // Wait(2) begun in frame 10 counts there and in frame 11, and the next step runs in
            // frame 12. Zero or fewer frames pass straight through.
            if (_frames < s.Frames) {
                ++_frames;
                done = false;
            }
            break;
        case Op::WaitSeconds:
            // The starting frame adds nothing, because its delta covers time from before the wait
            // began.
            if (starting)
                _elapsed = 0.f;
            else
                _elapsed += Time::UnscaledDelta();
            done = _elapsed >= s.Seconds;
            break;
        case Op::WaitUntil:
            if (starting) _frames = 0;
            // The predicate is tested before the limit, so success on the last check still counts.
            // With a limit of 2 it is checked in three frames in a row before the wait gives up.
            // An empty predicate never holds and runs into the limit.
            if (s.Predicate && s.Predicate()) break;
            if (_frames >= s.Frames) {
                Log::Error("Scripted input: a wait ran out after " + std::to_string(_frames) + " frames (step " +
                           std::to_string(_next) + ")");
                // Stays set for the rest of the run, so TimedOut() can be asked once at the end;
                // the timeline itself goes on with the next step.
                _timedOut = true;
                break;
            }
            ++_frames;
            done = false;
            break;
        }
        if (!done) return;
        _stepStarted = false;
        ++_next;
    }
}

namespace {

bool ReadNumber(const nlohmann::json& step, const char* key, double& out) {
    auto it = step.find(key);
    if (it == step.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

bool ReadPosition(const nlohmann::json& step, Vector2& out) {
    double x = 0, y = 0;
    if (!ReadNumber(step, "x", x) || !ReadNumber(step, "y", y)) return false;
    out = Vector2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Accepts JSON integers from 0 to 100000000, so the casts to int cannot overflow. A value written
// as 20.0 is a float and is refused, and -1 reaches the signed branch and fails there.
bool ReadFrames(const nlohmann::json& step, int& out) {
    auto it = step.find("frames");
    if (it == step.end() || !it->is_number_integer()) return false;
    constexpr int64_t Most = 100000000;
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(Most)) return false;
        out = static_cast<int>(v);
        return true;
    }
    const int64_t v = it->get<int64_t>();
    if (v < 0 || v > Most) return false;
    out = static_cast<int>(v);
    return true;
}

// Key::None doubles as the failure value, so a script naming the key "None" is refused too.
bool ReadKey(const nlohmann::json& step, Key& out) {
    auto it = step.find("key");
    if (it == step.end() || !it->is_string()) return false;
    out = Input::KeyFromName(it->get<std::string>());
    return out != Key::None;
}

} // namespace

bool ScriptedInput::LoadJson(std::string_view text) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Scripted input: the text is not JSON");
        return false;
    }
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        auto it = doc.find("steps");
        if (it == doc.end()) {
            Log::Error("Scripted input: no \"steps\" list");
            return false;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        Log::Error("Scripted input: the steps are not a list");
        return false;
    }

    // Steps are gathered in a separate timeline that is never played, so an error in a later step
    // leaves this object's own steps as they were.
    ScriptedInput parsed;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& step = (*list)[i];
        auto fail = [i](const std::string& why) {
            Log::Error("Scripted input: step " + std::to_string(i) + ": " + why);
            return false;
        };
        if (!step.is_object()) return fail("not an object");
        auto opIt = step.find("op");
        if (opIt == step.end() || !opIt->is_string()) return fail("no \"op\"");
        const std::string op = opIt->get<std::string>();
        Vector2 p;
        int frames = 0;
        Key key = Key::None;
        if (op == "move") {
            if (!ReadPosition(step, p)) return fail("move needs x and y");
            parsed.MoveTo(p);
        } else if (op == "press") {
            // One coordinate alone is an error rather than a press at the current position.
            if (step.contains("x") || step.contains("y")) {
                if (!ReadPosition(step, p)) return fail("press needs both x and y");
                parsed.Press(p);
            } else {
                parsed.Press();
            }
        } else if (op == "release") {
            parsed.Release();
        } else if (op == "tap") {
            if (!ReadPosition(step, p)) return fail("tap needs x and y");
            parsed.Tap(p);
        } else if (op == "drag") {
            if (!ReadPosition(step, p)) return fail("drag needs x and y");
            if (!ReadFrames(step, frames)) return fail("drag needs a whole, non-negative number of frames");
            parsed.DragTo(p, frames);
        } else if (op == "wait") {
            double seconds = 0;
            // frames takes precedence over seconds, and a bad frames value fails the step even if
            // seconds is valid.
            if (step.contains("frames")) {
                if (!ReadFrames(step, frames)) return fail("wait needs a whole, non-negative number of frames");
                parsed.Wait(frames);
            } else if (ReadNumber(step, "seconds", seconds) && seconds >= 0) {
                parsed.WaitSeconds(static_cast<float>(seconds));
            } else {
                return fail("wait needs frames or seconds");
            }
        } else if (op == "key" || op == "keyDown" || op == "keyUp") {
            if (!ReadKey(step, key)) return fail("unknown or missing key");
            if (op == "key")
                parsed.KeyPress(key);
            else if (op == "keyDown")
                parsed.KeyDown(key);
            else
                parsed.KeyUp(key);
        } else {
            return fail("unknown op \"" + op + "\"");
        }
    }
    // The new steps go behind the existing ones and _next stays put, so loading can extend a
    // timeline that is already running or finished.
    for (auto& s : parsed._steps) _steps.push_back(std::move(s));
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Scripted input: cannot open " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is refused here, as empty text is not JSON. LoadJson logs the reason; the line
    // below adds which file it was.
    if (!LoadJson(text.str())) {
        Log::Error("Scripted input: " + path + " was not loaded");
        return false;
    }
    return true;
}

} // namespace Platform
