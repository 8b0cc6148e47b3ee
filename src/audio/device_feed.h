// What the device thread (sound_device.cpp) takes from the mixer
// (bass_sdl.cpp): the callback that fills the device's buffers, and the
// counters it reads and adds to.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "audio/audio_inspect.h"

// The device's format: 16-bit stereo, in buffers of this many frames (see
// openDevice in sound_device.cpp for why so many).
constexpr int kChannels = 2;
constexpr int kDeviceFrames = 6144;

void SDLCALL fillDevice(void* unused, Uint8* stream, int len);

// Device callbacks since the mixer was last reset.
uint64_t callbacksSoFar();

void countInStats(uint64_t QsAudioStats::*counter);
