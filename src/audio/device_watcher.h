// Keeps an output device playing for as long as the game wants music, on
// the device thread, so the game's frames never wait on it: notices that the
// device is gone and opens the default one again, and keeps trying while
// there is none (a start that found no sound server, or a server frozen at
// the time). The streams stay in the mixer meanwhile, so the music goes on
// from where it was, at the volume last set.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>

// Waits the given time; false if the game asked for the close meanwhile.
using WaitOrStop = std::function<bool(std::chrono::steady_clock::duration)>;

// Watches `device`, open and playing at `freq` Hz, or tries to open one if
// it is 0, until `waitOrStop` says stop; returns the device then open, or 0.
//
// One outage logs two lines: "The sound device was lost; ..." when a device
// goes, and "The sound device is back; ..." at the first callback of the
// next one. A new device that never calls back (SDL's PipeWire backend with no
// sink to play to) is closed and tried again without more lines.
SDL_AudioDeviceID watchDevice(SDL_AudioDeviceID device, uint32_t freq, const WaitOrStop& waitOrStop);
