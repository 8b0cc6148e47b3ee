// Background music: one looping MP3 from start-up to exit.
#pragma once

#include "bass.h"

#include "common/log.h"

class MusicPlayer {
public:
    MusicPlayer();          // initialises the audio layer, logs one line, opens the looping stream
    ~MusicPlayer();         // BASS_Free(), whatever the constructor achieved
    void play(bool restart);   // BASS_ChannelPlay(stream, restart ? TRUE : FALSE), result ignored
    void setVolume(float level); // 0.0 silent .. 1.0 full
    void stop();            // BASS_ChannelStop(stream), result ignored
private:
    DWORD stream;           // 0 = no stream
};
