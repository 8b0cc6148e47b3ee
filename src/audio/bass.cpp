// The calls of bass.h: streams of MP3 files (mp3_decoder.h) mixed by our
// mixer (mixer.h) into an SDL2 output device that lives on a thread of its
// own (sound_device.h). Streams are decoded on SDL's audio thread, a few
// buffers ahead, inside the device callback: decoding runs hundreds of times
// faster than real time, so no decoder thread is needed.
//
// The game calls everything here from its main thread; `started`,
// `deviceRate`, `volume` and `nextHandle` are that thread's alone.
#include "audio/bass.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "audio/audio_inspect.h"
#include "audio/mixer.h"
#include "audio/mp3_decoder.h"
#include "audio/output_device.h"
#include "audio/sound_device.h"
#include "common/log.h"

namespace {

// How long the game waits on the sound server: to start, and to close.
constexpr std::chrono::milliseconds StartWait{2000};
constexpr std::chrono::milliseconds CloseWait{1000};
// Letting go of a start that failed: a thread still inside SDL is not waited for.
constexpr std::chrono::milliseconds GiveUpWait{100};
constexpr uint32_t FullVolume = 10000;

// From a BASS_Init whose device played to BASS_Free.
bool started = false;
long deviceRate = 0;
uint32_t volume = FullVolume;
uint32_t nextHandle = 1;

}  // namespace

extern "C" {

BOOL BASS_Init(int deviceNumber, DWORD freq, DWORD, void*, const void*) {
    if (started || deviceNumber != -1 || freq == 0 || freq > 384000) {
        return FALSE;
    }
    resetMixer(freq);  // before any device can call back
    deviceCounters().reset();
    // A sound server that does not answer (frozen, a stalled Bluetooth sink)
    // costs the start-up this much at most; the game then goes on silent.
    const DeviceStart start = openSoundDevice(freq, StartWait);
    if (start == DeviceStart::Refused) {
        return FALSE;
    }
    if (start == DeviceStart::Trying) {
        // Not ready in time: the start failed, and the game runs without
        // music. The device thread is let go; one still waiting on the
        // server closes what it opens once the server answers.
        closeSoundDevice(GiveUpWait);
        return FALSE;
    }
    volume = FullVolume;
    deviceRate = static_cast<long>(freq);
    started = true;
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
    if (!started || mem || offset != 0 || length != 0) {
        return 0;
    }
    // Decoder setup and probing read the file: keep them outside the lock.
    std::string whyNot;
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(static_cast<const char*>(file), deviceRate, whyNot);
    if (!decoder) {
        if (!whyNot.empty()) {
            logMessage(whyNot.c_str());
        }
        return 0;
    }
    const HSTREAM handle = nextHandle++;
    addStream(handle, std::move(decoder), (flags & BASS_SAMPLE_LOOP) != 0);
    return handle;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    if (!started) {
        return FALSE;
    }
    return playStream(handle, restart != FALSE) ? TRUE : FALSE;
}

BOOL BASS_ChannelStop(DWORD handle) {
    if (!started) {
        return FALSE;
    }
    return stopStream(handle) ? TRUE : FALSE;
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
    if (!started || option != BASS_CONFIG_GVOL_STREAM) {
        return FALSE;
    }
    volume = std::min(value, FullVolume);
    setTargetGain(static_cast<float>(volume) / static_cast<float>(FullVolume));
    return TRUE;
}

BOOL BASS_Free(void) {
    if (!started) {
        return FALSE;
    }
    // A close that would block on a frozen server is left to finish by
    // itself: the game ends all the same.
    closeSoundDevice(CloseWait);
    started = false;
    emptyMixer();
    deviceCounters().reset();
    return TRUE;
}

}  // extern "C"

uint32_t audioStreamVolume() { return volume; }

int audioStreamCount() { return started ? streamCount() : 0; }

AudioStats audioStats() {
    if (!started) {
        return AudioStats{};
    }
    const MixerCounters mixed = mixerCounters();
    const DeviceCounters& device = deviceCounters();
    return {mixed.streamFrames, mixed.underruns, device.callbacks, device.losses, device.failedReopens};
}
