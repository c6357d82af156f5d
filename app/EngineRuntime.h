#pragma once
// EngineRuntime: starts the engine services in their order and hooks them into the frame
// loop (web replies polled at the start of a frame, the settings store written at its end
// and at pause and quit), and shuts them down again. The executable and the end-to-end
// tests start the game through it, so both run the very same wiring.
#include <cstdint>
#include <string>

struct EngineSettings {
    bool Headless = true;       // false: open the window (falls back to headless when it cannot)
    int Width = 540;
    int Height = 960;
    bool Editor = false;
    std::string StorePath;  // empty: the user's data directory
    std::string LogPath;
};

class EngineRuntime {
public:
    static void Start(const EngineSettings& settings);
    static void Stop();
    static bool IsStarted();
    // True when a window with its OpenGL context is open.
    static bool HasWindow();
};
