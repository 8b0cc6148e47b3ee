// The format the output device is opened in and the mixer writes: 16-bit
// stereo at the rate the game asks for, in buffers of DeviceFrames frames.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int Channels = 2;
constexpr size_t FrameBytes = Channels * sizeof(int16_t);

// Background music needs no low latency, and every buffer costs a wake-up of
// SDL's audio thread (60 to 140 us of CPU here, on top of the decoding). 6144
// frames (139 ms) cuts them by a third against 4096. A volume change is heard
// once what is already queued has played: one buffer on SDL's disk and dummy
// drivers, up to two through a sound server (SDL's PulseAudio backend keeps
// one more buffer there), so about 0.2 s at most; 8192 frames took that to
// 0.35 s.
constexpr int DeviceFrames = 6144;
