#pragma once
// Window: the game's one desktop window (SDL2) with its OpenGL 3.3 core context:
// portrait 540 x 960 by default, resizable, high-DPI aware (the screen size is the
// drawable's pixel size), vsync on. Its events are pumped at the start of every frame:
// pointer (left mouse button or touch) and key events go to the event sink, closing
// asks the application to quit, losing focus or minimising pauses it.
#include <functional>
#include <string>

#include "platform/math/Vector2.h"

namespace Platform {

struct WindowEvents {
    // x, y in drawable pixels from the lower-left corner; pressed: the button is down.
    std::function<void(float x, float y, bool pressed)> Pointer;
    // SDL key code; pressed false on release (key repeats are left out).
    std::function<void(int keycode, bool pressed)> Key;
    // Every raw SDL event first (as const SDL_Event*); true keeps it from the game (the
    // debug console takes the pointer and keys while it has them).
    std::function<bool(const void* sdlEvent)> Raw;
};

class Window {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
    // Order of the FrameStart hook that pumps events (before input hooks of order 0).
    static constexpr int PumpOrder = -1000;

    // Opens the window (title empty: the application's display name; sizes 0: the
    // size set by SetSize, else 540 x 960) with its OpenGL 3.3 core context, and adds
    // the event hook. False, with an error line, when no window or no such context can
    // be made (run headless then).
    static bool Open(const std::string& title = "", int width = 0, int height = 0);
    // Shuts the OpenGL renderer down first when it runs.
    static void Close();
    static bool IsOpen();
    static bool HasGlContext();

    // Done by the FrameStart hook Open adds; callable directly (tests).
    static void PumpEvents();
    // Presents the drawn frame. The OpenGL renderer calls it at the end of its Render
    // hook: do not call it again when the renderer runs.
    static void Swap();
    static void SetEventSink(WindowEvents events);

    // Window size in window points; before Open it sets the size Open uses by default.
    static void SetSize(int width, int height);
    static int Width();
    static int Height();
    static int DrawableWidth();
    static int DrawableHeight();
    static void SetTitle(const std::string& title);
    static void SetVsync(bool on);
    static bool Vsync();

    // The SDL_Window* and SDL_GLContext for code that draws with its own library (the
    // debug console); nullptr when closed.
    static void* NativeWindow();
    static void* NativeGlContext();

    // Name of the display the window is on, from SDL ("" when closed).
    static std::string DisplayName();
    // The OpenGL renderer and version strings of the context ("" when closed).
    static std::string GlRenderer();
    static std::string GlVersion();

    // A window point (from the top-left) as drawable pixels from the lower-left corner
    // (the pixel's centre).
    static Vector2 ToPixels(float windowX, float windowY);
};

} // namespace Platform
