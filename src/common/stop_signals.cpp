#include "common/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "common/exit_status.h"

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so the handler may exchange it: two signals sent together can
// run their handlers nested, one inside the other.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);
// A byte is written here on every stop signal, so that a wait that began
// just before the signal came still wakes at once.
int wakePipe[2] = {-1, -1};
// Posted by the handler (sem_post may be called there); the stop watcher
// waits on it.
sem_t signalled;
std::atomic<void (*)()> forcedStopRelease{nullptr};

void setStopAction(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : StopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void onStopSignal(int signal) {
    // The next stop signal, whichever, gets the default action: the end.
    setStopAction(SIG_DFL, 0);
    int none = 0;
    if (!received.compare_exchange_strong(none, signal)) {
        // This is the second, come before the first was handled: it ends
        // the game once this handler returns, which unblocks it.
        raise(signal);
        return;
    }
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes the loop: the result does not matter.
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    }
    sem_post(&signalled);
}

// The main thread may be stuck where no signal gets it out: Xlib retries a
// write the signal interrupted, and a frozen X server never reads it.
void watchForStuckStop() {
    while (sem_wait(&signalled) != 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(StopGrace);
    if (void (*release)() = forcedStopRelease.load()) {
        release();
    }
    std::_Exit(ExitStatusSignalBase + received);
}

}  // namespace

void watchStopSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    sem_init(&signalled, 0, 0);
    std::signal(SIGPIPE, SIG_IGN);
    // Started before the handlers, so that no signal finds it missing, and
    // with the stop signals blocked from its first instruction on.
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, nullptr, &previous);
    leaveStopSignalsToMainThread();
    std::thread([] {
        pthread_setname_np(pthread_self(), "stop-watcher");
        watchForStuckStop();
    }).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // No SA_RESTART: a wait in poll() ends at once and the loop sees it.
    setStopAction(onStopSignal, 0);
}

int stopSignal() { return received; }

int stopSignalWakeFd() { return wakePipe[0]; }

void releaseOnForcedStop(void (*release)()) { forcedStopRelease = release; }

void leaveStopSignalsToMainThread() {
    sigset_t stop;
    sigemptyset(&stop);
    for (const int signal : StopSignals) {
        sigaddset(&stop, signal);
    }
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}
