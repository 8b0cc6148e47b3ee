#include "audio/device_format.h"

#include "audio/mixer.h"

SDL_AudioDeviceID openOutputDevice(uint32_t freq) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(freq);
    want.format = AUDIO_S16SYS;
    want.channels = Channels;
    want.samples = DeviceFrames;
    want.callback = fillDevice;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}
