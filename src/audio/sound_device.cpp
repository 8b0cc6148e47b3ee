#include "audio/sound_device.h"

#include "audio/device_feed.h"
#include "common/log.h"
#include "common/stop_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

SDL_AudioDeviceID openDevice(uint32_t freq) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(freq);
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    // Background music needs no low latency, and every buffer costs a
    // wake-up of SDL's audio thread (60 to 140 us of CPU here, on top of the
    // decoding). 6144 frames (139 ms) cuts them by a third against 4096. A
    // volume change is heard once what is already queued has played: one
    // buffer on SDL's disk and dummy drivers, up to two through a sound
    // server (SDL's PulseAudio backend keeps one more buffer there), so
    // about 0.2 s at most; 8192 frames took that to 0.35 s.
    want.samples = kDeviceFrames;
    want.callback = fillDevice;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// SDL_InitSubSystem connects to the D-Bus session bus. With none (SSH, a bare
// X session, CI), libdbus autolaunches one: dbus-launch is forked from the
// whole game, which stalls the next frames, and the daemon outlives us. Audio
// needs no bus, so while SDL initialises an unset address points nowhere;
// SDL then gives D-Bus up for the rest of the process, and the variable is
// unset again. A bus libdbus would find by itself ($XDG_RUNTIME_DIR/bus) is
// left alone. Set and unset on the game's thread only, as the environment is
// not safe to change under other threads' reads.
class NoBusAutolaunch {
public:
    NoBusAutolaunch() : active_(std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !userBusExists()) {
        if (active_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~NoBusAutolaunch() {
        if (active_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    NoBusAutolaunch(const NoBusAutolaunch&) = delete;
    NoBusAutolaunch& operator=(const NoBusAutolaunch&) = delete;

    // For an SDL start given up on, which may still read it any time later.
    void keep() { active_ = false; }

private:
    static bool userBusExists() {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (runtimeDir == nullptr) return false;
        struct stat st {};
        const std::string socketPath = std::string(runtimeDir) + "/bus";
        return stat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
    }
    bool active_;
};

// One line, even if the engine logs from the main thread at the same moment.
void logLine(const char* text) {
    flockfile(stdout);
    logMessage(text);
    funlockfile(stdout);
}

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
        if (givenUp) return false;
        start = playing ? Start::Playing : Start::Failed;
        changed.notify_all();
        return playing;
    }
    void finish() {
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
    // Waits until `done` holds, at most until `deadline` and, if
    // `stopSignals`, no longer than a stop signal. Called with `lock` held.
    template <typename Done>
    bool waitFor(std::unique_lock<std::mutex>& lock, Clock::time_point deadline, bool stopSignals, Done done) {
        // The signal handler cannot notify: look at the flag now and then.
        constexpr std::chrono::milliseconds kSignalCheck{20};
        while (!done()) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline || (stopSignals && stopSignal() != 0)) return false;
            changed.wait_for(lock, std::min<Clock::duration>(deadline - now, kSignalCheck));
        }
        return true;
    }
};

// Notices that the open device is gone and reopens the default one, on the
// device thread, so the game's frames never wait on it. The streams stay in
// the mixer meanwhile, so the music goes on from where it stopped, at the
// volume last set.
//
// What SDL 2.26 does when the sound server goes away, measured here:
// - Its PulseAudio backend (which a PipeWire desktop also gets, through
//   pipewire-pulse), against PulseAudio 16.1 and pipewire-pulse 0.3.65: when
//   the server quits (or only `pipewire` does: wireplumber goes with it and
//   pipewire-pulse drops its clients), the device turns SDL_AUDIO_STOPPED
//   within 0.3 s and its callback is no longer called. Opening the default
//   device fails at once ("Could not connect to PulseAudio server") until the
//   server is back, and succeeds within 20 ms after that.
// - Its PipeWire backend (SDL_AUDIODRIVER=pipewire, or no pipewire-pulse):
//   the device stays SDL_AUDIO_PLAYING for good, but its callback stops.
//   Closing it takes 35 ms, opening fails within 40 ms while the server is
//   down and succeeds once it is back.
// So a device is lost when it says so or when its callback has not run for
// kStallLimit (buffers come every 0.14 s). SDL would also post
// SDL_AUDIODEVICEREMOVED, but only to an event loop that pumps SDL's events,
// and the game's loop is the engine's. A server frozen rather than gone
// (SIGSTOP) also stalls the callback; closing the device, or opening one,
// then blocks until the server runs again: the game gives up waiting for
// this thread then (see closeSoundDevice).
class Watcher {
public:
    Watcher(Link& link, uint32_t freq, SDL_AudioDeviceID device) : link_(link), freq_(freq), device_(device) {
        sawCallbacks(callbacksSoFar());
    }

