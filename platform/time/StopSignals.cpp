/*
 * Records the latest SIGTERM or SIGINT in a flag that the program polls, as little else is allowed
 * inside a signal handler.
 */
#include "platform/time/StopSignals.h"

#include <csignal>

namespace Platform {
namespace {

volatile std::sig_atomic_t g_received = 0;
bool g_installed = false;

extern "C" void NoteStopSignal(int signal) { g_received = signal; }

} // namespace

void StopSignals::Install() {
    if (g_installed) return;
    g_installed = true;
    struct sigaction action {};
    action.sa_handler = &NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that support it resume after the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignals::Received() { return static_cast<int>(g_received); }

void StopSignals::Reset() { g_received = 0; }

} // namespace Platform
