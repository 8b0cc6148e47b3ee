#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "audio/device_format.h"
#include "audio/stream.h"

namespace {

// A volume jump becomes a linear ramp this long, so muting doesn't click.
constexpr double RampSeconds = 0.005;

struct Mixer {
    std::map<uint32_t, Stream> streams;
    float gain = 1.0f;             // gain of the last frame written
    float targetGain = 1.0f;       // where the ramp is heading
    float rampStep = 1.0f;         // gain change per frame
    std::vector<int16_t> decoded;  // scratch for a second stream
    MixerCounters counters;
};

// Never destroyed, on purpose: a device whose close the game gave up on (a
// frozen sound server) may still call back while the process exits, and
// must find them whole. emptyMixer clears the mixer under the lock first.
std::mutex& mixerMutex = *new std::mutex;
Mixer& mixer = *new Mixer;

using MixerLock = std::lock_guard<std::mutex>;

int16_t saturate(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Fills `out` with the playing streams. The first is copied straight into it,
// the rare others are added on top (saturating). Returns whether any played.
bool mixStreams(int16_t* out, size_t frames) {
    std::fill(out, out + frames * Channels, 0);
    bool first = true;
    bool starved = false;
    for (auto& entry : mixer.streams) {
        Stream& s = entry.second;
        if (!s.playing) {
            continue;
        }
        int16_t* dst = first ? out : mixer.decoded.data();
        size_t got = s.pull(dst, frames);
        if (!first) {
            for (size_t i = 0; i < got * Channels; ++i) {
                out[i] = saturate(out[i] + dst[i]);
            }
        }
        first = false;
        if (got < frames) {
            // The natural end of a one-shot stream is no underrun; a looping
            // one coming up short is (its file stopped decoding).
            starved = starved || s.loop;
            s.playing = false;
        }
    }
    if (starved) {
        ++mixer.counters.underruns;
    }
    return !first;
}

// Scales `out` by the global volume, moving the gain toward its target
// frame by frame. At full volume the samples pass untouched.
void applyGain(int16_t* out, size_t frames) {
    if (mixer.gain == mixer.targetGain && mixer.gain == 1.0f) {
        return;
    }
    for (size_t f = 0; f < frames; ++f) {
        if (mixer.gain < mixer.targetGain) {
            mixer.gain = std::min(mixer.targetGain, mixer.gain + mixer.rampStep);
        } else if (mixer.gain > mixer.targetGain) {
            mixer.gain = std::max(mixer.targetGain, mixer.gain - mixer.rampStep);
        }
        for (int c = 0; c < Channels; ++c) {
            int16_t& v = out[f * Channels + c];
            v = static_cast<int16_t>(std::lrint(static_cast<float>(v) * mixer.gain));
        }
    }
}

}  // namespace

void resetMixer(uint32_t freq) {
    const MixerLock lock(mixerMutex);
    mixer.streams.clear();
    mixer.gain = mixer.targetGain = 1.0f;
    mixer.rampStep = static_cast<float>(1.0 / (RampSeconds * freq));
    mixer.decoded.assign(DeviceFrames * Channels, 0);
    mixer.counters = MixerCounters{};
}

void addStream(uint32_t handle, std::unique_ptr<Mp3Decoder> decoder, bool loop) {
    // The decode-ahead buffer is allocated outside the lock.
    Stream stream(std::move(decoder), loop);
    const MixerLock lock(mixerMutex);
    mixer.streams.emplace(handle, std::move(stream));
}

bool playStream(uint32_t handle, bool restart) {
    const MixerLock lock(mixerMutex);
    auto it = mixer.streams.find(handle);
    if (it == mixer.streams.end()) {
        return false;
    }
    Stream& s = it->second;
    // A stream that ran to its end starts over, like a fresh one.
    if (restart || s.ended()) {
        s.rewind();
    }
    s.playing = true;
    return true;
}

bool stopStream(uint32_t handle) {
    const MixerLock lock(mixerMutex);
    auto it = mixer.streams.find(handle);
    if (it == mixer.streams.end()) {
        return false;
    }
    it->second.playing = false;
    return true;
}

void setTargetGain(float gain) {
    const MixerLock lock(mixerMutex);
    mixer.targetGain = gain;
}

void emptyMixer() {
    // Under the lock, so that a callback of a device still closing finds
    // either the streams whole or none.
    const MixerLock lock(mixerMutex);
    mixer.streams.clear();
    mixer.counters = MixerCounters{};
}

int streamCount() {
    const MixerLock lock(mixerMutex);
    return static_cast<int>(mixer.streams.size());
}

MixerCounters mixerCounters() {
    const MixerLock lock(mixerMutex);
    return mixer.counters;
}

void mixInto(int16_t* out, size_t frames) {
    const MixerLock lock(mixerMutex);
    if (mixer.decoded.size() < frames * Channels) {  // only if SDL asks for more than it said
        mixer.decoded.resize(frames * Channels);
    }
    if (mixStreams(out, frames)) {
        mixer.counters.streamFrames += frames;
    }
    applyGain(out, frames);
}
