/*
 * Runs the game from start to exit code: it checks the options, starts the engine, loads the
 * scene, drives the frame loop and shuts down in order. Run picks one of two loops that share the
 * end test in ReachedEnd: the headless one advances by a fixed step, the windowed one by measured
 * time. Both return to Run, so the quit-time saves and the shutdown happen even when a screenshot
 * fails.
 */
#include "app/GameHost.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "app/showcases/ShowcaseScenes.h"
#include "core/maps/MapDescriptionReader.h"
#include "core/session/WorldTimeService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/StopSignals.h"
#include "platform/time/Time.h"

using namespace Platform;

GameHost::GameHost(AppOptions options) : _options(std::move(options)) {}

// Asked before each frame, so a limit of 0 runs none. Negative limits are off, and with both
// limits set the first one reached ends the run.
bool GameHost::ReachedEnd(int64_t frames, double seconds) const {
    if (Application::QuitRequested() || StopSignals::Received() != 0) return true;
    if (_options.Frames >= 0 && frames >= _options.Frames) return true;
    if (_options.Seconds >= 0 && seconds >= _options.Seconds) return true;
    return false;
}

bool GameHost::HasReadableMap() const {
    // The folder comes from the same function the scene builder uses, so the check covers the maps
    // that will be loaded.
    const std::string folder = GameScene::MapsFolder(_options.DataDirectory, ShowcaseScenes::Find(_options.Showcase));
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || MapDescriptionReader::ReadFolder(folder).empty()) {
        Log::Error("No map can be read from " + folder + "; the game cannot start (give the data folder with --data DIR)");
        return false;
    }
    return true;
}

std::string GameHost::ShowcaseStorePath(const std::string& name) {
    // For the name "blade" this gives showcase-blade.db in the folder of the default store.
    const std::filesystem::path player(SettingsStore::DefaultPath());
    return (player.parent_path() / ("showcase-" + name + ".db")).string();
}

// Returns 2 for a refused world-time option, 1 when no map can be read or a requested screenshot
// cannot be made, otherwise 0.
int GameHost::Run() {
    // What can be refused is checked before anything is opened.
    if (!_options.WorldTimeHost.empty() && !WorldTimeService::SetHost(_options.WorldTimeHost)) return 2;
    if (!_options.WorldTimeTimeout.empty() && !WorldTimeService::SetTimeoutSeconds(_options.WorldTimeTimeout)) return 2;
    if (!HasReadableMap()) return 1;
    // SIGTERM and Ctrl-C end either loop like the window's close, with the quit-time saves.
    StopSignals::Install();
    EngineSettings settings;
    settings.Headless = _options.Headless;
    settings.Editor = _options.Editor;
    settings.StorePath = _options.StorePath;
    const ShowcaseScene* showcase = _options.Showcase.empty() ? nullptr : ShowcaseScenes::Find(_options.Showcase);
    // A demonstration never changes the player's progress: without --store a showcase has a
    // store of its own beside the player's.
    if (showcase != nullptr && settings.StorePath.empty()) settings.StorePath = ShowcaseStorePath(showcase->Name);
    settings.LogPath = _options.LogPath;
    settings.Width = _options.Width;
    settings.Height = _options.Height;
    EngineRuntime::Start(settings);
    // Start falls back to headless when no window opens, and the headless loop writes no image, so
    // the run ends here rather than finishing without its screenshot.
    if (!_options.Headless && !EngineRuntime::HasWindow() && !_options.ScreenshotPath.empty()) {
        Log::Error("A screenshot needs a window");
        EngineRuntime::Stop();
        return 1;
    }
    // Registers the scene builder with its data folder, so it must come before the load.
    GameScene::Register(_options.DataDirectory, _options.RemoteValuesPath, showcase);
    Scene::Load();

    // Declared at this level so that the script outlives the loop below. An unreadable script is
    // logged and the game runs on without it.
    ScriptedInput script;
    if (!_options.InputScript.empty()) {
        if (script.LoadFile(_options.InputScript))
            script.Play();
        else
            Log::Error("The input script could not be read: " + _options.InputScript);
    }

    // Asks for the actual window, not the option, because opening it may have failed.
    const int code = EngineRuntime::HasWindow() ? RunWindowed() : RunHeadless();
    if (const int signal = StopSignals::Received())
        Log::Info(std::string("Stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "; saving as on quit");
    // The order matters: quit is announced while the store is open and the handler that Start
    // subscribed can still flush it. The scene goes next, then the marketing facade, and the
    // engine services last.
    Application::NotifyQuit();
    Scene::Clear();
    GameScene::Shutdown();
    EngineRuntime::Stop();
    return code;
}

int GameHost::RunHeadless() {
    constexpr int FramesPerSecond = 60;
    const double step = 1.0 / FramesPerSecond;
    int64_t frames = 0;
    // Counted in whole frames: --seconds 5 is 300 frames, not one more from summed rounding.
    while (!ReachedEnd(frames, static_cast<double>(frames) / FramesPerSecond)) {
        // No sleep here: frames run as fast as they can, each advancing the game by 1/60 s.
        FrameLoop::RunFrame(step);
        ++frames;
    }
    Log::Info("Headless run finished after " + std::to_string(frames) + " frames");
    return 0;
}

int GameHost::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    // A slow frame takes at most three physics steps; beyond them the game slows instead.
    FrameLoop::LimitCatchUp(3);
    int64_t frames = 0;
    double seconds = 0.0;
    auto last = Clock::now();
    while (!ReachedEnd(frames, seconds)) {
        const auto now = Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame and frames after a stall count as one normal frame.
        if (frames == 0 || delta > 0.25) delta = 1.0 / 60.0;
        FrameLoop::RunFrame(delta);
        ++frames;
        // Adds the adjusted delta, so a two-second stall uses up only 1/60 s of the --seconds
        // limit.
        seconds += delta;
        const int fps = Application::TargetFrameRate();
        if (fps > 0) {
            // The target counts from the start of the frame, so only the unused part is slept: at
            // 60 frames per second, a frame that took 10 ms waits about 6.7 ms. A rate of zero or
            // less means no wait.
            const auto target = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < target) std::this_thread::sleep_until(target);
        }
    }
    // Captured after the last frame but before Run closes the renderer and the window.
    if (!_options.ScreenshotPath.empty()) {
        if (!Renderer::CaptureScreenshot(_options.ScreenshotPath)) return 1;
        Log::Info("Screenshot written to " + _options.ScreenshotPath);
    }
    return 0;
}
