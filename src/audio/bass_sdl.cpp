// The calls of bass.h on an SDL2 output device. Streams are decoded on SDL's
// audio thread, a few buffers ahead, inside the device callback: decoding
// runs hundreds of times faster than real time, so no decoder thread is
// needed.
//
// Threads: the game calls everything from its main thread; the callback runs
// on SDL's audio thread; while a device is open a watcher thread of ours
// reopens it if it is lost (see DeviceWatcher). Everything the callback
// touches lives in `mixer`, guarded by `mixerMutex` (not SDL's device lock:
// the device may be swapped under the main thread). `device` belongs to the
// watcher from its start in BASS_Init to its join in BASS_Free, and to the
// main thread outside that span. `initialized` and `volume` belong to the
// main thread alone.
#include "audio/bass.h"

#include "audio/audio_inspect.h"
#include "audio/mp3_decoder.h"
#include "common/log.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kChannels = 2;
// Frames of one device buffer (see openDevice).
constexpr int kDeviceFrames = 6144;
constexpr DWORD kFullVolume = 10000;
// A volume jump becomes a linear ramp this long, so muting doesn't click.
constexpr double kRampSeconds = 0.005;

// Each device buffer wakes the audio thread, which then finds the decoder's
// code and tables cold. Decoding several buffers' worth at a time pays that
// once for all of them. The volume is still applied buffer by buffer, on the
// way out, so a mute is heard no later for it.
constexpr size_t kDecodeAheadFrames = 16384;

struct Stream {
    std::unique_ptr<Mp3Decoder> decoder;
    bool loop = false;
    bool playing = false;
    std::vector<int16_t> ahead;  // decoded frames [aheadStart, aheadEnd) not yet played
    size_t aheadStart = 0;
    size_t aheadEnd = 0;

    bool ended() const { return aheadStart == aheadEnd && decoder->ended(); }
    void rewind() {
        decoder->rewind();
        aheadStart = aheadEnd = 0;
    }
    // Copies up to `frames` frames to `out`, decoding ahead when it runs dry.
    // Fewer only at the end of a one-shot file or on a decode error.
    size_t pull(int16_t* out, size_t frames) {
        size_t done = 0;
        while (done < frames) {
            if (aheadStart == aheadEnd) {
                if (decoder->ended()) break;
                aheadStart = 0;
                aheadEnd = decoder->fill(ahead.data(), kDecodeAheadFrames, loop);
                if (aheadEnd == 0) break;
            }
            const size_t n = std::min(frames - done, aheadEnd - aheadStart);
            std::copy_n(ahead.data() + aheadStart * kChannels, n * kChannels, out + done * kChannels);
            aheadStart += n;
            done += n;
        }
        return done;
    }
};

struct Mixer {
    std::map<HSTREAM, Stream> streams;
    float gain = 1.0f;        // gain of the last frame written
    float targetGain = 1.0f;  // where the ramp is heading
    float rampStep = 1.0f;    // gain change per frame
    std::vector<int16_t> decoded;  // scratch for a second stream
    QsAudioStats stats;
};

bool initialized = false;
SDL_AudioDeviceID device = 0;
long deviceRate = 0;
DWORD volume = kFullVolume;
HSTREAM nextHandle = 1;
std::mutex mixerMutex;
Mixer mixer;

using MixerLock = std::lock_guard<std::mutex>;

// SDL_InitSubSystem connects to the D-Bus session bus. With none (SSH, a bare
// X session, CI), libdbus autolaunches one: dbus-launch is forked from the
// whole game, which stalls the next frames, and the daemon outlives us. Audio
// needs no bus, so while SDL initialises an unset address points nowhere;
// SDL then gives D-Bus up for the rest of the process, and the variable is
// unset again. A bus libdbus would find by itself ($XDG_RUNTIME_DIR/bus) is
// left alone.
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

private:
    static bool userBusExists() {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (runtimeDir == nullptr) return false;
        struct stat st {};
        const std::string socketPath = std::string(runtimeDir) + "/bus";
        return stat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
    }
    const bool active_;
};

