#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t received = 0;
// A byte is written here on every stop signal, so that a wait that began
// just before the signal came still wakes at once.
int wakePipe[2] = {-1, -1};

void onStopSignal(int signal) {
    received = signal;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes the loop: the result does not matter.
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    }
}

}  // namespace

void watchStopSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in poll() ends at once and the loop sees it.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal() { return received; }

int stopSignalWakeFd() { return wakePipe[0]; }
