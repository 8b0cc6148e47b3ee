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
// StallLimit (buffers come every 0.14 s). Each new try starts SDL's audio
// afresh, so that a sound server that came up since (or went away) is what
// SDL picks. SDL would also post
// SDL_AUDIODEVICEREMOVED, but only to an event loop that pumps SDL's events,
// and the game's loop is the engine's. A server frozen rather than gone
// (SIGSTOP) also stalls the callback; closing the device, or opening one,
// then blocks until the server runs again: the game gives up waiting for
// the device thread then (see closeSoundDevice).
#include "audio/device_watcher.h"

#include <cstdio>

#include "audio/output_device.h"
#include "common/log.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds PollInterval{250};
constexpr std::chrono::seconds RetryInterval{2};
constexpr std::chrono::seconds StallLimit{3};

// One line, even if the engine logs from the main thread at the same moment.
void logLine(const char* text) {
    flockfile(stdout);
    logMessage(text);
    funlockfile(stdout);
}

uint64_t callbacksSoFar() { return deviceCounters().callbacks; }

class Watcher {
public:
    Watcher(const WaitOrStop& waitOrStop, uint32_t freq, SDL_AudioDeviceID device)
        : waitOrStop(waitOrStop), freq(freq), device(device) {
        if (device != 0) {
            opened();
        }
    }

    SDL_AudioDeviceID watch() {
        while (waitOrStop(device != 0 ? PollInterval : RetryInterval)) {
            if (device == 0) {
                tryToOpen();
                continue;
            }
            if (outage && callbacksSoFar() != callbacksAtOpen) {
                logLine("The sound device is back; the music goes on");
                outage = false;
            }
            if (deviceLost()) {
                if (!outage) {
                    logLine("The sound device was lost; trying to reopen it every few seconds");
                    ++deviceCounters().losses;
                    outage = true;
                }
                closeOutputDevice(device);
                device = 0;
                tryToOpen();  // at once: a server that restarts is back within moments
            }
        }
        return device;
    }

private:
    void opened() {
        callbacksAtOpen = callbacksSoFar();
        sawCallbacks(callbacksAtOpen);
    }

    void tryToOpen() {
        device = openOutputDevice(freq, true);
        if (device != 0) {
            opened();
        } else {
            ++deviceCounters().failedReopens;
        }
    }

    void sawCallbacks(uint64_t count) {
        callbacksSeen = count;
        lastCallbackSeen = Clock::now();
    }

    bool deviceLost() {
        if (outputDeviceStopped(device)) {
            return true;
        }
        const uint64_t count = callbacksSoFar();
        if (count != callbacksSeen) {
            sawCallbacks(count);
        }
        return Clock::now() - lastCallbackSeen > StallLimit;
    }

    const WaitOrStop& waitOrStop;
    const uint32_t freq;
    SDL_AudioDeviceID device;
    bool outage = false;         // no device has played since the last one went
    uint64_t callbacksSeen = 0;  // as counted when last seen to change
    uint64_t callbacksAtOpen = 0;
    Clock::time_point lastCallbackSeen;
};

}  // namespace

SDL_AudioDeviceID watchDevice(SDL_AudioDeviceID device, uint32_t freq, const WaitOrStop& waitOrStop) {
    return Watcher(waitOrStop, freq, device).watch();
}
