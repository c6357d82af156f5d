/*
 * Queues raw pointer and key events and turns them into per-frame states. The Feed calls append to
 * one queue and make sure the frame hook exists; BeginFrame then clears the previous frame's down
 * and up flags, takes the events that fit into this frame and leaves the others queued. The
 * getters read the resulting state, so a fed event stays invisible until the next BeginFrame.
 * Everything lives in one static InputState, used without a lock.
 */
#include "platform/input/Input.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"

namespace Platform {
namespace {

constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

struct FedEvent {
    bool IsKey;
    bool Pressed;
    Key Which;
    float X, Y;
};

struct InputState {
    InputState() {
        Queue.reserve(64);
        Names[static_cast<size_t>(Key::None)] = "None";
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The loops rely on the enum listing letters, digits and F keys without gaps: Key::A plus
        // 2 must be Key::C.
        for (int i = 0; i < 26; ++i) Names[static_cast<size_t>(Key::A) + static_cast<size_t>(i)] = std::string(1, letters[i]);
        for (int i = 0; i < 10; ++i) Names[static_cast<size_t>(Key::Digit0) + static_cast<size_t>(i)] = "Digit" + std::to_string(i);
        for (int i = 0; i < 12; ++i) Names[static_cast<size_t>(Key::F1) + static_cast<size_t>(i)] = "F" + std::to_string(i + 1);
        const std::pair<Key, const char*> named[] = {
            {Key::Up, "Up"},         {Key::Down, "Down"},           {Key::Left, "Left"},
            {Key::Right, "Right"},   {Key::Home, "Home"},           {Key::End, "End"},
            {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},   {Key::Insert, "Insert"},
            {Key::Delete, "Delete"}, {Key::Escape, "Escape"},       {Key::Space, "Space"},
            {Key::Return, "Return"}, {Key::Tab, "Tab"},             {Key::Backspace, "Backspace"},
            {Key::BackQuote, "BackQuote"}, {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
            {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"},
            {Key::LeftAlt, "LeftAlt"}, {Key::RightAlt, "RightAlt"},
        };
        // A key added to the enum needs a name here as well; without one its name stays empty and
        // KeyFromName cannot find it by its enum name.
        for (const auto& [key, name] : named) Names[static_cast<size_t>(key)] = name;
    }

    std::vector<FedEvent> Queue;   // fed and not yet taken into a frame, in order
    bool PointerHeld = false, PointerDown = false, PointerUp = false;
    Vector2 Position;
    std::array<bool, KeyCount> Held{}, Down{}, Up{};
    std::array<std::string, KeyCount> Names;
    uint64_t Hook = 0;
};

// Built on first use, so the name table is ready even for a call made during static
// initialisation.
InputState& S() {
    static InputState state;
    return state;
}

bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }

} // namespace

void Input::Install() {
    InputState& s = S();
    if (s.Hook != 0) return;
    s.Hook = FrameLoop::AddHook(LoopPhase::FrameStart, 0, [] { Input::BeginFrame(); });
}

void Input::FeedPointer(float x, float y, bool pressed) {
    Install();
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::Error("Input: pointer position is not a number; event dropped");
        return;
    }
    S().Queue.push_back(FedEvent{false, pressed, Key::None, x, y});
}

void Input::FeedKey(Key key, bool pressed) {
    Install();
    if (!ValidKey(key)) return;
    S().Queue.push_back(FedEvent{true, pressed, key, 0.f, 0.f});
}

void Input::BeginFrame() {
    InputState& s = S();
    s.PointerDown = s.PointerUp = false;
    s.Down.fill(false);
    s.Up.fill(false);

    // Events are taken in order. An event that would change a control a second time this
    // frame waits for the next frame, and so does every later event of that control
    // (other controls go on).
    constexpr size_t PointerSlot = 0; // keys use their own value (Key::None is never fed)
    // changed marks controls that went down or up this frame; held marks controls with an event
    // already put back, which must keep their later events waiting.
    std::array<bool, KeyCount> changed{}, held{};
    size_t kept = 0;
    for (size_t i = 0; i < s.Queue.size(); ++i) {
        const FedEvent e = s.Queue[i];
        const size_t slot = e.IsKey ? static_cast<size_t>(e.Which) : PointerSlot;
        bool& wasHeld = e.IsKey ? s.Held[slot] : s.PointerHeld;
        const bool changes = e.Pressed != wasHeld;
        // With key A up and press, release, press queued, frame 1 takes the first press, frame 2
        // the release and frame 3 the second press. In frame 1 that second press matches the held
        // state and changes nothing, so without held it would be used up there and lost.
        if (held[slot] || (changes && changed[slot])) {
            held[slot] = true;
            // Waiting events are packed to the front in their old order. kept never exceeds i, so
            // this overwrites no event that is still unread.
            s.Queue[kept++] = e;
            continue;
        }
        if (changes) {
            changed[slot] = true;
            wasHeld = e.Pressed;
            if (e.IsKey)
                (e.Pressed ? s.Down : s.Up)[slot] = true;
            else
                (e.Pressed ? s.PointerDown : s.PointerUp) = true;
        }
        // Reached only by events taken now, so the position of a waiting press or release does not
        // show early.
        if (!e.IsKey) s.Position = Vector2(e.X, e.Y);
    }
    s.Queue.resize(kept);
}

bool Input::GetPointerDown() { return S().PointerDown; }
bool Input::GetPointerHeld() { return S().PointerHeld; }
bool Input::GetPointerUp() { return S().PointerUp; }
Vector2 Input::PointerPosition() { return S().Position; }

bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().Down[static_cast<size_t>(key)]; }
bool Input::GetKey(Key key) { return ValidKey(key) && S().Held[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().Up[static_cast<size_t>(key)]; }

// The view points into the static name table, which is not changed after construction, so callers
// may keep it while the program runs.
std::string_view Input::KeyName(Key key) {
    if (key < Key::None || key >= Key::Count) return "None";
    return S().Names[static_cast<size_t>(key)];
}

Key Input::KeyFromName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
    };
    // Starts after Key::None, so the text "None" gives the same result as an unknown name.
    for (size_t k = 1; k < KeyCount; ++k)
        if (same(S().Names[k], name)) return static_cast<Key>(k);
    return Key::None;
}

void Input::ResetForTests() {
    InputState& s = S();
    s.Queue.clear();
    s.PointerHeld = s.PointerDown = s.PointerUp = false;
    s.Position = Vector2();
    s.Held.fill(false);
    s.Down.fill(false);
    s.Up.fill(false);
}

} // namespace Platform