int16_t saturate(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Fills `out` with the playing streams. The first is copied straight into it,
// the rare others are added on top (saturating). Returns whether any played.
bool mixStreams(int16_t* out, size_t frames) {
    std::fill(out, out + frames * kChannels, 0);
    bool first = true;
    bool starved = false;
    for (auto& entry : mixer.streams) {
        Stream& s = entry.second;
        if (!s.playing) continue;
        int16_t* dst = first ? out : mixer.decoded.data();
        size_t got = s.pull(dst, frames);
        if (!first)
            for (size_t i = 0; i < got * kChannels; ++i) out[i] = saturate(out[i] + dst[i]);
        first = false;
        if (got < frames) {
            // The natural end of a one-shot stream is no underrun; a looping
            // one coming up short is (its file stopped decoding).
            starved = starved || s.loop;
            s.playing = false;
        }
    }
    if (starved) ++mixer.stats.underruns;
    return !first;
}

// Scales `out` by the global volume, moving the gain toward its target
// frame by frame. At full volume the samples pass untouched.
void applyGain(int16_t* out, size_t frames) {
    if (mixer.gain == mixer.targetGain && mixer.gain == 1.0f) return;
    for (size_t f = 0; f < frames; ++f) {
        if (mixer.gain < mixer.targetGain)
            mixer.gain = std::min(mixer.targetGain, mixer.gain + mixer.rampStep);
        else if (mixer.gain > mixer.targetGain)
            mixer.gain = std::max(mixer.targetGain, mixer.gain - mixer.rampStep);
        for (int c = 0; c < kChannels; ++c) {
            int16_t& v = out[f * kChannels + c];
            v = static_cast<int16_t>(std::lrint(static_cast<float>(v) * mixer.gain));
        }
    }
}

void SDLCALL fillDevice(void*, Uint8* stream, int len) {
    const MixerLock lock(mixerMutex);
    size_t frames = static_cast<size_t>(len) / (kChannels * sizeof(int16_t));
    if (mixer.decoded.size() < frames * kChannels)  // only if SDL asks for more than it said
        mixer.decoded.resize(frames * kChannels);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    ++mixer.stats.callbacks;
    if (mixStreams(out, frames)) mixer.stats.streamFrames += frames;
    applyGain(out, frames);
}

SDL_AudioDeviceID openDevice(DWORD freq) {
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

void resetMixer(DWORD freq) {
    const MixerLock lock(mixerMutex);
    mixer.streams.clear();
    mixer.gain = mixer.targetGain = 1.0f;
    mixer.rampStep = static_cast<float>(1.0 / (kRampSeconds * freq));
    mixer.decoded.assign(kDeviceFrames * kChannels, 0);
    mixer.stats = QsAudioStats{};
}

// One line, even if the engine logs from the main thread at the same moment.
void logLine(const char* text) {
    flockfile(stdout);
    logMessage(text);
    funlockfile(stdout);
}

void countInStats(uint64_t QsAudioStats::*counter) {
    const MixerLock lock(mixerMutex);
    ++(mixer.stats.*counter);
}

// Notices that the open device is gone and reopens the default one, from a
// thread of its own so the game's frames never wait on it. The streams stay
// in `mixer` meanwhile, so the music goes on from where it stopped, at the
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
// (SIGSTOP) also stalls the callback; closing the device then blocks until
// the server runs again, as BASS_Free's own close would.
class DeviceWatcher {
public:
    // A game that ends through exit() (Xlib does, when the display goes)
    // skips BASS_Free: a thread still joinable here would abort the process.
    ~DeviceWatcher() { stop(); }

    void start(DWORD freq) {
        freq_ = freq;
        stopping_ = false;
        sawCallbacks(callbacksSoFar());
        thread_ = std::thread([this] {
            watch();
            // SDL keeps each thread's error message in thread-local storage
            // that it frees by itself only for threads it made.
            SDL_TLSCleanup();
        });
    }

    // Returns at once, or once the one SDL call in flight (an open or a
    // close, tens of milliseconds) has returned.
    void stop() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> lock(wakeMutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    static constexpr std::chrono::milliseconds kPollInterval{250};
    static constexpr std::chrono::seconds kRetryInterval{2};
    static constexpr std::chrono::seconds kStallLimit{3};
    using Clock = std::chrono::steady_clock;

    static uint64_t callbacksSoFar() {
        const MixerLock lock(mixerMutex);
        return mixer.stats.callbacks;
    }

    void sawCallbacks(uint64_t count) {
        callbacks_ = count;
        lastCallbackSeen_ = Clock::now();
    }

    bool deviceLost() {
        if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) return true;
        const uint64_t count = callbacksSoFar();
        if (count != callbacks_) sawCallbacks(count);
        return Clock::now() - lastCallbackSeen_ > kStallLimit;
    }

    // Waits `interval`; false if stop() was called meanwhile.
    bool waitOrStop(std::chrono::milliseconds interval) {
        std::unique_lock<std::mutex> lock(wakeMutex_);
        return !wake_.wait_for(lock, interval, [this] { return stopping_; });
    }

    // One outage logs two lines: the loss, and the first callback of a new
    // device. A new device that never calls back (SDL's PipeWire backend
    // with no sink to play to) is closed and reopened without more lines.
    void watch() {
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
            SDL_CloseAudioDevice(device);
            device = 0;
            if (!reopen()) return;
        }
    }

    // Tries at once, then every kRetryInterval; false if stopped first.
    bool reopen() {
        do {
            device = openDevice(freq_);
            if (device != 0) {
                callbacksAtOpen_ = callbacksSoFar();
                sawCallbacks(callbacksAtOpen_);
                SDL_PauseAudioDevice(device, 0);
                return true;
            }
            countInStats(&QsAudioStats::failedReopens);
        } while (waitOrStop(kRetryInterval));
        return false;
    }

    DWORD freq_ = 0;
    uint64_t callbacks_ = 0;  // as counted when last seen to change
    uint64_t callbacksAtOpen_ = 0;
    Clock::time_point lastCallbackSeen_;
    std::thread thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

DeviceWatcher watcher;

}  // namespace

extern "C" {

BOOL BASS_Init(int deviceNumber, DWORD freq, DWORD, void*, const void*) {
    if (initialized || deviceNumber != -1 || freq == 0 || freq > 384000) return FALSE;
    // Otherwise SDL swallows Ctrl-C and the game can't be interrupted.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        const NoBusAutolaunch noBus;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return FALSE;
    }
    // SDL_Init succeeds even with no sound card; only the open tells.
    SDL_AudioDeviceID opened = openDevice(freq);
    if (opened == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return FALSE;
    }
    resetMixer(freq);  // the device is still paused: no callback yet
    volume = kFullVolume;
    device = opened;
    deviceRate = static_cast<long>(freq);
    initialized = true;
    SDL_PauseAudioDevice(device, 0);
    watcher.start(freq);  // from here on `device` is the watcher's
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
    if (!initialized || mem || offset != 0 || length != 0) return 0;
    // Decoder setup and probing read the file: keep them outside the lock.
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(static_cast<const char*>(file), deviceRate);
    if (!decoder) return 0;
    HSTREAM handle = nextHandle++;
    Stream stream;
    stream.decoder = std::move(decoder);
    stream.loop = (flags & BASS_SAMPLE_LOOP) != 0;
    stream.ahead.assign(kDecodeAheadFrames * kChannels, 0);
    const MixerLock lock(mixerMutex);
    mixer.streams.emplace(handle, std::move(stream));
    return handle;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    if (!initialized) return FALSE;
    const MixerLock lock(mixerMutex);
    auto it = mixer.streams.find(handle);
    if (it == mixer.streams.end()) return FALSE;
    Stream& s = it->second;
    // A stream that ran to its end starts over, like a fresh one.
    if (restart || s.ended()) s.rewind();
    s.playing = true;
    return TRUE;
}

BOOL BASS_ChannelStop(DWORD handle) {
    if (!initialized) return FALSE;
    const MixerLock lock(mixerMutex);
    auto it = mixer.streams.find(handle);
    if (it == mixer.streams.end()) return FALSE;
    it->second.playing = false;
    return TRUE;
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
    if (!initialized || option != BASS_CONFIG_GVOL_STREAM) return FALSE;
    volume = std::min(value, kFullVolume);
    const MixerLock lock(mixerMutex);
    mixer.targetGain = static_cast<float>(volume) / static_cast<float>(kFullVolume);
    return TRUE;
}

BOOL BASS_Free(void) {
    if (!initialized) return FALSE;
    watcher.stop();  // `device` is the main thread's again
    // Closing waits for SDL's audio thread to end: no callback after it.
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    initialized = false;
    {
        const MixerLock lock(mixerMutex);
        mixer.streams.clear();
        mixer.stats = QsAudioStats{};
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return TRUE;
}

}  // extern "C"

// The inspection calls are C++ only: they are for our tests and benchmark.
uint32_t qs_audio_stream_volume(void) { return volume; }

int qs_audio_stream_count(void) {
    if (!initialized) return 0;
    const MixerLock lock(mixerMutex);
    return static_cast<int>(mixer.streams.size());
}

QsAudioStats qs_audio_stats(void) {
    if (!initialized) return QsAudioStats{};
    const MixerLock lock(mixerMutex);
    return mixer.stats;
}
