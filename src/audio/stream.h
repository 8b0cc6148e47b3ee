// One stream of the mixer: an MP3 decoder and the audio decoded ahead of
// what has been played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/mp3_decoder.h"

// Each device buffer wakes the audio thread, which then finds the decoder's
// code and tables cold. Decoding several buffers' worth at a time pays that
// once for all of them. The volume is still applied buffer by buffer, on the
// way out, so a mute is heard no later for it.
constexpr size_t DecodeAheadFrames = 16384;

struct Stream {
    // Allocates the decode-ahead buffer, so the audio thread never has to.
    Stream(std::unique_ptr<Mp3Decoder> decoder, bool loop);

    bool ended() const { return aheadStart == aheadEnd && decoder->ended(); }
    void rewind();
    // Copies up to `frames` frames to `out`, decoding ahead when it runs dry.
    // Fewer only at the end of a one-shot file or on a decode error.
    size_t pull(int16_t* out, size_t frames);

    std::unique_ptr<Mp3Decoder> decoder;
    bool loop;
    bool playing = false;
    std::vector<int16_t> ahead;  // decoded frames [aheadStart, aheadEnd) not yet played
    size_t aheadStart = 0;
    size_t aheadEnd = 0;
};
