// Background music: one looping MP3 from start-up to exit.
#pragma once

#include <cstdint>

class MusicPlayer {
public:
    // Initialises the audio layer, logs one line, opens the looping stream.
    MusicPlayer();
    // Frees the audio layer, whatever the constructor achieved.
    ~MusicPlayer();
    // The destructor frees the library for everyone: one owner only.
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the stream, from its first sample if `restart`.
    void play(bool restart);
    // 0.0 silent .. 1.0 full, for every stream.
    void setVolume(float level);
    void stop();

private:
    std::uint32_t stream;  // 0 = no stream
};
