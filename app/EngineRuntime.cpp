#include "app/EngineRuntime.h"

#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

struct RuntimeState {
    bool Started = false;
    std::vector<uint64_t> Hooks;
    uint64_t PauseSubscription = 0;
    uint64_t QuitSubscription = 0;
};

RuntimeState& R() {
    static RuntimeState state;
    return state;
}

} // namespace

void EngineRuntime::Start(const EngineSettings& settings) {
    RuntimeState& r = R();
    if (r.Started) return;
    r.Started = true;
    if (!settings.LogPath.empty()) Log::SetFile(settings.LogPath);
    Application::SetEditor(settings.Editor);
    Application::SetHeadless(settings.Headless);
    Time::UseSimulatedClock(settings.Headless);

    SettingsStore::Open(settings.StorePath.empty() ? SettingsStore::DefaultPath() : settings.StorePath);

    r.Hooks.push_back(FrameLoop::AddHook(LoopPhase::FrameStart, 0, [] { HttpClient::Poll(); }));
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
    SettingsStore::Close();
    r.Started = false;
}

bool EngineRuntime::IsStarted() { return R().Started; }
