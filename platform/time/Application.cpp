/*
 * Holds the process-wide flags and settings in one state object and raises the pause and quit
 * events when the matching flag changes. Requesting a quit only sets a flag to be polled;
 * NotifyQuit is the separate step that tells the listeners. Opening an address checks it first,
 * then hands it to the replacement opener, the log or the system browser, in that order.
 */
#include "platform/time/Application.h"

#include <spawn.h>
#include <cerrno>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/log/Log.h"

// Declared outside the namespace, since inside it the name would mean a different variable.
extern char** environ;

namespace Platform {
namespace {

struct AppState {
    bool Paused = false;
    bool Quitting = false;
    bool QuitRequested = false;
    int TargetFrameRate = 60;
    bool Editor = false;
    bool Headless = false;
    bool NeverSleeps = false;
    std::string DisplayName = "Number Drop";
    std::function<bool(const std::string&)> Opener;
};

AppState& S() {
    static AppState state;
    return state;
}

// True means that the launcher was started, not that a page was opened.
bool LaunchBrowser(const std::string& url) {
    // No shell: the address is one argument of xdg-open.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Cannot start xdg-open to open " + url);
        return false;
    }
    // xdg-open hands the address to the browser and exits; wait for it off the main loop so
    // it does not linger as a zombie until the game quits.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so it is repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

Event<bool>& Application::OnPause() {
    static Event<bool> e;
    return e;
}

Event<>& Application::OnQuit() {
    static Event<> e;
    return e;
}

void Application::NotifyPause(bool paused) {
    if (S().Paused == paused) return;
    // Set before raising, so listeners that ask IsPaused see the new value.
    S().Paused = paused;
    OnPause().Raise(paused);
}

void Application::NotifyQuit() {
    if (S().Quitting) return;
    // Set before raising, so a listener that calls NotifyQuit again does not start a second round.
    S().Quitting = true;
    OnQuit().Raise();
}

bool Application::IsPaused() { return S().Paused; }
bool Application::IsQuitting() { return S().Quitting; }
void Application::RequestQuit() { S().QuitRequested = true; }
bool Application::QuitRequested() { return S().QuitRequested; }
void Application::SetTargetFrameRate(int fps) { S().TargetFrameRate = fps; }
int Application::TargetFrameRate() { return S().TargetFrameRate; }
void Application::SetEditor(bool editor) { S().Editor = editor; }
bool Application::IsEditor() { return S().Editor; }
void Application::SetHeadless(bool headless) { S().Headless = headless; }
bool Application::IsHeadless() { return S().Headless; }
void Application::SetScreenNeverSleeps(bool neverSleeps) { S().NeverSleeps = neverSleeps; }
bool Application::ScreenNeverSleeps() { return S().NeverSleeps; }
void Application::SetDisplayName(const std::string& name) { S().DisplayName = name; }
const std::string& Application::DisplayName() { return S().DisplayName; }

const std::string& Application::Version() {
    static const std::string version = "1.0.0";
    return version;
}

bool Application::IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    // Control characters and spaces have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refused to open an address that is not http or https: " + url);
        return false;
    }
    // Comes before the headless test, so a replacement opener gets the address in headless runs as
    // well.
    if (S().Opener) return S().Opener(url);
    if (S().Headless) {
        Log::Info("Open address: " + url);
        return true;
    }
    return LaunchBrowser(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { S().Opener = std::move(opener); }

void Application::ResetForTests() {
    // This also drops the replacement opener; the listeners live outside the state and are cleared
    // separately.
    S() = AppState{};
    OnPause().Clear();
    OnQuit().Clear();
}

} // namespace Platform
