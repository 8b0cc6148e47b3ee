// The mixer: every open stream and the global gain. The main thread changes
// it through bass.cpp, and the output device's callback mixes from it on
// SDL's audio thread. All of it is guarded by one mutex of its own rather
// than SDL's device lock, as the device may be swapped under the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/mp3_decoder.h"

// Empties the mixer for a device at `freq` Hz: no streams, full gain, its
// counters at zero.
void resetMixer(uint32_t freq);

// Adds a stopped stream under `handle`, which must be new.
void addStream(uint32_t handle, std::unique_ptr<Mp3Decoder> decoder, bool loop);

// Starts a stream, from its first sample if `restart` or if it ran to its
// end. False for an unknown handle.
bool playStream(uint32_t handle, bool restart);

// Stops a stream where it is. False for an unknown handle.
bool stopStream(uint32_t handle);

// Moves the gain to `gain` (0 to 1) in a short ramp, so that a mute does not
// click.
void setTargetGain(float gain);

// Frees every stream and zeroes the counters, the gain left as it is.
void emptyMixer();

// Writes `frames` interleaved stereo frames of the playing streams, at the
// gain, to `out`; silence where nothing plays.
void mixInto(int16_t* out, size_t frames);

int streamCount();

struct MixerCounters {
    uint64_t streamFrames = 0;  // frames mixed while at least one stream played
    uint64_t underruns = 0;     // mixes where a looping stream came up short
};
MixerCounters mixerCounters();
