// The output device, from SDL's audio start to its close, on one thread of
// ours named "audio-device". Every SDL audio call is made there, so the game
// waits on a sound server only as long as it chooses to: one that never
// answers (frozen, a stalled Bluetooth sink) is left to that thread.
#pragma once

#include <chrono>
#include <cstdint>

enum class DeviceStart {
    Playing,  // the device plays
    Trying,   // none plays yet; the device thread keeps trying
    Refused,  // the thread of an earlier close is still stuck in SDL
};

// Starts the device thread, which starts SDL's audio, opens the default
// device at `freq` Hz and keeps one playing from then on (device_watcher.h).
// Waits at most `wait` for the first device, and less if a stop signal
// comes. While no thread left behind by an earlier close is still stuck in
// SDL (Refused, at once: SDL must be out of it before it starts again).
DeviceStart openSoundDevice(uint32_t freq, std::chrono::milliseconds wait);

// Stops the device thread, which closes the device and SDL's audio, waiting
// at most `wait` for it; a close still blocked then finishes on its own, or
// never.
void closeSoundDevice(std::chrono::milliseconds wait);
