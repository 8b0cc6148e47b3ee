#include "audio/mp3_decoder.h"

#include <mpg123.h>
#include <unistd.h>

#include <cstdio>

#include "audio/device_format.h"
#include "common/file_limits.h"
#include "common/regular_file.h"

namespace {

const char* const PlaysNoMusic = "playing no music";

struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using HandlePtr = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Every file comes out as 16-bit stereo at `rate`, whatever it was encoded
// at: mpg123 resamples and duplicates mono itself. ADD_FLAGS keeps the
// default gapless flag, so lame's encoder delay and padding are trimmed and
// the loop has no gap.
HandlePtr newHandle(long rate) {
    HandlePtr h(mpg123_new(nullptr, nullptr));
    if (!h) {
        return nullptr;
    }
    if (mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0) != MPG123_OK ||
        mpg123_param(h.get(), MPG123_FORCE_RATE, rate, 0) != MPG123_OK || mpg123_format_none(h.get()) != MPG123_OK ||
        mpg123_format(h.get(), rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        return nullptr;
    }
    return h;
}

// A text file or random bytes must not pass for music: demand a format and
// at least one decoded frame.
bool yieldsAudio(mpg123_handle* h) {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
        return false;
    }
    int16_t probe[1152 * 2];
    for (int attempt = 0; attempt < 4; ++attempt) {
        size_t bytes = 0;
        int r = mpg123_read(h, reinterpret_cast<unsigned char*>(probe), sizeof probe, &bytes);
        if (bytes >= FrameBytes) {
            return true;
        }
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const char* path, long rate, std::string& whyNot) {
    whyNot.clear();
    static const bool libraryReady = mpg123_init() == MPG123_OK;  // a no-op on current libmpg123
    if (!libraryReady || path == nullptr) {
        return nullptr;
    }
    HandlePtr h = newHandle(rate);
    if (!h) {
        return nullptr;
    }
    // Opened here rather than by libmpg123, whose open would wait for good
    // on a FIFO; what it is handed is already known to be a regular file.
    const CheckedFile file = openCheckedFile(path, MaxMusicFileBytes);
    if (file.fd < 0) {
        // A missing or unreadable file plays nothing without a word, as the
        // music player's rules say; what the game refuses to read on its
        // own account (a FIFO that would hold it, a file past its limit)
        // is named.
        if (file.check == FileCheck::NotRegular || file.check == FileCheck::TooLarge) {
            whyNot = fileProblemLine(path, file.check, MaxMusicFileBytes, PlaysNoMusic);
        }
        return nullptr;
    }
    if (mpg123_open_fd(h.get(), file.fd) != MPG123_OK || !yieldsAudio(h.get()) ||
        mpg123_seek(h.get(), 0, SEEK_SET) < 0) {
        close(file.fd);
        return nullptr;
    }
    return std::unique_ptr<Mp3Decoder>(new Mp3Decoder(h.release(), file.fd));
}

// libmpg123 reads the descriptor but leaves closing it to whoever opened it.
Mp3Decoder::~Mp3Decoder() {
    mpg123_delete(handle);
    close(fd);
}

void Mp3Decoder::rewind() {
    mpg123_seek(handle, 0, SEEK_SET);
    framesSinceRewind = 0;
    atEnd = false;
}

size_t Mp3Decoder::fill(int16_t* out, size_t frames, bool loop) {
    size_t done = 0;
    int idleReads = 0;
    while (done < frames && !atEnd) {
        size_t bytes = 0;
        int r = mpg123_read(handle, reinterpret_cast<unsigned char*>(out + 2 * done), (frames - done) * FrameBytes,
                            &bytes);
        done += bytes / FrameBytes;
        framesSinceRewind += bytes / FrameBytes;
        if (r == MPG123_OK || r == MPG123_NEW_FORMAT) {
            // A format note may come with no data; more than a few empty
            // reads means a stuck decoder, which must not spin the audio thread.
            if (bytes == 0 && ++idleReads > 4) {
                atEnd = true;
            }
            continue;
        }
        // Wrap only if the pass yielded something, so a file that decodes to
        // nothing after a rewind can't loop forever.
        if (r == MPG123_DONE && loop && framesSinceRewind > 0) {
            rewind();
        } else {
            atEnd = true;
        }
    }
    return done;
}
