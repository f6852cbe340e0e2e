/*
 * The handler only records the first signal in a flag; the program reads it through received() and
 * exitStatus() outside signal context, after install() has cleared it.
 */
#include "engine/system/StopSignals.h"

#include <csignal>

namespace engine {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalExitBase = 128;

volatile std::sig_atomic_t gReceived = 0;

void onStopSignal(int signal) {
    if (gReceived == 0) {
        gReceived = signal;
    }
}

} // namespace

void StopSignals::install() {
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

int StopSignals::received() {
    return gReceived;
}

int StopSignals::exitStatus() {
    // SIGTERM is 15, so it gives 128 + 15 = 143.
    return gReceived == 0 ? 0 : kSignalExitBase + gReceived;
}

} // namespace engine
