#pragma once
// UiTestSetup: the interface tests' scene: an empty scene on the simulated clock from time
// zero, a 1080 x 1920 screen and a fresh event system, screen-space canvases at that reference
// size (one canvas unit is one screen pixel), frame stepping, and a rectangle check.
#include "platform/math/Rect.h"

namespace Platform {
class Canvas;
}

class UiTestSetup {
public:
    static constexpr int ScreenWidth = 1080;
    static constexpr int ScreenHeight = 1920;
    static constexpr double FrameSeconds = 1.0 / 60.0;

    // The clean scene, clock, frame loop, screen and event system.
    static void Begin();
    // Clears the scene, the event system and the screen.
    static void End();
    // A screen-space canvas with the 1080 x 1920 reference resolution.
    static Platform::Canvas* MakeCanvas(const char* name = "Canvas", int sortOrder = 0);
    // Frames of the given length (game time moves by seconds x time scale each).
    static void Frames(int count, double seconds = FrameSeconds);
    // Each edge of the rectangle within tolerance of the expected one (a test expectation).
    static void ExpectRectNear(const Platform::Rect& actual, const Platform::Rect& expected, float tolerance = 0.01f);
};
