#include "app/stop_signal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) {
    if (stopSignal != 0) {
        // Asked twice: whatever holds the first request up, the player wants out now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

}  // namespace

void installStopHandlers() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool stopRequested() {
    return stopSignal != 0;
}

int stopExitStatus() {
    return stopSignal == 0 ? 0 : 128 + stopSignal;
}

}  // namespace app
