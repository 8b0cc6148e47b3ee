// The output device, from SDL's audio start to its close, on one thread of
// ours named "audio-device". Every SDL audio call is made there, so the game
// waits on a sound server only as long as it chooses to: one that never
// answers (frozen, a stalled Bluetooth sink) is left to that thread.
#pragma once

#include <chrono>
#include <cstdint>

// Starts SDL's audio and opens the default device at `freq` Hz, paused no
// longer once open, and watches it from then on (reopening it if lost).
// Waits at most `wait`, and less if a stop signal comes: true only if the
// device plays by then. A thread not waited for any more undoes by itself
// whatever it opens later. False at once while such a thread is still stuck.
bool openSoundDevice(uint32_t freq, std::chrono::milliseconds wait);

// Stops watching, closes the device and SDL's audio, waiting at most `wait`
// for it; a close still blocked then finishes on its own, or never.
void closeSoundDevice(std::chrono::milliseconds wait);
