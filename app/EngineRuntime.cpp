#include "app/EngineRuntime.h"

#include <SDL2/SDL.h>

#include <vector>

#include "app/SdlKeyMap.h"
#include "platform/audio/Audio.h"
#include "platform/debug/DebugConsole.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace {

struct RuntimeState {
    bool Started = false;
    bool Window = false;
    std::vector<uint64_t> Hooks;
    uint64_t PauseSubscription = 0;
    uint64_t QuitSubscription = 0;
};

RuntimeState& R() {
    static RuntimeState state;
    return state;
}

void OpenWindow(const EngineSettings& settings) {
    Window::SetSize(settings.Width, settings.Height);
    if (!Window::Open(Application::DisplayName(), settings.Width, settings.Height)) {
        Log::Error("No window could be opened; running without one");
        return;
    }
    R().Window = true;
    WindowEvents events;
    events.Pointer = [](float x, float y, bool pressed) { Input::FeedPointer(x, y, pressed); };
    events.Key = [](int keycode, bool pressed) {
        const Key key = SdlKeyMap::ToKey(keycode);
        if (key == Key::None) return;
        if (pressed && (key == Key::BackQuote || key == Key::F1)) DebugConsole::Toggle();
        Input::FeedKey(key, pressed);
    };
    // The console sees raw events first and keeps those it uses while it is shown.
    events.Raw = [](const void* e) { return DebugConsole::IsVisible() && DebugConsole::ProcessEvent(e); };
    Window::SetEventSink(std::move(events));
    DebugConsole::Init(Window::NativeWindow(), Window::NativeGlContext());
}

} // namespace

void EngineRuntime::Start(const EngineSettings& settings) {
    RuntimeState& r = R();
    if (r.Started) return;
    r.Started = true;
    if (!settings.LogPath.empty()) Log::SetFile(settings.LogPath);
    // SDL would turn SIGTERM and Ctrl-C into a quit event that a headless run never reads; the
    // executable handles them itself (StopSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Application::SetEditor(settings.Editor);
    Application::SetScreenNeverSleeps(true);

    SettingsStore::Open(settings.StorePath.empty() ? SettingsStore::DefaultPath() : settings.StorePath);

    if (!settings.Headless) OpenWindow(settings);
    const bool headless = !r.Window;
    Application::SetHeadless(headless);
    Time::UseSimulatedClock(headless);
    if (headless) Screen::SetSize(settings.Width, settings.Height);
    Renderer::Init(headless);
    Audio::Init(headless);

    Input::Install();
    Physics::Install();
    Tweens::Install();
    Routines::Install();

    r.Hooks.push_back(FrameLoop::AddHook(LoopPhase::FrameStart, 0, [] { HttpClient::Poll(); }));
    // The interface sees the pointer after the input service has read it (order 0) and before
    // it processes its events (order 100); taps on colliders skip what the interface covers.
    r.Hooks.push_back(FrameLoop::AddHook(LoopPhase::FrameStart, 50, [] {
        UiEventSystem::SetPointer(Input::PointerPosition(), Input::GetPointerHeld());
    }));
    Physics::SetPointerBlockedQuery([] { return UiEventSystem::BlocksPointer(); });
    r.Hooks.push_back(FrameLoop::AddHook(LoopPhase::EndOfFrame, 1000, [] { SettingsStore::Flush(); }));
    // Progress is written at the moment it changes; the platform makes sure it reaches the
    // disk when the game goes to the background or ends.
    r.PauseSubscription = Application::OnPause().Subscribe([](bool paused) {
        if (paused) SettingsStore::Flush();
    });
    r.QuitSubscription = Application::OnQuit().Subscribe([] { SettingsStore::Flush(); });
}

void EngineRuntime::Stop() {
    RuntimeState& r = R();
    if (!r.Started) return;
    for (uint64_t id : r.Hooks) FrameLoop::RemoveHook(id);
    r.Hooks.clear();
    Application::OnPause().Unsubscribe(r.PauseSubscription);
    Application::OnQuit().Unsubscribe(r.QuitSubscription);
    HttpClient::Shutdown();
    DebugConsole::Shutdown();
    Audio::Shutdown();
    Renderer::Shutdown();
    if (r.Window) Window::Close();
    r.Window = false;
    SettingsStore::Close();
    r.Started = false;
}

bool EngineRuntime::IsStarted() { return R().Started; }
bool EngineRuntime::HasWindow() { return R().Window; }
