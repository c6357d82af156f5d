#pragma once
// Screen: the size of the game's drawing surface in pixels (the window, or the headless
// default 540 x 960), its pixel density and the safe area (the part not covered by the
// phone's notch and rounded corners; the whole screen on the desktop). Screen points
// are in pixels from the lower-left corner.
#include "platform/math/Rect.h"

namespace Platform {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static Rect SafeArea();

    // Set by the window (or a test); the safe area follows unless set on its own.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void ResetForTests();
};

} // namespace Platform
