#include "platform/system/stop_signals.h"

#include <signal.h>

namespace lr {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t received = 0;
struct sigaction previous[3];

extern "C" void OnStopSignal(int signal) {
    if (received == 0) received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep file writes and waits elsewhere free of EINTR surprises.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    // Once a stop was asked the process is on its way out: the handlers stay, so that a second
    // signal cannot kill it while it saves, reports and tears down.
    if (received != 0) return;
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
}

int StopSignals::Received() const {
    return received;
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace lr
