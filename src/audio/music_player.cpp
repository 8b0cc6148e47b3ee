#include "audio/music_player.h"

#include "audio/bass.h"
#include "common/log.h"
#include "common/stop_signals.h"

namespace {
// Relative to the working directory, read straight from the file system.
const char* const MusicFile = "sound/music.mp3";
}  // namespace

MusicPlayer::MusicPlayer() : stream(0) {
    if (BASS_Init(-1, 44100, 0, nullptr, nullptr) == 0) {
        // A wait for the device that ended on a stop signal is no failure:
        // the game is ending.
        if (stopSignal() == 0) {
            logMessage("ERROR: BASS initialization failed");
        }
        return;
    }
    logMessage("BASS was successfully initialized");
    // A missing or broken file leaves stream 0: the game just runs silent.
    stream = BASS_StreamCreateFile(false, MusicFile, 0, 0, BASS_SAMPLE_LOOP);
}

MusicPlayer::~MusicPlayer() { BASS_Free(); }

void MusicPlayer::play(bool restart) { BASS_ChannelPlay(stream, restart); }

void MusicPlayer::setVolume(float level) {
    // Single-precision multiply, truncated: 1.0 gives exactly 10000.
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<std::uint32_t>(static_cast<int>(level * 10000.0f)));
}

void MusicPlayer::stop() { BASS_ChannelStop(stream); }
