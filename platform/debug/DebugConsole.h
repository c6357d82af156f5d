#pragma once
// DebugConsole: the in-game developer panel. Later code registers actions and editable
// values in categories; the panel (Dear ImGui, drawn through the overlay on top of
// everything) lists them when shown. It is started with the window (Init); without a
// window (headless, tests) it is never drawn but registration, the stored values and
// showing/hiding work the same, so OnShown and OnHidden are raised once per change.
// The app toggles it on a key (backquote or F1); with the gesture trigger on, three
// quick presses in the top-left corner toggle it too. With the error notification on, a
// badge counts the error records written while the panel is hidden.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"

namespace Platform {

class DebugConsole {
public:
    // Render-phase order of the drawing hook (after the interface, before the renderer).
    static constexpr int DrawOrder = 950;

    enum class EntryKind { Action, Int, Float, Bool, Text, Dropdown };

    // One registered item. Values are read through the getter each time the panel is
    // drawn; a value without a setter is shown read-only. A dropdown's value is the index
    // into Options.
    struct Entry {
        std::string Category;
        std::string Name;
        EntryKind Kind = EntryKind::Action;
        std::function<void()> Action;
        std::function<int()> GetInt;
        std::function<void(int)> SetInt;
        std::function<float()> GetFloat;
        std::function<void(float)> SetFloat;
        std::function<bool()> GetBool;
        std::function<void(bool)> SetBool;
        std::function<std::string()> GetText;
        std::function<void(const std::string&)> SetText;
        std::vector<std::string> Options;
    };

    // The window: sdlWindow is an SDL_Window*, glContext its SDL_GLContext. False with an
    // error line when either is missing.
    static bool Init(void* sdlWindow, void* glContext);
    // The panel without a window: laid out for a screen of that size and drawn through
    // the overlay like the real one (headless drawing checks).
    static bool InitOffscreen(int width, int height);
    static void Shutdown();
    static bool IsInitialized();
    // An SDL_Event from the window; true when the panel takes the pointer or the keyboard
    // (the game then ignores the event).
    static bool ProcessEvent(const void* sdlEvent);
    // The pointer as the window's event sink gives it (pixels from the lower-left
    // corner): moves the panel's pointer when it was started without SDL input
    // (InitOffscreen), feeds the gesture trigger, and tells whether the panel takes the
    // pointer (a press on the panel is the panel's until it is lifted).
    static bool HandlePointer(float x, float y, bool pressed);
    // Draws the panel (and the error badge) when started; the drawing hook calls it.
    static void Render();

    static void Toggle();
    static void SetVisible(bool visible);
    static bool IsVisible();
    static Event<>& OnShown();
    static Event<>& OnHidden();

    static void SetGestureTrigger(bool on);
    static bool GestureTrigger();
    static void SetErrorNotification(bool on);
    static bool ErrorNotification();
    // Error and exception records since the panel was last shown (counted while the
    // notification is on).
    static int UnseenErrorCount();

    // Registration. An item with the category and name of an existing one replaces it.
    static void AddAction(std::string category, std::string name, std::function<void()> action);
    static void AddInt(std::string category, std::string name, std::function<int()> getter,
                       std::function<void(int)> setter = nullptr);
    static void AddFloat(std::string category, std::string name, std::function<float()> getter,
                         std::function<void(float)> setter = nullptr);
    static void AddBool(std::string category, std::string name, std::function<bool()> getter,
                        std::function<void(bool)> setter = nullptr);
    static void AddText(std::string category, std::string name, std::function<std::string()> getter,
                        std::function<void(const std::string&)> setter = nullptr);
    static void AddDropdown(std::string category, std::string name, std::vector<std::string> options,
                            std::function<int()> getter, std::function<void(int)> setter = nullptr);
    static bool Remove(std::string_view category, std::string_view name);
    static void RemoveCategory(std::string_view category);
    static void Clear();

    static const Entry* Find(std::string_view category, std::string_view name);
    // Categories in the order they were first used; the names of one in registration order.
    static std::vector<std::string> Categories();
    static std::vector<std::string> Names(std::string_view category);
    static int EntryCount();
    // Runs an action as its button would; false when there is no such action.
    static bool Invoke(std::string_view category, std::string_view name);

    // Tells the panel a value changed outside it (it shows fresh values); raises
    // OnPropertyChanged with the name.
    static void NotifyPropertyChanged(const std::string& name);
    static Event<const std::string&>& OnPropertyChanged();

    // Hidden, no items, switches off, not started; for tests.
    static void ResetForTests();
};

} // namespace Platform
