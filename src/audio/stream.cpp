/*
 * Serves mixer buffers from a decode-ahead window: pull copies out of the buffered frames and
 * refills the whole window from the decoder only once it is empty.
 */
#include "audio/stream.h"

#include <algorithm>

#include "audio/device_format.h"

Stream::Stream(std::unique_ptr<Mp3Decoder> streamDecoder, bool loops)
    : decoder(std::move(streamDecoder)), loop(loops), ahead(DecodeAheadFrames * Channels, 0) {}

void Stream::rewind() {
    decoder->rewind();
    // Buffered frames were decoded before the rewind, so they are dropped rather than played.
    aheadStart = aheadEnd = 0;
}

size_t Stream::pull(int16_t* out, size_t frames) {
    size_t done = 0;
    while (done < frames) {
        if (aheadStart == aheadEnd) {
            if (decoder->ended()) {
                break;
            }
            aheadStart = 0;
            aheadEnd = decoder->fill(ahead.data(), DecodeAheadFrames, loop);
            if (aheadEnd == 0) {
                break;
            }
        }
        const size_t n = std::min(frames - done, aheadEnd - aheadStart);
        std::copy_n(ahead.data() + aheadStart * Channels, n * Channels, out + done * Channels);
        aheadStart += n;
        done += n;
    }
    return done;
}
