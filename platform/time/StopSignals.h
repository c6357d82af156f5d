#pragma once
// StopSignals: SIGTERM and SIGINT (Ctrl-C) as a request to end the game the ordinary way. The
// handler only notes the signal; the frame loop sees it at the end of the frame and the game
// quits as it does from the window's close (quit-time saves, store flushed, usual status).
namespace Platform {

class StopSignals {
public:
    // Installs the handlers (once; later calls do nothing).
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
    // Forgets a received signal (tests).
    static void Reset();
};

} // namespace Platform
