// The audio calls the game uses: open the output device, stream an MP3 file,
// start and stop it, and set the global stream volume. Implemented in
// bass.cpp, on SDL2 (device) and libmpg123 (decoding).
#pragma once

#include <cstdint>

typedef uint32_t DWORD;
typedef uint64_t QWORD;
typedef int BOOL;
typedef DWORD HSTREAM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Stream flag: restart from the first sample after the last one.
#define BASS_SAMPLE_LOOP 4
// Config option: global volume of every stream, 0 (silent) to 10000 (full).
#define BASS_CONFIG_GVOL_STREAM 5

extern "C" {

// Opens the output device (-1 = the default) at `freq` Hz, stereo.
// Non-zero only when the device plays. When none plays within 2 s (no sound
// server, or one that does not answer), FALSE, but the layer is started all
// the same and keeps trying to open one until BASS_Free: streams can be
// made and played, and are heard once a device opens. FALSE with nothing
// started if it is started already, or while the device of an earlier
// BASS_Free is still closing.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* dsguid);

// Opens an MP3 file from the file system (mem must be FALSE, offset and
// length 0 = the whole file). Returns 0 if the file can't be read or decoded
// (with one line on standard output naming it, unless it does not exist) or
// the layer is not started.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);

// Starts (or resumes) a stream; from its first sample if `restart`.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);

// Stops a stream; a later BASS_ChannelPlay(handle, FALSE) resumes it.
BOOL BASS_ChannelStop(DWORD handle);

// Only BASS_CONFIG_GVOL_STREAM is known; values above 10000 clamp.
BOOL BASS_SetConfig(DWORD option, DWORD value);

// Closes the device (or stops trying to open one) and frees every stream.
BOOL BASS_Free(void);
}
