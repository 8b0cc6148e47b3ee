#include "audio/sound_device.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/device_watcher.h"
#include "audio/output_device.h"
#include "audio/session_bus_guard.h"
#include "common/stop_signals.h"

namespace {

using Clock = std::chrono::steady_clock;

// The signal handler cannot notify: a wait that ends on a stop signal looks
// at the flag this often.
constexpr std::chrono::milliseconds SignalCheck{20};

// What the game's thread and the device thread share. Both hold it, so a
// thread the game no longer waits for still has it when SDL answers at last.
struct Link {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;   // the first try is over
    bool playing = false;   // ... and a device plays
    bool gaveUp = false;    // the game stopped waiting for the first try
    bool stopping = false;  // the game asked the thread to close the device
    bool finished = false;  // SDL's audio is closed: nothing of it left running

    // Whether the game, still waiting, heard that the device plays.
    bool reportStart(bool devicePlays) {
        const std::lock_guard<std::mutex> lock(mutex);
        started = true;
        playing = devicePlays;
        changed.notify_all();
        return devicePlays && !gaveUp;
    }
    void finish() {
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        changed.notify_all();
    }
    // Waits `interval`; false if the game asked for the close meanwhile.
    bool waitOrStop(Clock::duration interval) {
        std::unique_lock<std::mutex> lock(mutex);
        return !changed.wait_for(lock, interval, [this] { return stopping; });
    }
    // Waits until `done` holds, at most until `deadline` and, if
    // `stopSignals`, no longer than a stop signal.
    template <typename Done>
    bool waitFor(Clock::time_point deadline, bool stopSignals, Done done) {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done()) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline || (stopSignals && stopSignal() != 0)) {
                return false;
            }
            changed.wait_for(lock, std::min<Clock::duration>(deadline - now, SignalCheck));
        }
        return true;
    }
    bool hasFinished() {
        const std::lock_guard<std::mutex> lock(mutex);
        return finished;
    }
};

// The device thread's whole life. It alone calls SDL's audio, from its
// start to its quit, so whichever call blocks, the game can leave it be.
void runDevice(const std::shared_ptr<Link>& link, uint32_t freq) {
    SDL_AudioDeviceID device = openOutputDevice(freq, false);
    link->reportStart(device != 0);
    device = watchDevice(device, freq, [&link](Clock::duration interval) { return link->waitOrStop(interval); });
    if (device != 0) {
        closeOutputDevice(device);
    }
    // SDL keeps each thread's error message in thread-local storage that it
    // frees by itself only for threads it made.
    SDL_TLSCleanup();
    link->finish();
}

// The device thread of the last open, and what it shares with the game.
// Never destroyed, on purpose: the game may end with that thread still
// running (stuck in SDL, or never asked to close), and a joinable
// std::thread destroyed at exit would abort it. `mutex` guards the two
// members: the stop watcher reads `link` from a thread of its own.
struct DeviceThread {
    std::mutex mutex;
    std::shared_ptr<Link> link;
    std::thread thread;
};
DeviceThread& deviceThread = *new DeviceThread;

std::shared_ptr<Link> currentLink() {
    const std::lock_guard<std::mutex> lock(deviceThread.mutex);
    return deviceThread.link;
}

// For a stop the main thread cannot see to (stop_signals.h): the device is
// closed from the stop watcher's thread, as far as the sound server lets it.
void closeBeforeForcedStop() {
    if (const std::shared_ptr<Link> link = currentLink()) {
        link->stop();
        link->waitFor(Clock::now() + ForcedStopReleaseLimit, false, [&] { return link->finished; });
    }
}

// Joins the thread if it ends by `deadline`; else leaves it to end alone.
void joinOrLeave(const std::shared_ptr<Link>& link, Clock::time_point deadline) {
    const bool ended = link->waitFor(deadline, false, [&] { return link->finished; });
    const std::lock_guard<std::mutex> lock(deviceThread.mutex);
    if (ended) {
        deviceThread.thread.join();  // it only returns from its function now
    } else {
        deviceThread.thread.detach();
    }
}

}  // namespace

DeviceStart openSoundDevice(uint32_t freq, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    std::unique_lock<std::mutex> threadLock(deviceThread.mutex);
    if (deviceThread.link) {
        // One left behind must be out of SDL before SDL starts again.
        if (!deviceThread.link->hasFinished()) {
            return DeviceStart::Refused;
        }
        if (deviceThread.thread.joinable()) {
            deviceThread.thread.join();
        }
    }
    // Otherwise SDL swallows Ctrl-C and the game can't be interrupted.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SessionBusGuard noBus;
    auto link = std::make_shared<Link>();
    deviceThread.link = link;
    deviceThread.thread = std::thread([link, freq] {
        // A name that says whose it is, beside the game's one thread. SDL
        // names its own threads (SDLAudioP<n>, PulseHotplug); it has no hint
        // to rename them.
        pthread_setname_np(pthread_self(), "audio-device");
        leaveStopSignalsToMainThread();
        runDevice(link, freq);
    });
    threadLock.unlock();
    releaseOnForcedStop(closeBeforeForcedStop);
    link->waitFor(deadline, true, [&] { return link->started; });
    const std::lock_guard<std::mutex> lock(link->mutex);
    if (!link->started) {
        link->gaveUp = true;
        // SDL has not answered: it may read the address any time later.
        noBus.keep();
    }
    return link->playing ? DeviceStart::Playing : DeviceStart::Trying;
}

void closeSoundDevice(std::chrono::milliseconds wait) {
    const std::shared_ptr<Link> link = currentLink();
    {
        const std::lock_guard<std::mutex> lock(deviceThread.mutex);
        if (!link || !deviceThread.thread.joinable()) {
            return;
        }
    }
    link->stop();
    joinOrLeave(link, Clock::now() + wait);
    releaseOnForcedStop(nullptr);
}
