#pragma once
// Input: the pointer (one: the mouse in the window or the first finger; multi-touch is
// off) and the keys as this frame sees them. The window feeds raw events with FeedPointer
// and FeedKey at any time; BeginFrame, run in the frame loop's FrameStart phase (order 0,
// hooked by Install, which the Feed calls do on first use), turns them into the frame's
// states. Each control (the pointer, each key) changes at most once per frame: a press
// and a release fed within one frame give Down in that frame and Up in the next, so no
// press is ever lost; that control's later events (moves too) wait with it, while other
// controls go on.
// Positions are in pixels from the lower-left corner (Screen points).
#include <string_view>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Input {
public:
    // Hooks BeginFrame into FrameStart (once; later calls do nothing).
    static void Install();

    // Raw events from the window (or scripted input). A pointer event with the same
    // pressed state as before is a move. Non-finite positions are refused with an error line.
    static void FeedPointer(float x, float y, bool pressed);
    static void FeedPointer(const Vector2& position, bool pressed) { FeedPointer(position.x, position.y, pressed); }
    static void FeedKey(Key key, bool pressed);

    // Turns the fed events into this frame's states (called by the frame loop).
    static void BeginFrame();

    static bool GetPointerDown();   // pressed this frame
    static bool GetPointerHeld();   // down now (also in the frame it went down)
    static bool GetPointerUp();     // released this frame
    static Vector2 PointerPosition();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    // "A".."Z", "Digit0".., "Up", "F1", "BackQuote" ...: the enum's own names.
    static std::string_view KeyName(Key key);
    // Case-insensitive; Key::None for an unknown name.
    static Key KeyFromName(std::string_view name);

    // Drops queued events and all states (the hook stays).
    static void ResetForTests();
};

} // namespace Platform
