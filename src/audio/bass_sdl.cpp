// The calls of bass.h on an SDL2 output device. Streams are decoded on SDL's
// audio thread, a few buffers ahead, inside the device callback: decoding
// runs hundreds of times faster than real time, so no decoder thread is
// needed.
//
// Threads: the game calls everything from its main thread; the callback runs
// on SDL's audio thread; the device itself, from SDL's start to its close,
// is the device thread's (sound_device.cpp), which also reopens it if it is
// lost. Everything the callback touches lives in `mixer`, guarded by
// `mixerMutex` (not SDL's device lock: the device may be swapped under the
// main thread). `initialized`, `deviceRate` and `volume` belong to the main
// thread alone.
#include "audio/bass.h"

#include "audio/audio_inspect.h"
#include "audio/device_feed.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_device.h"
#include "common/log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// How long the game waits on the sound server: to start, and to close.
constexpr std::chrono::milliseconds kStartWait{2000};
constexpr std::chrono::milliseconds kCloseWait{1000};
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
long deviceRate = 0;
DWORD volume = kFullVolume;
HSTREAM nextHandle = 1;
// Never destroyed, on purpose: a device whose close the game gave up on
// (a frozen sound server) may still call back while the process exits, and
// must find them whole. BASS_Free empties the mixer under the lock first.
std::mutex& mixerMutex = *new std::mutex;
Mixer& mixer = *new Mixer;

using MixerLock = std::lock_guard<std::mutex>;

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

}  // namespace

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

uint64_t callbacksSoFar() {
    const MixerLock lock(mixerMutex);
    return mixer.stats.callbacks;
}

void countInStats(uint64_t QsAudioStats::*counter) {
    const MixerLock lock(mixerMutex);
    ++(mixer.stats.*counter);
}

namespace {

void resetMixer(DWORD freq) {
    const MixerLock lock(mixerMutex);
    mixer.streams.clear();
    mixer.gain = mixer.targetGain = 1.0f;
    mixer.rampStep = static_cast<float>(1.0 / (kRampSeconds * freq));
    mixer.decoded.assign(kDeviceFrames * kChannels, 0);
    mixer.stats = QsAudioStats{};
}

}  // namespace

extern "C" {

BOOL BASS_Init(int deviceNumber, DWORD freq, DWORD, void*, const void*) {
    if (initialized || deviceNumber != -1 || freq == 0 || freq > 384000) return FALSE;
    resetMixer(freq);  // before any device can call back
    // A sound server that does not answer (frozen, a stalled Bluetooth sink)
    // costs the start-up this much at most; the game then goes on silent.
    if (!openSoundDevice(freq, kStartWait)) return FALSE;
    volume = kFullVolume;
    deviceRate = static_cast<long>(freq);
    initialized = true;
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
    // A close that would block on a frozen server is left to finish by
    // itself: the game ends all the same.
    closeSoundDevice(kCloseWait);
    initialized = false;
    // Under the lock, so that a callback of a device still closing finds
    // either the streams whole or none.
    const MixerLock lock(mixerMutex);
    mixer.streams.clear();
    mixer.stats = QsAudioStats{};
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
