// The mixer: every open stream, the global gain and the device's counters.
// The main thread changes it through bass.cpp, SDL's audio thread mixes from
// it in fillDevice, and the device thread counts what befalls the device. All
// of it is guarded by one mutex of its own rather than SDL's device lock, as
// the device may be swapped under the main thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "audio/audio_inspect.h"
#include "audio/mp3_decoder.h"

// Empties the mixer for a device at `freq` Hz: no streams, full gain, every
// counter at zero.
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

int streamCount();
QsAudioStats mixerStats();

// The device's callback: fills `stream` with the playing streams at the gain.
void SDLCALL fillDevice(void* unused, Uint8* stream, int len);

// Device callbacks since the mixer was last reset.
uint64_t callbacksSoFar();

void countInStats(uint64_t QsAudioStats::*counter);
