#pragma once
// Application: process-wide services of the running game: pause, resume and quit
// notifications, the target frame rate, the editor flag, the headless flag, keeping the
// screen awake, the display name and opening an address in the system browser.
#include <functional>
#include <string>

#include "platform/events/Event.h"

namespace Platform {

class Application {
public:
    static Event<bool>& OnPause();   // true when the game goes to the background, false when it comes back
    static Event<>& OnQuit();        // once, before the process ends

    static void NotifyPause(bool paused);
    static void NotifyQuit();        // raises OnQuit once; later calls do nothing
    static bool IsPaused();
    static bool IsQuitting();

    static void RequestQuit();       // the frame loop ends after the current frame
    static bool QuitRequested();

    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();    // 60 by default; 0 or less means as fast as possible

    static void SetEditor(bool editor);
    static bool IsEditor();
    static void SetHeadless(bool headless);
    static bool IsHeadless();

    static void SetScreenNeverSleeps(bool neverSleeps);
    static bool ScreenNeverSleeps();

    static void SetDisplayName(const std::string& name);
    static const std::string& DisplayName();
    static const std::string& Version();

    // Opens an http or https address in the system browser. Any other address is refused
    // with an error line and false. Headless runs only log the address.
    static bool OpenUrl(const std::string& url);
    static bool IsWebAddress(const std::string& url);
    // Replaces the browser launcher (tests record the addresses instead).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void ResetForTests();
};

} // namespace Platform
