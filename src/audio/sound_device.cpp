#include "audio/sound_device.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/device_format.h"
#include "audio/device_watcher.h"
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
    enum class Start { Pending, Playing, Failed };
    std::mutex mutex;
    std::condition_variable changed;
    Start start = Start::Pending;
    bool givenUp = false;   // the game waits for this thread no more
    bool stopping = false;  // the game asked it to close the device
    bool finished = false;  // SDL's audio is closed: nothing of it left running

    // Tells the waiting game how the start went; false if it should not
    // go on (it failed, or nobody waits for it any more).
    bool reportStart(bool playing) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (givenUp) {
            return false;
        }
        start = playing ? Start::Playing : Start::Failed;
        changed.notify_all();
        return playing;
    }
    void finish() {
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
    // Waits `interval`; false if the game asked for the close meanwhile.
    bool waitOrStop(Clock::duration interval) {
        std::unique_lock<std::mutex> lock(mutex);
        return !changed.wait_for(lock, interval, [this] { return stopping; });
    }
    // Waits until `done` holds, at most until `deadline` and, if
    // `stopSignals`, no longer than a stop signal. Called with `lock` held.
    template <typename Done>
    bool waitFor(std::unique_lock<std::mutex>& lock, Clock::time_point deadline, bool stopSignals, Done done) {
        while (!done()) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline || (stopSignals && stopSignal() != 0)) {
                return false;
            }
            changed.wait_for(lock, std::min<Clock::duration>(deadline - now, SignalCheck));
        }
        return true;
    }
};

// The device thread's whole life. It alone calls SDL's audio, from its
// start to its quit, so whichever call blocks, the game can leave it be.
void runDevice(const std::shared_ptr<Link>& link, uint32_t freq) {
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // SDL_Init succeeds even with no sound card; only the open tells.
    SDL_AudioDeviceID device = started ? openOutputDevice(freq) : 0;
    if (link->reportStart(device != 0)) {
        SDL_PauseAudioDevice(device, 0);
        device = watchDevice(device, freq, [&link](Clock::duration interval) { return link->waitOrStop(interval); });
    }
    // Closing waits for SDL's audio thread to end: no callback after it.
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // SDL keeps each thread's error message in thread-local storage that it
    // frees by itself only for threads it made.
    SDL_TLSCleanup();
    link->finish();
}

// The device thread of the last open, and what it shares with the game.
// Never destroyed, on purpose: the game may end with that thread still
// running (stuck in SDL, or never asked to close), and a joinable
// std::thread destroyed at exit would abort it.
struct DeviceThread {
    std::shared_ptr<Link> link;
    std::thread thread;
};
DeviceThread& deviceThread = *new DeviceThread;

// Joins the thread if it ends by `deadline`; else leaves it to end alone.
void joinOrLeave(Clock::time_point deadline) {
    Link& link = *deviceThread.link;
    std::unique_lock<std::mutex> lock(link.mutex);
    if (!link.waitFor(lock, deadline, false, [&] { return link.finished; })) {
        link.givenUp = true;
        deviceThread.thread.detach();
        return;
    }
    lock.unlock();
    deviceThread.thread.join();  // it only returns from its function now
}

}  // namespace

bool openSoundDevice(uint32_t freq, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    if (deviceThread.link) {
        // One left behind must be out of SDL before SDL starts again.
        std::unique_lock<std::mutex> lock(deviceThread.link->mutex);
        if (!deviceThread.link->finished) {
            return false;
        }
        lock.unlock();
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
    std::unique_lock<std::mutex> lock(link->mutex);
    link->waitFor(lock, deadline, true, [&] { return link->start != Link::Start::Pending; });
    if (link->start == Link::Start::Playing) {
        return true;
    }
    if (link->start == Link::Start::Pending) {
        // SDL has not answered: the thread undoes its start when it does.
        link->givenUp = true;
        noBus.keep();
        deviceThread.thread.detach();
        return false;
    }
    lock.unlock();
    // A failed start quits SDL's audio at once; within the same bound all the same.
    joinOrLeave(deadline);
    return false;
}

void closeSoundDevice(std::chrono::milliseconds wait) {
    if (!deviceThread.link || !deviceThread.thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(deviceThread.link->mutex);
        deviceThread.link->stopping = true;
        deviceThread.link->changed.notify_all();
    }
    joinOrLeave(Clock::now() + wait);
}
