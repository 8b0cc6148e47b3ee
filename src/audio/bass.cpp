// The calls of bass.h: streams of MP3 files (mp3_decoder.h) mixed by our
// mixer (mixer.h) into an SDL2 output device that lives on a thread of its
// own (sound_device.h). Streams are decoded on SDL's audio thread, a few
// buffers ahead, inside the device callback: decoding runs hundreds of times
// faster than real time, so no decoder thread is needed.
//
// The game calls everything here from its main thread; `initialized`,
// `deviceRate`, `volume` and `nextHandle` are that thread's alone.
#include "audio/bass.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "audio/audio_inspect.h"
#include "audio/mixer.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_device.h"

namespace {

// How long the game waits on the sound server: to start, and to close.
constexpr std::chrono::milliseconds StartWait{2000};
constexpr std::chrono::milliseconds CloseWait{1000};
constexpr DWORD FullVolume = 10000;

bool initialized = false;
long deviceRate = 0;
DWORD volume = FullVolume;
HSTREAM nextHandle = 1;

}  // namespace

extern "C" {

BOOL BASS_Init(int deviceNumber, DWORD freq, DWORD, void*, const void*) {
    if (initialized || deviceNumber != -1 || freq == 0 || freq > 384000) {
        return FALSE;
    }
    resetMixer(freq);  // before any device can call back
    // A sound server that does not answer (frozen, a stalled Bluetooth sink)
    // costs the start-up this much at most; the game then goes on silent.
    if (!openSoundDevice(freq, StartWait)) {
        return FALSE;
    }
    volume = FullVolume;
    deviceRate = static_cast<long>(freq);
    initialized = true;
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
    if (!initialized || mem || offset != 0 || length != 0) {
        return 0;
    }
    // Decoder setup and probing read the file: keep them outside the lock.
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(static_cast<const char*>(file), deviceRate);
    if (!decoder) {
        return 0;
    }
    const HSTREAM handle = nextHandle++;
    addStream(handle, std::move(decoder), (flags & BASS_SAMPLE_LOOP) != 0);
    return handle;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    if (!initialized) {
        return FALSE;
    }
    return playStream(handle, restart != FALSE) ? TRUE : FALSE;
}

BOOL BASS_ChannelStop(DWORD handle) {
    if (!initialized) {
        return FALSE;
    }
    return stopStream(handle) ? TRUE : FALSE;
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
    if (!initialized || option != BASS_CONFIG_GVOL_STREAM) {
        return FALSE;
    }
    volume = std::min(value, FullVolume);
    setTargetGain(static_cast<float>(volume) / static_cast<float>(FullVolume));
    return TRUE;
}

BOOL BASS_Free(void) {
    if (!initialized) {
        return FALSE;
    }
    // A close that would block on a frozen server is left to finish by
    // itself: the game ends all the same.
    closeSoundDevice(CloseWait);
    initialized = false;
    emptyMixer();
    return TRUE;
}

}  // extern "C"

// The inspection calls are C++ only: they are for our tests and benchmark.
uint32_t qs_audio_stream_volume(void) { return volume; }

int qs_audio_stream_count(void) {
    if (!initialized) {
        return 0;
    }
    return streamCount();
}

QsAudioStats qs_audio_stats(void) {
    if (!initialized) {
        return QsAudioStats{};
    }
    return mixerStats();
}
