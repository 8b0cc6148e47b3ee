// SDL's side of the output device: SDL's audio started and the default
// device opened in the game's format (device_format.h), with the mixer
// filling its buffers; and both closed again. Device thread only
// (sound_device.h): any of these calls may block on a sound server that
// does not answer.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

// Starts SDL's audio and opens the default output device at `freq` Hz,
// playing. Returns 0, with SDL's audio closed again, if there is none.
// `onlyIfListed`: only if SDL lists an output device at all. Later tries
// pass it: ALSA with no card writes eight lines to standard error on every
// open, and it lists none.
SDL_AudioDeviceID openOutputDevice(uint32_t freq, bool onlyIfListed);

// Closes `device` (once SDL's audio thread has ended: no callback after it)
// and SDL's audio.
void closeOutputDevice(SDL_AudioDeviceID device);

// Whether SDL says `device` stopped: its sound server went away.
bool outputDeviceStopped(SDL_AudioDeviceID device);

// What befell the output devices since BASS_Init.
struct DeviceCounters {
    std::atomic<uint64_t> callbacks{0};      // buffers a device asked for
    std::atomic<uint64_t> losses{0};         // devices found gone
    std::atomic<uint64_t> failedReopens{0};  // attempts to open one again that failed

    void reset() { callbacks = losses = failedReopens = 0; }
};
DeviceCounters& deviceCounters();
