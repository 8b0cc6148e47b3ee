#include "audio/output_device.h"

#include "audio/device_format.h"
#include "audio/mixer.h"

namespace {

// SDL hands out bytes; the mixer writes frames.
void SDLCALL fillFromMixer(void*, Uint8* stream, int len) {
    ++deviceCounters().callbacks;
    mixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / FrameBytes);
}

}  // namespace

SDL_AudioDeviceID openOutputDevice(uint32_t freq, bool onlyIfListed) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioDeviceID device = 0;
    // SDL_Init succeeds even with no sound card; only the open tells.
    if (!onlyIfListed || SDL_GetNumAudioDevices(0) != 0) {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(freq);
        want.format = AUDIO_S16SYS;
        want.channels = Channels;
        want.samples = DeviceFrames;
        want.callback = fillFromMixer;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the hardware wants.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void closeOutputDevice(SDL_AudioDeviceID device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool outputDeviceStopped(SDL_AudioDeviceID device) { return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

DeviceCounters& deviceCounters() {
    // Never destroyed, like the mixer: a device left behind may still call
    // back while the process exits.
    static DeviceCounters& counters = *new DeviceCounters;
    return counters;
}