    // Until the game asks for the close; returns the device then open, or 0.
    //
    // One outage logs two lines: the loss, and the first callback of a new
    // device. A new device that never calls back (SDL's PipeWire backend
    // with no sink to play to) is closed and reopened without more lines.
    SDL_AudioDeviceID watch() {
        bool outage = false;
        while (waitOrStop(kPollInterval)) {
            if (outage && callbacksSoFar() != callbacksAtOpen_) {
                logLine("The sound device is back; the music goes on");
                outage = false;
            }
            if (!deviceLost()) continue;
            if (!outage) {
                logLine("The sound device was lost; trying to reopen it every few seconds");
                countInStats(&QsAudioStats::deviceLosses);
                outage = true;
            }
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            if (!reopen()) break;
        }
        return device_;
    }

private:
    static constexpr std::chrono::milliseconds kPollInterval{250};
    static constexpr std::chrono::seconds kRetryInterval{2};
    static constexpr std::chrono::seconds kStallLimit{3};

    void sawCallbacks(uint64_t count) {
        callbacks_ = count;
        lastCallbackSeen_ = Clock::now();
    }

    bool deviceLost() {
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) return true;
        const uint64_t count = callbacksSoFar();
        if (count != callbacks_) sawCallbacks(count);
        return Clock::now() - lastCallbackSeen_ > kStallLimit;
    }

    // Waits `interval`; false if the game asked for the close meanwhile.
    bool waitOrStop(Clock::duration interval) {
        std::unique_lock<std::mutex> lock(link_.mutex);
        return !link_.changed.wait_for(lock, interval, [this] { return link_.stopping; });
    }

    // Tries at once, then every kRetryInterval; false if stopped first.
    bool reopen() {
        do {
            device_ = openDevice(freq_);
            if (device_ != 0) {
                callbacksAtOpen_ = callbacksSoFar();
                sawCallbacks(callbacksAtOpen_);
                SDL_PauseAudioDevice(device_, 0);
                return true;
            }
            countInStats(&QsAudioStats::failedReopens);
        } while (waitOrStop(kRetryInterval));
        return false;
    }

    Link& link_;
    const uint32_t freq_;
    SDL_AudioDeviceID device_;
    uint64_t callbacks_ = 0;  // as counted when last seen to change
    uint64_t callbacksAtOpen_ = 0;
    Clock::time_point lastCallbackSeen_;
};

// The device thread's whole life. It alone calls SDL's audio, from its
// start to its quit, so whichever call blocks, the game can leave it be.
void runDevice(const std::shared_ptr<Link>& link, uint32_t freq) {
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // SDL_Init succeeds even with no sound card; only the open tells.
    SDL_AudioDeviceID device = started ? openDevice(freq) : 0;
    if (link->reportStart(device != 0)) {
        SDL_PauseAudioDevice(device, 0);
        device = Watcher(*link, freq, device).watch();
    }
    // Closing waits for SDL's audio thread to end: no callback after it.
    if (device != 0) SDL_CloseAudioDevice(device);
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL keeps each thread's error message in thread-local storage that it
    // frees by itself only for threads it made.
    SDL_TLSCleanup();
    link->finish();
}

// The device thread of the last open, and what it shares with the game.
// Never destroyed, on purpose: a game that ends while that thread is stuck
// in SDL (or through exit(), which Xlib calls when the display goes, with no
// close at all) must neither join it nor have a joinable std::thread
// destroyed under it, which would abort the game.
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
        if (!deviceThread.link->finished) return false;
        lock.unlock();
        if (deviceThread.thread.joinable()) deviceThread.thread.join();
    }
    // Otherwise SDL swallows Ctrl-C and the game can't be interrupted.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    NoBusAutolaunch noBus;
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
    if (link->start == Link::Start::Playing) return true;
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
    if (!deviceThread.link || !deviceThread.thread.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(deviceThread.link->mutex);
        deviceThread.link->stopping = true;
        deviceThread.link->changed.notify_all();
    }
    joinOrLeave(Clock::now() + wait);
}
