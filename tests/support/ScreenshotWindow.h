#pragma once
// ScreenshotWindow: the real 540 x 960 window the screenshot tests draw in, with the OpenGL
// renderer started on it, and its closing.
class ScreenshotWindow {
public:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    // Opens the window with the title and starts the (not headless) renderer on it; false when
    // either fails.
    static bool Open(const char* title);
    // Closes the window and puts the renderer back to its start state.
    static void Close();
};
