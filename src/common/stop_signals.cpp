#include "common/stop_signals.h"

#include <csignal>
#include <pthread.h>

namespace {

volatile std::sig_atomic_t received = 0;

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onStopSignal(int signal) { received = signal; }

}  // namespace

void watchStopSignals() {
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
