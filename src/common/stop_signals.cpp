#include "common/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <pthread.h>

namespace {

volatile std::sig_atomic_t received = 0;
// A byte is written here on every stop signal, so that a wait that began
// just before the signal came still wakes at once.
int wakePipe[2] = {-1, -1};

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
    for (const int signal : StopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void leaveStopSignalsToMainThread() {
    sigset_t stop;
    sigemptyset(&stop);
    for (const int signal : StopSignals) {
        sigaddset(&stop, signal);
    }
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

int stopSignal() { return received; }

int stopSignalWakeFd() { return wakePipe[0]; }
