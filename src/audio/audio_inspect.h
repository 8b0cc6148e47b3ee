// Inspection calls for the audio tests and the benchmark. The game itself
// never needs them; they only read the state behind bass.h.
#pragma once

#include <cstdint>

struct QsAudioStats {
    uint64_t callbacks = 0;      // device callbacks since BASS_Init
    uint64_t streamFrames = 0;   // frames mixed while at least one stream played
    uint64_t underruns = 0;      // callbacks where a playing stream had too little audio
    uint64_t deviceLosses = 0;   // times the device was found gone
    uint64_t failedReopens = 0;  // attempts to reopen it that failed
};

// The global stream volume as last set (0..10000).
uint32_t qs_audio_stream_volume(void);
// How many streams are open.
int qs_audio_stream_count(void);
// Counters of the running device (all zero when it is closed).
QsAudioStats qs_audio_stats(void);
