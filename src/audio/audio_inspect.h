// Inspection calls for the audio tests and the benchmark. The game itself
// never needs them; they only read the state behind bass.h.
#pragma once

#include <cstdint>

struct AudioStats {
    // The mixer's.
    uint64_t streamFrames = 0;  // frames mixed while at least one stream played
    uint64_t underruns = 0;     // buffers where a playing stream had too little audio
    // The output device's.
    uint64_t callbacks = 0;      // buffers the device asked for
    uint64_t deviceLosses = 0;   // times the device was found gone
    uint64_t failedReopens = 0;  // attempts to open one again that failed
};

// The global stream volume as last set (0..10000).
uint32_t audioStreamVolume();
// How many streams are open.
int audioStreamCount();
// Counters since BASS_Init (all zero once BASS_Free has run).
AudioStats audioStats();
