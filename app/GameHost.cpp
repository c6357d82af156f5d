#include "app/GameHost.h"

#include "app/EngineRuntime.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

using namespace Platform;

GameHost::GameHost(AppOptions options) : _options(std::move(options)) {}

bool GameHost::ReachedEnd(int64_t frames, double seconds) const {
    if (Application::QuitRequested()) return true;
    if (_options.Frames >= 0 && frames >= _options.Frames) return true;
    if (_options.Seconds >= 0 && seconds >= _options.Seconds) return true;
    return false;
}

int GameHost::Run() {
    EngineSettings settings;
    settings.Headless = _options.Headless;
    settings.Editor = _options.Editor;
    settings.StorePath = _options.StorePath;
    settings.LogPath = _options.LogPath;
    EngineRuntime::Start(settings);
    Scene::Load();
    const int code = _options.Headless ? RunHeadless() : RunWindowed();
    Application::NotifyQuit();
    Scene::Clear();
    EngineRuntime::Stop();
    return code;
}

int GameHost::RunHeadless() {
    const double step = 1.0 / 60.0;
    int64_t frames = 0;
    double seconds = 0.0;
    while (!ReachedEnd(frames, seconds)) {
        FrameLoop::RunFrame(step);
        ++frames;
        seconds += step;
    }
    Log::Info("Headless run finished after " + std::to_string(frames) + " frames");
    return 0;
}

int GameHost::RunWindowed() {
    Log::Error("The windowed mode is not ready yet; run with --headless");
    return 1;
}
