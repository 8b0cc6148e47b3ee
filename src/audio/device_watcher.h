// Notices that the open output device is gone and reopens the default one,
// on the device thread, so the game's frames never wait on it. The streams
// stay in the mixer meanwhile, so the music goes on from where it stopped, at
// the volume last set.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>

// Waits the given time; false if the game asked for the close meanwhile.
using WaitOrStop = std::function<bool(std::chrono::steady_clock::duration)>;

// Watches `device`, open and playing at `freq` Hz, until `waitOrStop` says
// stop; returns the device then open, or 0.
//
// One outage logs two lines: the loss, and the first callback of a new
// device. A new device that never calls back (SDL's PipeWire backend with no
// sink to play to) is closed and reopened without more lines.
SDL_AudioDeviceID watchDevice(SDL_AudioDeviceID device, uint32_t freq, const WaitOrStop& waitOrStop);
